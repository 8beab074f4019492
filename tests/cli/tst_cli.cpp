// The command-line program morvane-hdr, run as a user runs it, on header
// files in a temporary folder.
#include <sys/stat.h>

#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "editor/Editor.h"
#include "support/PlainEditorView.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempFolder.h"

namespace {

const QString kFixture = "fixture.hdr";
const QString kGood = "good.hdr";

struct Run {
  int exitCode = -1;
  QString out;
  QString errors;
};

// Runs the program in folder, where the fixtures are, so that file names in
// its output are the bare names.
Run run(const QDir& folder, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(folder.path());
  process.start(MORVANE_HDR, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// The twelve known bytes 0-7 and 96-99, as a row writes them.
QByteArray twelve(const char* hex) { return QByteArray::fromHex(hex); }

// The fields that the twelve known bytes stand for.
mhe::LevelHeader fieldsIn(const QByteArray& known) {
  std::string bytes(100, '\0');
  bytes.replace(0, 8, known.left(8).toStdString());
  bytes.replace(96, 4, known.mid(8, 4).toStdString());
  return fieldsOf(bytes);
}

// A header of size bytes: random bytes with the twelve known ones put in,
// as far as the file reaches.
QByteArray header(const QByteArray& known, qsizetype size, quint32 seed = 1) {
  return QByteArray::fromStdString(withFields(randomBytes(static_cast<std::size_t>(size), seed), fieldsIn(known)));
}

// What a file holds after a save that wrote the twelve known bytes.
QByteArray afterSave(const QByteArray& before, const QByteArray& known) {
  return QByteArray::fromStdString(::afterSave(before.toStdString(), fieldsIn(known)));
}

// Whole files, with Qt's types.
void writeBytes(const QString& path, const QByteArray& bytes) {
  ::writeBytes(std::filesystem::path(path.toStdString()), bytes.toStdString());
}
QByteArray readBytes(const QString& path) {
  return QByteArray::fromStdString(::readBytes(std::filesystem::path(path.toStdString())).value_or(""));
}

// Blast, Hut, map texture "3", object bank "2", no switch: nothing that a
// save would change.
const char* const kPlainFields = "04 00 00 00 02 00 00 00 03 03 00 00";

// Every key of a JSON object, nested ones as "saving.unownedBits.spells", in
// the order of QJsonObject, which sorts them.
QStringList keyPaths(const QJsonObject& object, const QString& prefix = {}) {
  QStringList paths;
  for (auto it = object.begin(); it != object.end(); ++it) {
    paths << prefix + it.key();
    if (it->isObject()) paths << keyPaths(it->toObject(), prefix + it.key() + ".");
  }
  return paths;
}

const QStringList kJsonKeys = {"buildings",
                               "fields",
                               "fields.buildings",
                               "fields.mapTexture",
                               "fields.miscFlags",
                               "fields.objectBank",
                               "fields.spells",
                               "file",
                               "mapTexture",
                               "objectBank",
                               "saving",
                               "saving.changesFields",
                               "saving.mapTextureWithoutEntry",
                               "saving.objectBankWithoutEntry",
                               "saving.readFromSecondBit",
                               "saving.sizeAfter",
                               "saving.sizeNot616",
                               "saving.unownedBits",
                               "saving.unownedBits.buildings",
                               "saving.unownedBits.spells",
                               "saving.unownedBits.switches",
                               "size",
                               "spells",
                               "switches"};

// True when every key of expected is in actual with the same value; nested
// objects are compared the same way.
bool holds(const QJsonObject& actual, const QJsonObject& expected) {
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    const QJsonValue value = actual.value(it.key());
    const bool same = it->isObject() && value.isObject() ? holds(value.toObject(), it->toObject()) : value == *it;
    if (!same) {
      qWarning() << it.key() << "is" << value << "expected" << *it;
      return false;
    }
  }
  return true;
}

QStringList lines(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

std::size_t tickIndex(const QString& control) {
  for (std::size_t i = 0; i < mhe::kTickCount; ++i)
    if (control == mhe::kTicks[i].control) return i;
  qFatal("no such check box");
}

}  // namespace

class TestCli : public QObject {
  Q_OBJECT

 private slots:
  void init() { dir_.emplace(); }
  void commandLine_data();
  void commandLine();
  void show_data();
  void show();
  void set_data();
  void set();
  void setGoesOnPastALockedFile_data();
  void setGoesOnPastALockedFile();
  void setWritesWhatTheWindowWrites_data();
  void setWritesWhatTheWindowWrites();
  void setHoldsTheFileFromReadToWrite();

 private:
  std::optional<QTemporaryDir> dir_;  // a fresh one for every test
  QDir folder() const { return QDir(dir_->path()); }
  QString path(const QString& name) const { return dir_->filePath(name); }
};

void TestCli::commandLine_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");     // the start of what is printed
  QTest::addColumn<QString>("errors");  // the start of the first line on stderr

  QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: morvane-hdr show [--json] FILE..."
                        << "";
  QTest::newRow("help after a command") << QStringList{"set", "--on", "x", "--help"} << 0 << "Usage: "
                                        << "";
  QTest::newRow("version") << QStringList{"--version"} << 0 << "morvane-hdr " MHE_VERSION "\n"
                           << "";
  QTest::newRow("nothing") << QStringList{} << 2 << ""
                           << "morvane-hdr: no command given";
  QTest::newRow("unknown command") << QStringList{"fix", "a.hdr"} << 2 << ""
                                   << "morvane-hdr: unknown command 'fix'";
  QTest::newRow("no file") << QStringList{"show", "--json"} << 2 << ""
                           << "morvane-hdr: no file given";
  QTest::newRow("an option of set for show") << QStringList{"show", "--on", "hut", "a.hdr"} << 2 << ""
                                             << "morvane-hdr: unknown option '--on'";
  QTest::newRow("a value for a switch") << QStringList{"show", "--json=yes", "a.hdr"} << 2 << ""
                                        << "morvane-hdr: --json takes no value";
  QTest::newRow("no value") << QStringList{"set", "a.hdr", "--on"} << 2 << ""
                            << "morvane-hdr: --on needs a value";
  QTest::newRow("on and off") << QStringList{"set", "--on", "Hut", "--off=chkHut", "a.hdr"} << 2 << ""
                              << "morvane-hdr: Hut is named by both --on and --off";
  QTest::newRow("two map textures") << QStringList{"set", "--map-texture", "1", "--map-texture", "2", "a.hdr"} << 2
                                    << ""
                                    << "morvane-hdr: two different map textures are asked for";
  QTest::newRow("no such map texture") << QStringList{"set", "--map-texture", "!", "a.hdr"} << 2 << ""
                                       << "morvane-hdr: '!' is no map texture; the map textures are: 0 1 2 3";
  QTest::newRow("no such object bank") << QStringList{"set", "--object-bank", "0", "a.hdr"} << 2 << ""
                                       << "morvane-hdr: '0' is no object bank; the object banks are: 1 2 3 4 5";
}

// A wrong command line reads and writes nothing and says how to get help.
void TestCli::commandLine() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, errors);

  const Run result = run(folder(), arguments);

  QCOMPARE(result.exitCode, exitCode);
  QCOMPARE(result.out.left(out.size()), out);
  QCOMPARE(result.errors.left(errors.size()), errors);
  if (exitCode == 2) {
    QVERIFY(result.out.isEmpty());
    QVERIFY(result.errors.endsWith("\nTry 'morvane-hdr --help'.\n"));
  }
}

void TestCli::show_data() {
  QTest::addColumn<QString>("kind");  // "file", "folder", "fifo" or "missing"
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QJsonObject>("json");   // keys that must have these values
  QTest::addColumn<QStringList>("plain");  // lines that must be in the plain form
  QTest::addColumn<QString>("error");      // the line on stderr, for a file not read

  const QJsonObject nothingChanges{{"changesFields", false},
                                   {"unownedBits", QJsonObject{{"spells", 0}, {"buildings", 0}, {"switches", 0}}},
                                   {"readFromSecondBit", QJsonArray{}},
                                   {"mapTextureWithoutEntry", false},
                                   {"objectBankWithoutEntry", false}};

  QTest::newRow("plain") << "file" << header(twelve("04 01 00 00 02 00 00 00 23 06 01 00"), 616)
                         << QJsonObject{{"file", kFixture},
                                        {"size", 616},
                                        {"spells", QJsonArray{"Blast", "Fire Storm"}},
                                        {"buildings", QJsonArray{"Hut"}},
                                        {"switches", QJsonArray{"Fog of War"}},
                                        {"mapTexture", "Z"},
                                        {"objectBank", "5"},
                                        {"fields", QJsonObject{{"spells", 0x104},
                                                               {"buildings", 2},
                                                               {"mapTexture", 35},
                                                               {"objectBank", 6},
                                                               {"miscFlags", 1}}},
                                        {"saving", nothingChanges}}
                         << QStringList{kFixture,
                                        "  size: 616 bytes",
                                        "  spells: Blast, Fire Storm",
                                        "  buildings: Hut",
                                        "  switches: Fog of War",
                                        "  map texture: Z",
                                        "  object bank: 5",
                                        "  saving in the window changes nothing"}
                         << "";

  const QStringList notes{
      "spell bits 0x00040003 belong to no check box; saving clears them",
      "building bits 0x00000008 belong to no check box; saving clears them",
      "switch bits 0x0004 belong to no check box; saving clears them",
      "Boat House is read from bit 14; saving clears it and sets bit 13",
      "Ballon Hut is read from bit 16; saving clears it and sets bit 15",
      "map texture 40 has no entry; it shows as \"1\" and saving writes 1",
      "object bank code 7 has no entry; it shows as \"1\" and saving writes code 0",
  };
  QStringList indentedNotes{"  saving in the window:"};
  for (const QString& note : notes) indentedNotes << "    " + note;
  QTest::newRow("every change a save makes")
      << "file" << header(twelve("07 00 04 00 08 40 01 00 28 07 05 00"), 616)
      << QJsonObject{{"spells", QJsonArray{"Blast"}},
                     {"buildings", QJsonArray{"Boat House", "Ballon Hut"}},
                     {"switches", QJsonArray{"Fog of War"}},
                     {"mapTexture", "1"},
                     {"objectBank", "1"},
                     {"saving", QJsonObject{{"changesFields", true},
                                            {"unownedBits",
                                             QJsonObject{{"spells", 0x40003}, {"buildings", 0x8}, {"switches", 0x4}}},
                                            {"readFromSecondBit", QJsonArray{"Boat House", "Ballon Hut"}},
                                            {"mapTextureWithoutEntry", true},
                                            {"objectBankWithoutEntry", true},
                                            {"sizeNot616", false},
                                            {"sizeAfter", 616}}}}
      << indentedNotes << "";

  // Bytes 97 to 99 lie beyond the end and read as 0.
  QTest::newRow("short")
      << "file" << header(twelve("04 00 00 00 02 00 00 00 23 06 03 00"), 97)
      << QJsonObject{{"size", 97},
                     {"mapTexture", "Z"},
                     {"objectBank", "1"},
                     {"switches", QJsonArray{}},
                     {"saving", QJsonObject{{"changesFields", false}, {"sizeNot616", true}, {"sizeAfter", 100}}}}
      << QStringList{"  size: 97 bytes", "  switches: none", "  object bank: 1",
                     "    the size is 97 bytes, not 616; the window asks before opening it",
                     "    saving makes the file 100 bytes long"}
      << "";
  QTest::newRow("long")
      << "file" << header(twelve(kPlainFields), 700)
      << QJsonObject{{"size", 700},
                     {"saving", QJsonObject{{"changesFields", false}, {"sizeNot616", true}, {"sizeAfter", 700}}}}
      << QStringList{"  size: 700 bytes", "    the size is 700 bytes, not 616; the window asks before opening it"}
      << "";

  const auto failure = [](const char* kind, const char* reason) {
    QTest::newRow(kind) << kind << QByteArray() << QJsonObject() << QStringList()
                        << QString("morvane-hdr: %1: Cannot Open File: %2\n").arg(kFixture, reason);
  };
  failure("folder", "It is a folder, not a file.");
  failure("fifo", "It is not a regular file.");
  failure("missing", "No such file.");
}

// Each fixture is shown before a good file, which is shown whatever became
// of the fixture.
void TestCli::show() {
  QFETCH(QString, kind);
  QFETCH(QByteArray, bytes);
  QFETCH(QJsonObject, json);
  QFETCH(QStringList, plain);
  QFETCH(QString, error);

  const QByteArray good = header(twelve(kPlainFields), 616, 2);
  writeBytes(path(kGood), good);
  if (kind == "file") writeBytes(path(kFixture), bytes);
  if (kind == "folder") QVERIFY(folder().mkdir(kFixture));
  if (kind == "fifo") QCOMPARE(mkfifo(path(kFixture).toLocal8Bit().constData(), 0666), 0);
  const bool read = kind == "file";

  // Another program reading the good file does not keep show out: show
  // opens files for reading alone.
  LockHolder reader(path(kGood).toStdString(), F_RDLCK);
  QVERIFY(reader.locked());
  const Run asJson = run(folder(), {"show", "--json", kFixture, kGood});
  const Run asText = run(folder(), {"show", kFixture, kGood});

  for (const Run& result : {asJson, asText}) {
    QCOMPARE(result.exitCode, read ? 0 : 1);
    QCOMPARE(result.errors, error);
  }
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(asJson.out.toUtf8(), &parseError);
  QVERIFY2(document.isArray(), qPrintable(parseError.errorString()));
  const QJsonArray objects = document.array();
  QCOMPARE(objects.size(), read ? 2 : 1);
  for (const QJsonValue& object : objects) QCOMPARE(keyPaths(object.toObject()), kJsonKeys);  // sorted
  QVERIFY(holds(objects.last().toObject(), {{"file", kGood}, {"size", 616}, {"spells", QJsonArray{"Blast"}}}));
  if (read) QVERIFY(holds(objects.first().toObject(), json));

  const QStringList printed = lines(asText.out);
  for (const QString& line : plain) QVERIFY2(printed.contains(line), qPrintable(line + "\nnot in\n" + asText.out));
  QVERIFY(printed.contains(kGood));
  QVERIFY(printed.contains("  saving in the window changes nothing"));

  if (read) QCOMPARE(readBytes(path(kFixture)), bytes);
  QCOMPARE(readBytes(path(kGood)), good);
}

void TestCli::set_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QByteArray>("written");  // the twelve bytes; none when the file must stay as it was
  QTest::addColumn<QStringList>("out");     // every line printed
  QTest::addColumn<QStringList>("errors");  // what the lines on stderr say

  const QByteArray fireStorm = twelve("04 01 00 00 02 00 00 00 03 03 00 00");
  const QStringList fireStormOn{"fixture.hdr: written", "  Fire Storm: off -> on"};
  QTest::newRow("caption") << QStringList{"--on", "Fire Storm"} << 616 << 0 << fireStorm << fireStormOn
                           << QStringList{};
  QTest::newRow("caption in lower case, no blank")
      << QStringList{"--on", "firestorm"} << 616 << 0 << fireStorm << fireStormOn << QStringList{};
  QTest::newRow("caption with punctuation")
      << QStringList{"--on", "FIRE-storm"} << 616 << 0 << fireStorm << fireStormOn << QStringList{};
  QTest::newRow("control name") << QStringList{"--on", "chkFireStorm"} << 616 << 0 << fireStorm << fireStormOn
                                << QStringList{};
  QTest::newRow("beginning of a caption")
      << QStringList{"--on=ghost army"} << 616 << 0 << twelve("04 02 00 00 02 00 00 00 03 03 00 00")
      << QStringList{"fixture.hdr: written", "  Ghost Army (multiplayer): off -> on"} << QStringList{};
  QTest::newRow("off, switch on, both lists")
      << QStringList{"--off", "blast", "--on", "Fog of War", "--map-texture", "z", "--object-bank", "5"} << 616 << 0
      << twelve("00 00 00 00 02 00 00 00 23 06 01 00")
      << QStringList{"fixture.hdr: written", "  Blast: on -> off", "  Fog of War: off -> on", "  map texture: 3 -> Z",
                     "  object bank: 2 -> 5"}
      << QStringList{};
  QTest::newRow("nothing asked: opened and saved")
      << QStringList{} << 616 << 0 << twelve(kPlainFields) << QStringList{"fixture.hdr: written", "  no change"}
      << QStringList{};

  QTest::newRow("unknown name") << QStringList{"--on", "Meteor"} << 616 << 2 << QByteArray() << QStringList{}
                                << QStringList{"no spell, building or switch is named 'Meteor'; the names are:",
                                               "  chkBlast                   Blast",
                                               "  chkFireStorm               Fire Storm",
                                               "  chkGodMode                 God Mode"};
  QTest::newRow("ambiguous name") << QStringList{"--off", "fire"} << 616 << 2 << QByteArray() << QStringList{}
                                  << QStringList{
                                         "'fire' could name any of:\n"
                                         "  chkFireStorm               Fire Storm\n"
                                         "  chkFireWarriorTrainingHut  Fire Warrior Training Hut\n"
                                         "Try"};

  QTest::newRow("dry run") << QStringList{"--dry-run", "--on", "volcano"} << 616 << 0 << QByteArray()
                           << QStringList{"fixture.hdr: not written (dry run)", "  Volcano: off -> on"}
                           << QStringList{};
  QTest::newRow("size refused") << QStringList{"--on", "volcano"} << 615 << 1 << QByteArray() << QStringList{}
                                << QStringList{
                                       "morvane-hdr: fixture.hdr: skipped: the size is 615 bytes, not 616 "
                                       "(--any-size changes it all the same)\n"};
  QTest::newRow("size accepted") << QStringList{"--on", "volcano", "--any-size"} << 615 << 0
                                 << twelve("04 00 01 00 02 00 00 00 03 03 00 00")
                                 << QStringList{"fixture.hdr: written", "  Volcano: off -> on",
                                                "  the size is 615 bytes, not 616; the window asks before opening it"}
                                 << QStringList{};
  QTest::newRow("short file accepted grows")
      << QStringList{"--any-size"} << 50 << 0 << twelve("04 00 00 00 02 00 00 00 00 00 00 00")
      << QStringList{"fixture.hdr: written", "  the size is 50 bytes, not 616; the window asks before opening it",
                     "  saving makes the file 100 bytes long"}
      << QStringList{};
}

// Each row sets a header of Blast, Hut, map texture "3" and object bank "2"
// in random surroundings; only the twelve bytes may change.
void TestCli::set() {
  QFETCH(QStringList, options);
  QFETCH(int, size);
  QFETCH(int, exitCode);
  QFETCH(QByteArray, written);
  QFETCH(QStringList, out);
  QFETCH(QStringList, errors);

  const QByteArray before = header(twelve(kPlainFields), size);
  writeBytes(path(kFixture), before);

  const Run result = run(folder(), QStringList{"set"} << options << kFixture);

  QCOMPARE(result.exitCode, exitCode);
  QCOMPARE(lines(result.out), out);
  for (const QString& error : errors) QVERIFY2(result.errors.contains(error), qPrintable(result.errors));
  if (errors.isEmpty()) QCOMPARE(result.errors, QString());
  const QByteArray expected = written.isEmpty() ? before : afterSave(before, written);
  QCOMPARE(readBytes(path(kFixture)).toHex(' '), expected.toHex(' '));
}

void TestCli::setGoesOnPastALockedFile_data() {
  QTest::addColumn<short>("lockType");
  QTest::newRow("another program reads the middle file") << short{F_RDLCK};
  QTest::newRow("another program writes the middle file") << short{F_WRLCK};
}

void TestCli::setGoesOnPastALockedFile() {
  QFETCH(short, lockType);

  const QStringList names{"a.hdr", "b.hdr", "c.hdr"};
  const QByteArray before = header(twelve(kPlainFields), 616);
  for (const QString& name : names) writeBytes(path(name), before);
  Run result;
  {
    LockHolder other(path("b.hdr").toStdString(), lockType);
    QVERIFY(other.locked());
    result = run(folder(), QStringList{"set", "--on", "Volcano"} << names);
  }

  QCOMPARE(result.exitCode, 1);
  QCOMPARE(result.errors, "morvane-hdr: b.hdr: Cannot Open File: The file is locked by another program.\n");
  QCOMPARE(lines(result.out),
           (QStringList{"a.hdr: written", "  Volcano: off -> on", "c.hdr: written", "  Volcano: off -> on"}));
  const QByteArray volcanoOn = afterSave(before, twelve("04 00 01 00 02 00 00 00 03 03 00 00"));
  QCOMPARE(readBytes(path("a.hdr")), volcanoOn);
  QCOMPARE(readBytes(path("b.hdr")), before);
  QCOMPARE(readBytes(path("c.hdr")), volcanoOn);
}

void TestCli::setWritesWhatTheWindowWrites_data() {
  QTest::addColumn<quint32>("seed");
  QTest::addColumn<QStringList>("on");  // control names
  QTest::addColumn<QStringList>("off");
  QTest::addColumn<int>("mapTexture");  // an entry, or -1 to leave the list alone
  QTest::addColumn<int>("objectBank");

  QTest::newRow("nothing changed") << 11u << QStringList{} << QStringList{} << -1 << -1;
  QTest::newRow("ticks and lists") << 12u << QStringList{"chkVolcano", "chkGodMode", "chkTemple"}
                                   << QStringList{"chkBlast", "chkFogOfWar"} << 35 << 3;
  QTest::newRow("buildings of two bits") << 13u << QStringList{"chkBallonHut"} << QStringList{"chkBoatHouse"} << 0 << 0;
  QTest::newRow("everything on") << 14u << [] {
    QStringList all;
    for (const mhe::TickBit& tick : mhe::kTicks) all << tick.control;
    return all;
  }() << QStringList{} << 10 << 4;
}

// Two copies of one random file: the window's Open, ticks and Save through
// the editor core on one, `set` on the other. Both end byte for byte the
// same, and only the twelve known bytes differ from the original.
void TestCli::setWritesWhatTheWindowWrites() {
  QFETCH(quint32, seed);
  QFETCH(QStringList, on);
  QFETCH(QStringList, off);
  QFETCH(int, mapTexture);
  QFETCH(int, objectBank);

  const QByteArray original = QByteArray::fromStdString(randomBytes(616, seed));
  writeBytes(path("window.hdr"), original);
  writeBytes(path("cli.hdr"), original);

  PlainEditorView window;
  mhe::Editor editor(window);
  editor.openPickedFile(path("window.hdr").toStdString());
  for (const QString& control : on) window.setChecked(tickIndex(control), true);
  for (const QString& control : off) window.setChecked(tickIndex(control), false);
  if (mapTexture >= 0) window.setSelection(mhe::List::MapTexture, mapTexture);
  if (objectBank >= 0) window.setSelection(mhe::List::ObjectBank, objectBank);
  editor.save();
  QCOMPARE(window.messageTexts(), std::vector<std::string>{"Saved!"});

  QStringList options{"set"};
  for (const QString& control : on) options << "--on" << mhe::kTicks[tickIndex(control)].caption;
  for (const QString& control : off) options << "--off" << control;
  if (mapTexture >= 0) options << "--map-texture" << QString::fromStdString(mhe::mapTextureLabel(mapTexture));
  if (objectBank >= 0) options << "--object-bank" << mhe::kObjectBanks[static_cast<std::size_t>(objectBank)].label;
  const Run result = run(folder(), options << "cli.hdr");
  QCOMPARE(result.exitCode, 0);

  const QByteArray bySet = readBytes(path("cli.hdr"));
  QCOMPARE(bySet.toHex(' '), readBytes(path("window.hdr")).toHex(' '));
  QCOMPARE(bySet.size(), original.size());
  for (qsizetype i = 0; i < original.size(); ++i)
    if ((i >= 8 && i < 96) || i >= 100) QVERIFY2(bySet[i] == original[i], qPrintable(QString("byte %1").arg(i)));
  QVERIFY(bySet != original);  // random bytes always carry something a save clears
}

// set opens each file once and reads, checks and writes it through that one
// handle, so no other file can take its place between the read and the
// write. Another program that writes the file in place meanwhile (here just
// before set reads it again to check it) is seen, and nothing is written.
void TestCli::setHoldsTheFileFromReadToWrite() {
  const QByteArray before = header(twelve(kPlainFields), 616);
  const QByteArray other = QByteArray::fromStdString(randomBytes(616, 9));
  writeBytes(path("other.bin"), other);
  for (const bool changedMeanwhile : {false, true}) {
    writeBytes(path("a.hdr"), before);
    QFile::remove(path("opens.log"));
    QProcess process;
    process.setWorkingDirectory(folder().path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", SET_SHIM);
    // Under AddressSanitizer the shim comes before its runtime.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    environment.insert("MHE_OPEN_LOG", path("opens.log"));
    if (changedMeanwhile) environment.insert("MHE_OTHER_LEVEL", path("other.bin"));
    process.setProcessEnvironment(environment);
    process.start(MORVANE_HDR, {"set", "--on", "Volcano", "a.hdr"});
    QVERIFY(process.waitForFinished(60000));

    QCOMPARE(readBytes(path("opens.log")), QByteArray("a.hdr\n"));
    if (changedMeanwhile) {
      QCOMPARE(process.exitCode(), 1);
      QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
               "morvane-hdr: a.hdr: Cannot Write File: The file was changed by another program since it was read; "
               "nothing was written.\n");
      QCOMPARE(readBytes(path("a.hdr")), other);
    } else {
      QCOMPARE(process.exitCode(), 0);
      QCOMPARE(readBytes(path("a.hdr")), afterSave(before, twelve("04 00 01 00 02 00 00 00 03 03 00 00")));
    }
  }
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
