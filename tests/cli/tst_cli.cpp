// The command-line program morvane-hdr, run as a user runs it, on header
// files in a temporary folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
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

// Runs the program (or another, sh for one) in folder, where the fixtures
// are, so that file names in its output are the bare names.
Run run(const QDir& folder, const QStringList& arguments, const QByteArray& input = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& program = MORVANE_HDR) {
  QProcess process;
  process.setWorkingDirectory(folder.path());
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  process.write(input);
  process.closeWriteChannel();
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

// Everything the window does not keep: spells 0x00040007 (Blast and the
// unowned bits 0, 1 and 18), buildings 0x00014008 (Boat House from bit 14,
// Ballon Hut from bit 16, the unowned bit 3), map texture 40 and object bank
// code 7 (no entry: both show as "1"), switches 0x0005 (Fog of War and the
// unowned bit 2).
const char* const kOddFields = "07 00 04 00 08 40 01 00 28 07 05 00";

// A file's modification time, in nanoseconds; set far in the past before a
// command, so that any write shows.
qint64 modified(const QByteArray& path) {
  struct stat status {};
  if (stat(path.constData(), &status) != 0) return -1;
  return qint64{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
}
qint64 modified(const QString& path) { return modified(QFile::encodeName(path)); }

void makeOld(const QByteArray& path) {
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  QCOMPARE(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
}
void makeOld(const QString& path) { makeOld(QFile::encodeName(path)); }

// A file whose name is any bytes, not only those a QString can hold.
void writeRawNamed(const QByteArray& path, const QByteArray& bytes) {
  const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  QVERIFY(fd >= 0);
  QCOMPARE(write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
  close(fd);
}
QByteArray readRawNamed(const QByteArray& path) {
  QFile file;
  const int fd = open(path.constData(), O_RDONLY);
  if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return {};
  return file.readAll();
}

// The array that show --json printed.
QJsonArray jsonArray(const Run& result) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
  if (!document.isArray()) qWarning() << error.errorString() << result.out;
  return document.array();
}

// The "file" of each object.
QStringList fileNames(const QJsonArray& objects) {
  QStringList names;
  for (const QJsonValue& object : objects) names << object["file"].toString();
  return names;
}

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

const QStringList kErrorKeys = {"error", "error.reason", "error.text", "file"};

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

// The bits of a field that some check box reads.
quint32 ownedBits(mhe::Field field) {
  quint32 bits = 0;
  for (const mhe::TickBit& tick : mhe::kTicks)
    if (tick.field == field) bits |= tick.readMask;
  return bits;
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
  void setByTheFormatsRules_data();
  void setByTheFormatsRules();
  void folders_data();
  void folders();
  void backup_data();
  void backup();
  void backupsOfTwoRuns_data();
  void backupsOfTwoRuns();
  void backupsByTheEnvironment_data();
  void backupsByTheEnvironment();
  void fromRefusesWhatIsNoHeader_data();
  void fromRefusesWhatIsNoHeader();
  void roundTripOfAnySize();
  void reportsOfManyFiles_data();
  void reportsOfManyFiles();
  void applyRoundTrip();
  void applyRefusesAnInvalidDocument_data();
  void applyRefusesAnInvalidDocument();
  void applyRefusesAHostileDocument_data();
  void applyRefusesAHostileDocument();
  void applyReadsEndlessInputBoundedly_data();
  void applyReadsEndlessInputBoundedly();
  void names();
  void fileNamesAreEscaped_data();
  void fileNamesAreEscaped();
  void surveys();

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

  QTest::newRow("help") << QStringList{"--help"} << 0
                        << "Usage: morvane-hdr show [--json | --table | --csv] [-r] FILE|FOLDER..."
                        << "";
  QTest::newRow("help, shortened") << QStringList{"show", "--he"} << 0 << "Usage: "
                                   << "";
  QTest::newRow("help after a command") << QStringList{"set", "--on", "x", "-h"} << 0 << "Usage: "
                                        << "";
  QTest::newRow("version") << QStringList{"--version"} << 0 << "morvane-hdr (Morvane HDR Editor) " MHE_VERSION "\n"
                           << "";
  QTest::newRow("version, short") << QStringList{"apply", "-V"} << 0
                                  << "morvane-hdr (Morvane HDR Editor) " MHE_VERSION "\n"
                                  << "";
  QTest::newRow("version, shortened") << QStringList{"--vers"} << 0
                                      << "morvane-hdr (Morvane HDR Editor) " MHE_VERSION "\n"
                                      << "";
  QTest::newRow("nothing") << QStringList{} << 2 << ""
                           << "morvane-hdr: no command given";
  QTest::newRow("unknown command") << QStringList{"fix", "a.hdr"} << 2 << ""
                                   << "morvane-hdr: unknown command 'fix'; the commands are show, set, apply and names";
  QTest::newRow("a command misspelt") << QStringList{"shwo", "a.hdr"} << 2 << ""
                                      << "morvane-hdr: unknown command 'shwo'; did you mean 'show'?";
  QTest::newRow("no file") << QStringList{"show", "--json"} << 2 << ""
                           << "morvane-hdr: no file given";
  QTest::newRow("an option of set for show") << QStringList{"show", "--on", "hut", "a.hdr"} << 2 << ""
                                             << "morvane-hdr: unknown option '--on'";
  QTest::newRow("an option misspelt") << QStringList{"set", "--dyr-run", "--on", "hut", "a.hdr"} << 2 << ""
                                      << "morvane-hdr: unknown option '--dyr-run'; did you mean '--dry-run'?";
  QTest::newRow("an ambiguous beginning") << QStringList{"set", "--o", "hut", "a.hdr"} << 2 << ""
                                          << "morvane-hdr: option '--o' is ambiguous; it could be '--on', '--off', "
                                             "'--object-bank', '--only-named'";
  QTest::newRow("an unknown letter") << QStringList{"set", "-nx", "a.hdr"} << 2 << ""
                                     << "morvane-hdr: unknown option '-x'; the short options are -nqr, -h and -V";
  QTest::newRow("a name misspelt") << QStringList{"set", "--on", "vulcano", "a.hdr"} << 2 << ""
                                   << "morvane-hdr: no spell, building or switch is named 'vulcano'; did you mean "
                                      "'Volcano'?";
  QTest::newRow("nothing to change") << QStringList{"set", "a.hdr"} << 2 << ""
                                     << "morvane-hdr: set has nothing to change: add --on NAME, --off NAME, "
                                        "--map-texture LABEL, --object-bank LABEL or --from FILE, or --normalise";
  QTest::newRow("two forms") << QStringList{"show", "--table", "--csv", "a.hdr"} << 2 << ""
                             << "morvane-hdr: give one of --json, --table and --csv";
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
  QTest::newRow("two files to copy from") << QStringList{"set", "--from", "a.hdr", "--from=b.hdr", "c.hdr"} << 2 << ""
                                          << "morvane-hdr: two different --from files are given";
  QTest::newRow("an empty backup suffix") << QStringList{"set", "--suffix=", "--on=hut", "a.hdr"} << 2 << ""
                                          << "morvane-hdr: the backup suffix of --suffix is empty";
  QTest::newRow("a backup suffix with a folder") << QStringList{"apply", "--suffix", "/../x", "a.json"} << 2 << ""
                                                 << "morvane-hdr: the backup suffix of --suffix holds a / or \\";
  QTest::newRow("a suffix where a control goes")
      << QStringList{"set", "--on=hut", "--backup=.orig", "a.hdr"} << 2 << ""
      << "morvane-hdr: '.orig' is no backup control for --backup; the controls are 'none', 'off', 'simple', "
         "'never', 'existing', 'nil', 'numbered', 't' (a suffix is given with --suffix=SUFFIX)";
  QTest::newRow("an ambiguous control") << QStringList{"set", "--on=hut", "--backup=n", "a.hdr"} << 2 << ""
                                        << "morvane-hdr: 'n' is no backup control for --backup";
  QTest::newRow("only named and normalised") << QStringList{"apply", "--only", "--norm", "a.json"} << 2 << ""
                                             << "morvane-hdr: --only-named and --normalise ask for opposites";
  QTest::newRow("a backup control apart") << QStringList{"set", "--on=hut", "--backup", "simple", "a.hdr"} << 1 << ""
                                          << "morvane-hdr: simple: Cannot Open File: No such file.";
  QTest::newRow("no document") << QStringList{"apply", "--dry-run"} << 2 << ""
                               << "morvane-hdr: no JSON document given";
  QTest::newRow("two documents") << QStringList{"apply", "a.json", "b.json"} << 2 << ""
                                 << "morvane-hdr: apply takes one JSON document";
  QTest::newRow("a file for names") << QStringList{"names", "a.hdr"} << 2 << ""
                                    << "morvane-hdr: names takes no argument ('a.hdr')";
  QTest::newRow("quiet is for changes") << QStringList{"show", "--quiet", "a.hdr"} << 2 << ""
                                        << "morvane-hdr: unknown option '--quiet'";
  QTest::newRow("a control character echoed") << QStringList{"fix\x1b[2J"} << 2 << ""
                                              << "morvane-hdr: unknown command 'fix\\x1B[2J'";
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
  // The version in GNU's form: the program, the package's version of three
  // parts, the copyright and the licence.
  if (out.startsWith("morvane-hdr "))
    QVERIFY(QRegularExpression("^morvane-hdr \\(Morvane HDR Editor\\) \\d+\\.\\d+\\.\\d+\nCopyright \\(C\\) \\d{4} "
                               ".*\nLicense MIT: <https://opensource.org/licenses/MIT>\\.\n")
                .match(result.out)
                .hasMatch());
  // Help shows three examples and where the manual is.
  if (out.startsWith("Usage: ")) {
    QCOMPARE(result.out.count("\n  morvane-hdr "), 3);
    QVERIFY(result.out.contains("\nFull documentation: man morvane-hdr\n"));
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
    QTest::newRow(kind) << kind << QByteArray()
                        << QJsonObject{{"file", kFixture},
                                       {"error", QJsonObject{{"text", "Cannot Open File"}, {"reason", reason}}}}
                        << QStringList() << QString("morvane-hdr: %1: Cannot Open File: %2\n").arg(kFixture, reason);
  };
  failure("fifo", "It is not a regular file.");
  failure("missing", "No such file.");
}

// Each fixture is shown before a good file, which is shown whatever became
// of the fixture. A file not read is an object with the error in JSON.
void TestCli::show() {
  QFETCH(QString, kind);
  QFETCH(QByteArray, bytes);
  QFETCH(QJsonObject, json);
  QFETCH(QStringList, plain);
  QFETCH(QString, error);

  const QByteArray good = header(twelve(kPlainFields), 616, 2);
  writeBytes(path(kGood), good);
  if (kind == "file") writeBytes(path(kFixture), bytes);
  if (kind == "fifo") QCOMPARE(mkfifo(path(kFixture).toLocal8Bit().constData(), 0666), 0);
  const bool read = kind == "file";

  // Another program holding the good file, even for writing, does not keep
  // show out: show reads each file as it stands, without a lock.
  LockHolder writer(path(kGood).toStdString(), F_WRLCK);
  QVERIFY(writer.locked());
  const Run asJson = run(folder(), {"show", "--json", kFixture, kGood});
  const Run asText = run(folder(), {"show", kFixture, kGood});

  for (const Run& result : {asJson, asText}) {
    QCOMPARE(result.exitCode, read ? 0 : 1);
    QCOMPARE(result.errors, error);
  }
  const QJsonArray objects = jsonArray(asJson);
  QCOMPARE(objects.size(), 2);
  QCOMPARE(keyPaths(objects.first().toObject()), read ? kJsonKeys : kErrorKeys);  // sorted
  QCOMPARE(keyPaths(objects.last().toObject()), kJsonKeys);
  QVERIFY(holds(objects.last().toObject(), {{"file", kGood}, {"size", 616}, {"spells", QJsonArray{"Blast"}}}));
  QVERIFY(holds(objects.first().toObject(), json));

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
  QTest::newRow("normalise alone, nothing to normalise")
      << QStringList{"--normalise"} << 616 << 0 << QByteArray() << QStringList{"fixture.hdr: unchanged"}
      << QStringList{};
  QTest::newRow("asked for what the file holds")
      << QStringList{"--on", "Blast", "--object-bank", "2"} << 616 << 0 << QByteArray()
      << QStringList{"fixture.hdr: unchanged"} << QStringList{};
  QTest::newRow("quiet") << QStringList{"--quiet", "--on", "Fire Storm"} << 616 << 0 << fireStorm << QStringList{}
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
  QTest::newRow("dry run, shortened") << QStringList{"--dry", "--on", "volcano"} << 616 << 0 << QByteArray()
                                      << QStringList{"fixture.hdr: not written (dry run)", "  Volcano: off -> on"}
                                      << QStringList{};
  QTest::newRow("-n and -q together") << QStringList{"-nq", "--on", "volcano"} << 616 << 0 << QByteArray()
                                      << QStringList{} << QStringList{};
  QTest::newRow("size refused") << QStringList{"--on", "volcano"} << 615 << 1 << QByteArray() << QStringList{}
                                << QStringList{
                                       "morvane-hdr: fixture.hdr: skipped: the size is 615 bytes, not 616 "
                                       "(--any-size changes it all the same)\n"};
  QTest::newRow("size accepted") << QStringList{"--on", "volcano", "--any-size"} << 615 << 0
                                 << twelve("04 00 01 00 02 00 00 00 03 03 00 00")
                                 << QStringList{"fixture.hdr: written", "  Volcano: off -> on"} << QStringList{};
  // The size matters only to a file that would be written.
  QTest::newRow("size of a file that stays as it is")
      << QStringList{"--map-texture", "0", "--object-bank", "1"} << 50 << 0 << QByteArray()
      << QStringList{"fixture.hdr: unchanged"} << QStringList{};
  QTest::newRow("short file normalised grows, though no field changes")
      << QStringList{"--any-size", "--normalise"} << 50 << 0 << twelve("04 00 00 00 02 00 00 00 00 00 00 00")
      << QStringList{"fixture.hdr: written", "  size: 50 bytes -> 100 bytes"} << QStringList{};
}

// Each row sets a header of Blast, Hut, map texture "3" and object bank "2"
// in random surroundings; only the twelve bytes may change, and a file that
// keeps them is not written at all.
void TestCli::set() {
  QFETCH(QStringList, options);
  QFETCH(int, size);
  QFETCH(int, exitCode);
  QFETCH(QByteArray, written);
  QFETCH(QStringList, out);
  QFETCH(QStringList, errors);

  const QByteArray before = header(twelve(kPlainFields), size);
  writeBytes(path(kFixture), before);
  makeOld(path(kFixture));
  const qint64 time = modified(path(kFixture));

  const Run result = run(folder(), QStringList{"set"} << options << kFixture);

  QCOMPARE(result.exitCode, exitCode);
  QCOMPARE(lines(result.out), out);
  for (const QString& error : errors) QVERIFY2(result.errors.contains(error), qPrintable(result.errors));
  if (errors.isEmpty()) QCOMPARE(result.errors, QString());
  const QByteArray expected = written.isEmpty() ? before : afterSave(before, written);
  QCOMPARE(readBytes(path(kFixture)).toHex(' '), expected.toHex(' '));
  if (written.isEmpty()) QCOMPARE(modified(path(kFixture)), time);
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
  QCOMPARE(result.errors,
           "morvane-hdr: b.hdr: Cannot Open File: The file is locked by another program.\n"
           "3 files: 2 written, 0 unchanged, 0 skipped, 1 failed\n");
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
// the editor core on one, `set --normalise` on the other. Both end byte for
// byte the same, and only the twelve known bytes differ from the original.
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

  QStringList options{"set", "--normalise"};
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

void TestCli::setByTheFormatsRules_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QByteArray>("written");  // the twelve bytes; none when the file must stay as it was
  QTest::addColumn<QStringList>("out");     // lines that must be printed

  // By default a ticked box gets its bit, an unticked one loses every bit it
  // is read from, a picked entry writes its value; nothing else changes.
  QTest::newRow("tick") << QStringList{"--on", "Volcano"} << 0 << twelve("07 00 05 00 08 40 01 00 28 07 05 00")
                        << QStringList{"odd.hdr: written", "  Volcano: off -> on"};
  QTest::newRow("tick, only named asked for") << QStringList{"--only-named", "--on", "Volcano"} << 0
                                              << twelve("07 00 05 00 08 40 01 00 28 07 05 00")
                                              << QStringList{"odd.hdr: written", "  Volcano: off -> on"};
  QTest::newRow("untick a building read from its second bit")
      << QStringList{"--off", "Boat House"} << 0 << twelve("07 00 04 00 08 00 01 00 28 07 05 00")
      << QStringList{"  Boat House: on (bit 14) -> off"};
  QTest::newRow("tick a building read from its second bit: the bit gained is told")
      << QStringList{"--on", "Boat House"} << 0 << twelve("07 00 04 00 08 60 01 00 28 07 05 00")
      << QStringList{"odd.hdr: written", "  Boat House: on (bit 14) -> on (bits 13, 14)"};
  QTest::newRow("untick and pick") << QStringList{"--off", "ballon hut", "--off",         "fog of war",
                                                  "--map-texture", "z", "--object-bank", "5"}
                                   << 0 << twelve("07 00 04 00 08 40 00 00 23 06 04 00")
                                   << QStringList{"  Ballon Hut: on (bit 16) -> off", "  Fog of War: on -> off",
                                                  "  map texture: value 40 (no entry) -> Z",
                                                  "  object bank: code 7 (no entry) -> 5"};
  QTest::newRow("already as named") << QStringList{"--on", "Fog of War", "--off", "God Mode"} << 0 << QByteArray()
                                    << QStringList{"odd.hdr: unchanged"};
  QTest::newRow("a picked entry is written though it shows already")
      << QStringList{"--object-bank", "1"} << 0 << twelve("07 00 04 00 08 40 01 00 28 00 05 00")
      << QStringList{"  object bank: code 7 (no entry) -> 1"};
  // --normalise: saved as the window saves, each changed bit told.
  QTest::newRow("normalise alone")
      << QStringList{"--normalise"} << 0 << twelve("04 00 00 00 00 A0 00 00 01 00 01 00")
      << QStringList{"odd.hdr: written",
                     "  spell bits of no check box: 0x00040003 -> 0x00000000",
                     "  Boat House: on (bit 14) -> on",
                     "  Ballon Hut: on (bit 16) -> on",
                     "  building bits of no check box: 0x00000008 -> 0x00000000",
                     "  switch bits of no check box: 0x0004 -> 0x0000",
                     "  map texture: value 40 (no entry) -> 1",
                     "  object bank: code 7 (no entry) -> 1"};
  QTest::newRow("normalise and a tick") << QStringList{"--normalise", "--off", "Boat House"} << 0
                                        << twelve("04 00 00 00 00 80 00 00 01 00 01 00")
                                        << QStringList{"  Boat House: on (bit 14) -> off"};

  // --from: every tick and pick of plain.hdr, as the window shows them.
  QTest::newRow("from") << QStringList{"--from", "plain.hdr"} << 0 << twelve("07 00 04 00 0A 00 00 00 03 03 04 00")
                        << QStringList{"  Hut: off -> on", "  Boat House: on (bit 14) -> off",
                                       "  Ballon Hut: on (bit 16) -> off", "  Fog of War: on -> off",
                                       "  map texture: value 40 (no entry) -> 3",
                                       "  object bank: code 7 (no entry) -> 2"};
  QTest::newRow("from, named options on top")
      << QStringList{"--on", "Volcano", "--from=plain.hdr", "--off", "hut", "--map-texture", "Z"} << 0
      << twelve("07 00 05 00 08 00 00 00 23 03 04 00") << QStringList{"  Volcano: off -> on"};
  QTest::newRow("from, normalised") << QStringList{"--from", "plain.hdr", "--normalise"} << 0 << twelve(kPlainFields)
                                    << QStringList{"  Hut: off -> on", "  Boat House: on (bit 14) -> off"};
  QTest::newRow("from a file that cannot be read")
      << QStringList{"--from", "missing.hdr", "--on", "Volcano"} << 1 << QByteArray() << QStringList{};
}

// odd.hdr holds bits and values the window does not keep, in random
// surroundings; plain.hdr the settings to copy. Only the twelve bytes of
// odd.hdr may change, exactly as the row says.
void TestCli::setByTheFormatsRules() {
  QFETCH(QStringList, options);
  QFETCH(int, exitCode);
  QFETCH(QByteArray, written);
  QFETCH(QStringList, out);

  const QByteArray before = header(twelve(kOddFields), 616, 3);
  writeBytes(path("odd.hdr"), before);
  writeBytes(path("plain.hdr"), header(twelve(kPlainFields), 616, 4));
  makeOld(path("odd.hdr"));
  const qint64 time = modified(path("odd.hdr"));

  const Run result = run(folder(), QStringList{"set"} << options << "odd.hdr");

  QCOMPARE(result.exitCode, exitCode);
  const QStringList printed = lines(result.out);
  for (const QString& line : out) QVERIFY2(printed.contains(line), qPrintable(line + "\nnot in\n" + result.out));
  if (exitCode != 0)
    QCOMPARE(result.errors, "morvane-hdr: missing.hdr: Cannot Open File: No such file. Nothing was written.\n");
  QCOMPARE(readBytes(path("odd.hdr")).toHex(' '), (written.isEmpty() ? before : afterSave(before, written)).toHex(' '));
  if (written.isEmpty()) QCOMPARE(modified(path("odd.hdr")), time);
}

void TestCli::folders_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("files");  // in order; for a failure the argument
  QTest::addColumn<int>("exitCode");

  const QStringList levels{"Levels/a.hdr", "Levels/b.Hdr", "Levels/LEVEL05.HDR", "Levels/lnk.hdr"};
  QTest::newRow("a folder: its .hdr files in any case, in name order") << QStringList{"Levels"} << levels << 0;
  QTest::newRow("a folder ending in a separator") << QStringList{"Levels/"} << levels << 0;
  QTest::newRow("recursive: the files, then the folders; no link to a folder")
      << QStringList{"-r", "Levels"}
      << levels + QStringList{"Levels/sub/c.hdr", "Levels/sub/deeper/d.HDR", "Levels/x.hdr/y.hdr"} << 0;
  QTest::newRow("files and folders in the order given")
      << QStringList{"Levels/sub/c.hdr", "empty", "--recursive", "Levels/sub"}
      << QStringList{"Levels/sub/c.hdr", "Levels/sub/c.hdr", "Levels/sub/deeper/d.HDR"} << 0;
  QTest::newRow("a folder without a header file: told, and no file at all fails")
      << QStringList{"empty"} << QStringList{} << 1;
  QTest::newRow("a missing file") << QStringList{"Levels/missing.hdr", "Levels/a.hdr"}
                                  << QStringList{"Levels/missing.hdr", "Levels/a.hdr"} << 1;
  // The shell expands patterns on Linux; one it passes on is a file name.
  QTest::newRow("a star is part of a name") << QStringList{"Levels/*.hdr"} << QStringList{"Levels/*.hdr"} << 1;
}

// show and set find the same files, in the same order.
void TestCli::folders() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, files);
  QFETCH(int, exitCode);

  const QByteArray bytes = header(twelve(kPlainFields), 616);
  for (const QString& name : QStringList{"Levels/sub/deeper", "Levels/x.hdr", "empty"}) QVERIFY(folder().mkpath(name));
  for (const QString& name :
       QStringList{"Levels/a.hdr", "Levels/b.Hdr", "Levels/LEVEL05.HDR", "Levels/.hidden.hdr", "Levels/notes.txt",
                   "Levels/hdr", "Levels/sub/c.hdr", "Levels/sub/deeper/d.HDR", "Levels/x.hdr/y.hdr"})
    writeBytes(path(name), bytes);
  QVERIFY(QFile::link("sub", path("Levels/link")));
  QVERIFY(QFile::link("sub/c.hdr", path("Levels/lnk.hdr")));

  const Run shown = run(folder(), QStringList{"show", "--json"} << arguments);
  const Run set = run(folder(), QStringList{"set", "--dry-run", "--on", "Volcano"} << arguments);

  QCOMPARE(shown.exitCode, exitCode);
  QCOMPARE(set.exitCode, exitCode);
  const QJsonArray objects = jsonArray(shown);
  QCOMPARE(fileNames(objects), files);
  QStringList read;
  for (const QJsonValue& object : objects)
    if (!object.toObject().contains("error")) read << object["file"].toString();
  QStringList setFiles;
  for (const QString& line : lines(set.out))
    if (line.endsWith(": not written (dry run)")) setFiles << line.chopped(QString(": not written (dry run)").size());
  QCOMPARE(setFiles, read);
  // set sums up several files too.
  QCOMPARE(lines(set.errors).filter(QRegularExpression("^\\d+ files: ")).size(), files.size() > 1 ? 1 : 0);
  QCOMPARE(lines(set.errors).filter(QRegularExpression("^morvane-hdr: ")), lines(shown.errors));
  if (arguments.contains("empty")) QVERIFY(shown.errors.contains("morvane-hdr: empty: No Header File: "));
}

void TestCli::backup_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("document");  // doc.json, for apply
  QTest::addColumn<QString>("before");       // what stands at a.hdr~ before: "nothing", "file", "link", "folder",
                                             // or "numbered" (a.hdr.~1~ and a.hdr.~7~)
  QTest::addColumn<QString>("aBackup");      // the backup of a.hdr, or none when it is not written
                                             // ("a.hdr": written with no backup)
  QTest::addColumn<QString>("bBackup");
  QTest::addColumn<QString>("error");

  const QStringList volcano{"set", "--on", "Volcano", "a.hdr", "b.hdr"};
  QTest::newRow("--backup: numbered") << volcano + QStringList{"--backup"} << QByteArray() << "nothing"
                                      << "a.hdr.~1~"
                                      << "b.hdr.~1~"
                                      << "";
  QTest::newRow("numbered: after the highest number, replacing none")
      << volcano + QStringList{"--backup"} << QByteArray() << "numbered"
      << "a.hdr.~8~"
      << "b.hdr.~1~"
      << "";
  QTest::newRow("existing: numbered where there are numbered backups")
      << volcano + QStringList{"--backup=existing"} << QByteArray() << "numbered"
      << "a.hdr.~8~"
      << "b.hdr~"
      << "";
  QTest::newRow("a suffix alone: existing, with the suffix")
      << volcano + QStringList{"--suffix=.orig"} << QByteArray() << "nothing"
      << "a.hdr.orig"
      << "b.hdr.orig"
      << "";
  QTest::newRow("simple replaces an older backup, as asked")
      << volcano + QStringList{"--backup=simple"} << QByteArray() << "file"
      << "a.hdr~"
      << "b.hdr~"
      << "";
  QTest::newRow("a link at the backup's name is replaced, not followed")
      << volcano + QStringList{"--backup=never"} << QByteArray() << "link"
      << "a.hdr~"
      << "b.hdr~"
      << "";
  QTest::newRow("none") << volcano + QStringList{"--backup=none", "--suffix=.x"} << QByteArray() << "nothing"
                        << "a.hdr"
                        << "b.hdr"
                        << "";
  QTest::newRow("files that do not change are not copied")
      << QStringList{"set", "--on", "Blast", "--backup", "a.hdr", "b.hdr"} << QByteArray() << "nothing" << QString()
      << QString() << "";
  QTest::newRow("a dry run copies nothing")
      << QStringList{"set", "--on", "Volcano", "--backup", "--dry-run", "a.hdr"} << QByteArray() << "nothing"
      << QString() << QString() << "";
  QTest::newRow("a file named twice is copied before its first write")
      << QStringList{"apply", "--backup", "doc.json"}
      << QByteArray(R"([{"file": "a.hdr", "spells": ["Blast", "Volcano"]}, {"file": "./a.hdr", "mapTexture": "Z"},
                        {"file": "b.hdr", "switches": ["God Mode"]}])")
      << "nothing"
      << "a.hdr.~1~"
      << "b.hdr.~1~"
      << "";
  QTest::newRow("a backup that cannot be made: that file is not written")
      << volcano + QStringList{"--backup=simple"} << QByteArray() << "folder" << QString() << "b.hdr~"
      << "morvane-hdr: a.hdr: not written: no backup can be made: It is a folder, not a file.\n";
}

// a.hdr and b.hdr hold Blast, Hut, "3" and "2" in random surroundings. A
// file written has a backup of what it held before, with its permissions
// and times; nothing else is left in the folder.
void TestCli::backup() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, document);
  QFETCH(QString, before);
  QFETCH(QString, aBackup);
  QFETCH(QString, bBackup);
  QFETCH(QString, error);

  const QByteArray a = header(twelve(kPlainFields), 616, 5);
  const QByteArray b = header(twelve(kPlainFields), 616, 6);
  writeBytes(path("a.hdr"), a);
  writeBytes(path("b.hdr"), b);
  QVERIFY(QFile::setPermissions(path("a.hdr"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup));
  makeOld(path("a.hdr"));
  writeBytes(path("doc.json"), document);
  writeBytes(path("other"), "another file");
  QStringList entries{"a.hdr", "b.hdr", "doc.json", "other"};
  if (before == "file") writeBytes(path("a.hdr~"), "an older backup");
  if (before == "link") QVERIFY(QFile::link("other", path("a.hdr~")));
  if (before == "folder") {
    QVERIFY(folder().mkdir("a.hdr~"));
    writeBytes(path("a.hdr~/inside"), "a file");
  }
  if (before == "numbered") {
    writeBytes(path("a.hdr.~1~"), "the first backup");
    writeBytes(path("a.hdr.~7~"), "the seventh backup");
    entries << "a.hdr.~1~" << "a.hdr.~7~";
  } else if (before != "nothing") {
    entries << "a.hdr~";
  }
  entries << aBackup << bBackup;
  entries.removeAll(QString());
  entries.removeDuplicates();
  entries.sort();

  const Run result = run(folder(), arguments);

  QCOMPARE(result.exitCode, error.isEmpty() ? 0 : 1);
  QCOMPARE(QString(result.errors).remove(QRegularExpression("\\d+ files: .*\n$")), error);
  QCOMPARE(readBytes(path("a.hdr")) != a, !aBackup.isEmpty());
  QCOMPARE(readBytes(path("b.hdr")) != b, !bBackup.isEmpty());
  for (const auto& [backup, original] : {std::pair{aBackup, a}, std::pair{bBackup, b}}) {
    if (backup.isEmpty() || backup.endsWith(".hdr")) continue;
    QVERIFY(!QFileInfo(path(backup)).isSymLink());
    QCOMPARE(readBytes(path(backup)), original);
    QCOMPARE(QFileInfo(path(backup)).permissions(), QFileInfo(path(backup.startsWith('a') ? "a.hdr" : "b.hdr")).permissions());
  }
  if (!aBackup.isEmpty() && aBackup != "a.hdr") QCOMPARE(modified(path(aBackup)), qint64{1000000000} * 1000000000);
  if (before == "numbered") QCOMPARE(readBytes(path("a.hdr.~7~")), QByteArray("the seventh backup"));
  QCOMPARE(readBytes(path("other")), QByteArray("another file"));
  QCOMPARE(folder().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), entries);
}

// Two runs with --backup, each a chore of its own: the first run's backup,
// the original, survives the second, and a name as long as the system
// allows gets its backups too.
void TestCli::backupsOfTwoRuns_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("a name") << "level01.hdr";
  QTest::newRow("a name as long as allowed, with the backup's number") << QString(251 - 4, 'a') + ".hdr";
}

void TestCli::backupsOfTwoRuns() {
  QFETCH(QString, name);
  const QByteArray original = header(twelve(kPlainFields), 616, 7);
  writeBytes(path(name), original);

  const Run first = run(folder(), {"set", "--backup", "--on", "Volcano", name});
  const QByteArray afterFirst = readBytes(path(name));
  const Run second = run(folder(), {"set", "--backup", "--map-texture", "Z", name});

  QCOMPARE(first.exitCode, 0);
  QCOMPARE(second.exitCode, 0);
  QVERIFY2(second.out.endsWith("  backup: " + name + ".~2~\n"), qPrintable(second.out));
  QCOMPARE(readBytes(path(name + ".~1~")), original);
  QCOMPARE(readBytes(path(name + ".~2~")), afterFirst);
  QCOMPARE(folder().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}

void TestCli::backupsByTheEnvironment_data() {
  QTest::addColumn<QString>("variable");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("option");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("backup");  // or the start of the usage error

  QTest::newRow("VERSION_CONTROL for a bare --backup") << "VERSION_CONTROL" << "simple" << "--backup" << 0 << "a.hdr~";
  QTest::newRow("a control given wins") << "VERSION_CONTROL" << "never" << "--backup=numbered" << 0 << "a.hdr.~1~";
  QTest::newRow("SIMPLE_BACKUP_SUFFIX") << "SIMPLE_BACKUP_SUFFIX" << ".bak" << "--backup=simple" << 0 << "a.hdr.bak";
  QTest::newRow("no such control") << "VERSION_CONTROL" << "sometimes" << "--backup" << 2
                                   << "morvane-hdr: 'sometimes' is no backup control for VERSION_CONTROL";
}

// The environment variables GNU cp reads for backups.
void TestCli::backupsByTheEnvironment() {
  QFETCH(QString, variable);
  QFETCH(QString, value);
  QFETCH(QString, option);
  QFETCH(int, exitCode);
  QFETCH(QString, backup);
  const QByteArray original = header(twelve(kPlainFields), 616, 10);
  writeBytes(path("a.hdr"), original);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(variable, value);

  const Run result = run(folder(), {"set", "--on", "Volcano", option, "a.hdr"}, {}, environment);

  QCOMPARE(result.exitCode, exitCode);
  if (exitCode == 0) {
    QCOMPARE(readBytes(path(backup)), original);
    QCOMPARE(folder().entryList(QDir::Files | QDir::Hidden).size(), 2);
  } else {
    QVERIFY2(result.errors.startsWith(backup), qPrintable(result.errors));
    QCOMPARE(readBytes(path("a.hdr")), original);
  }
}

void TestCli::fromRefusesWhatIsNoHeader_data() {
  QTest::addColumn<QString>("kind");  // "file", "folder" or "fifo"
  QTest::addColumn<int>("size");
  QTest::addColumn<bool>("anySize");
  QTest::addColumn<QString>("error");  // none: the target takes the source's settings

  QTest::newRow("empty") << "file" << 0 << false
                         << "source.hdr: the size is 0 bytes, not 616: no header to copy from (--any-size reads it "
                            "as the window does). Nothing was written.";
  QTest::newRow("50 bytes") << "file" << 50 << false << "source.hdr: the size is 50 bytes, not 616";
  QTest::newRow("700 bytes") << "file" << 700 << false << "source.hdr: the size is 700 bytes, not 616";
  QTest::newRow("a folder") << "folder" << 0 << false << "source.hdr: Cannot Open File: ";
  QTest::newRow("a FIFO") << "fifo" << 0 << true << "source.hdr: Cannot Open File: ";
  QTest::newRow("50 bytes, any size: read as the window reads it") << "file" << 50 << true << QString();
}

// A --from source that is no 616-byte header is refused, and no file is
// written; a FIFO's writer is not waited for.
void TestCli::fromRefusesWhatIsNoHeader() {
  QFETCH(QString, kind);
  QFETCH(int, size);
  QFETCH(bool, anySize);
  QFETCH(QString, error);

  const QByteArray target = header(twelve(kOddFields), 616, 8);
  writeBytes(path("target.hdr"), target);
  const QByteArray source = header(twelve("00 01 00 00 10 00 00 00 05 04 02 00"), size, 9);
  if (kind == "file") writeBytes(path("source.hdr"), source);
  if (kind == "folder") QVERIFY(folder().mkdir("source.hdr"));
  if (kind == "fifo") QCOMPARE(mkfifo(QFile::encodeName(path("source.hdr")).constData(), 0600), 0);

  const Run result =
      run(folder(), QStringList{"set", "--from", "source.hdr"} << (anySize ? QStringList{"--any-size"} : QStringList{})
                                                               << "target.hdr");

  if (!error.isEmpty()) {
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.startsWith("morvane-hdr: " + error), qPrintable(result.errors));
    QCOMPARE(readBytes(path("target.hdr")), target);
    return;
  }
  // The first 50 bytes hold the spells and buildings; the rest reads as 0.
  QCOMPARE(result.exitCode, 0);
  const QByteArray expected = afterSave(target, twelve("03 01 04 00 18 00 00 00 00 00 04 00"));
  QCOMPARE(readBytes(path("target.hdr")).toHex(' '), expected.toHex(' '));
}

// show --json of a folder of headers of any size, applied back, finds every
// file as it is and writes none, with or without --any-size.
void TestCli::roundTripOfAnySize() {
  QVERIFY(folder().mkdir("Levels"));
  const QStringList names{"Levels/empty.hdr", "Levels/short.hdr", "Levels/long.hdr", "Levels/plain.hdr"};
  const QList<int> sizes{0, 50, 700, 616};
  for (qsizetype i = 0; i < names.size(); ++i) {
    writeBytes(path(names[i]), header(twelve(kOddFields), sizes[i], 20 + static_cast<quint32>(i)));
    makeOld(path(names[i]));
  }
  const Run shown = run(folder(), {"show", "--json", "Levels"});
  QCOMPARE(shown.exitCode, 0);

  const Run applied = run(folder(), {"apply", "--json", "-"}, shown.out.toUtf8());

  QCOMPARE(applied.exitCode, 0);
  QCOMPARE(applied.errors, "4 files: 0 written, 4 unchanged, 0 skipped, 0 failed\n");
  QStringList outcomes;
  for (const QString& line : lines(applied.out)) outcomes << QJsonDocument::fromJson(line.toUtf8())["outcome"].toString();
  QCOMPARE(outcomes, QStringList(4, "unchanged"));
  for (const QString& name : names) QCOMPARE(modified(path(name)), qint64{1000000000} * 1000000000);
}

void TestCli::reportsOfManyFiles_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QStringList>("out");     // lines on stdout
  QTest::addColumn<QString>("summary");     // the last line on stderr, if any

  const QString written = R"j({"file":"a.hdr","outcome":"written","changes":[{"name":"Volcano","before":"off","after":"on"}]})j";
  const QString unchanged = R"j({"file":"b.hdr","outcome":"unchanged","changes":[]})j";
  const QString skipped =
      R"j({"file":"c.hdr","outcome":"skipped","changes":[],"error":"skipped: the size is 615 bytes, not 616 (--any-size changes it all the same)"})j";
  const QString failed =
      R"j({"file":"d.hdr","outcome":"failed","changes":[],"error":"Cannot Open File: No such file."})j";
  QTest::newRow("text") << QStringList{} << QStringList{"a.hdr: written", "  Volcano: off -> on", "b.hdr: unchanged"}
                        << "4 files: 1 written, 1 unchanged, 1 skipped, 1 failed";
  QTest::newRow("quiet: failures and skips alone") << QStringList{"-q"} << QStringList{} << "";
  QTest::newRow("json: one object a file") << QStringList{"--json"} << QStringList{written, unchanged, skipped, failed}
                                           << "4 files: 1 written, 1 unchanged, 1 skipped, 1 failed";
  QTest::newRow("json, dry run")
      << QStringList{"--json", "-n"}
      << QStringList{QString(written).replace("\"written\"", "\"would-write\""), unchanged, skipped, failed}
      << "4 files: 1 would be written, 1 unchanged, 1 skipped, 1 failed";
  QTest::newRow("json, quiet") << QStringList{"--json", "--quiet"} << QStringList{skipped, failed} << "";
}

// Four files, one of each outcome: a report a file, skips and failures on
// stderr, and the sum of them all.
void TestCli::reportsOfManyFiles() {
  QFETCH(QStringList, options);
  QFETCH(QStringList, out);
  QFETCH(QString, summary);

  writeBytes(path("a.hdr"), header(twelve(kPlainFields), 616, 30));
  writeBytes(path("b.hdr"), header(twelve("04 00 01 00 02 00 00 00 03 03 00 00"), 616, 31));
  writeBytes(path("c.hdr"), header(twelve(kPlainFields), 615, 32));

  const Run result = run(folder(), QStringList{"set", "--on", "Volcano"} << options << "a.hdr" << "b.hdr" << "c.hdr"
                                                                         << "d.hdr");

  QCOMPARE(result.exitCode, 1);
  QCOMPARE(lines(result.out), out);
  QStringList errors{"morvane-hdr: c.hdr: skipped: the size is 615 bytes, not 616 (--any-size changes it all the same)",
                     "morvane-hdr: d.hdr: Cannot Open File: No such file."};
  if (!summary.isEmpty()) errors << summary;
  QCOMPARE(lines(result.errors), errors);
}

// show --json of a folder of random headers, applied as it is, writes
// nothing; edited, it changes what was edited and nothing else.
void TestCli::applyRoundTrip() {
  QVERIFY(folder().mkpath("Levels/sub"));
  QList<QByteArray> names;
  for (int i = 0; i < 10; ++i) names << QString("Levels/level%1.hdr").arg(i, 2, 10, QChar('0')).toUtf8();
  names << "Levels/LEVEL10.HDR"
        << "Levels/sub/level11.hdr"
        << "Levels/line\nand \x1b[1mbold\x1b[0m.hdr"
        << "Levels/not UTF-8 \xff\xfe.hdr";
  // QTemporaryDir cannot remove a name that is not UTF-8.
  const auto removeNotUtf8 =
      qScopeGuard([&] { unlink((QFile::encodeName(dir_->path()) + "/" + names.last()).constData()); });
  QMap<QByteArray, QByteArray> bytes;
  for (int i = 0; i < names.size(); ++i) {
    const QByteArray file = QFile::encodeName(dir_->path()) + "/" + names[i];
    bytes[names[i]] = QByteArray::fromStdString(randomBytes(616, 100 + static_cast<quint32>(i)));
    writeRawNamed(file, bytes[names[i]]);
    makeOld(file);
  }
  const auto unchangedExcept = [&](const QList<QByteArray>& changed) {
    for (const QByteArray& name : names) {
      const QByteArray file = QFile::encodeName(dir_->path()) + "/" + name;
      if (changed.contains(name)) continue;
      QVERIFY2(readRawNamed(file) == bytes[name], name.constData());
      QVERIFY2(modified(file) == qint64{1000000000} * 1000000000, name.constData());
    }
  };

  const Run shown = run(folder(), {"show", "--json", "-r", "Levels"});
  QCOMPARE(shown.exitCode, 0);
  writeBytes(path("levels.json"), shown.out.toUtf8());
  QJsonArray objects = jsonArray(shown);
  QCOMPARE(objects.size(), names.size());

  const Run applied = run(folder(), {"apply", "levels.json"});
  QCOMPARE(applied.exitCode, 0);
  QCOMPARE(applied.errors, QString("%1 files: 0 written, %1 unchanged, 0 skipped, 0 failed\n").arg(names.size()));
  QCOMPARE(lines(applied.out).size(), names.size());
  for (const QString& line : lines(applied.out)) QVERIFY2(line.endsWith(": unchanged"), qPrintable(line));
  unchangedExcept({});

  // Edited: no spell in the file whose name is not UTF-8 (named by its
  // bytes), another map texture in level03.hdr; the rest as it was, fed
  // through standard input.
  QJsonObject notUtf8;
  QJsonObject level03;
  for (QJsonValueRef object : objects) {
    QJsonObject edited = object.toObject();
    if (edited.contains("fileBytes")) edited["spells"] = QJsonArray{};
    if (edited["file"] == "Levels/level03.hdr") edited["mapTexture"] = edited["mapTexture"] == "Z" ? "0" : "Z";
    if (edited.contains("fileBytes")) notUtf8 = edited;
    if (edited["file"] == "Levels/level03.hdr") level03 = edited;
    object = edited;
  }
  QCOMPARE(QByteArray::fromBase64(notUtf8["fileBytes"].toString().toLatin1()), names.last());
  const Run edited = run(folder(), {"apply", "--only-named", "-"}, QJsonDocument(objects).toJson());
  QCOMPARE(edited.exitCode, 0);
  QCOMPARE(edited.errors,
           QString("%1 files: 2 written, %2 unchanged, 0 skipped, 0 failed\n").arg(names.size()).arg(names.size() - 2));

  unchangedExcept({names.last(), "Levels/level03.hdr"});
  QByteArray notUtf8Expected = bytes[names.last()];
  const quint32 spells = qFromLittleEndian<quint32>(notUtf8Expected.constData()) & ~ownedBits(mhe::Field::Spells);
  qToLittleEndian(spells, notUtf8Expected.data());
  QCOMPARE(readRawNamed(QFile::encodeName(dir_->path()) + "/" + names.last()).toHex(' '), notUtf8Expected.toHex(' '));
  QByteArray level03Expected = bytes["Levels/level03.hdr"];
  level03Expected[96] = static_cast<char>(level03["mapTexture"] == "Z" ? 35 : 0);
  QCOMPARE(readBytes(path("Levels/level03.hdr")).toHex(' '), level03Expected.toHex(' '));
}

void TestCli::applyRefusesAnInvalidDocument_data() {
  QTest::addColumn<QByteArray>("second");  // follows an object that would change a.hdr
  QTest::addColumn<QStringList>("errors");

  const auto row = [](const char* name, const QByteArray& second, const QStringList& errors) {
    QTest::newRow(name) << second << errors;
  };
  row("not JSON", R"({"file": "b.hdr",)", {"doc.json: object 2 (b.hdr): not JSON: parse error at line 2, column 18: "});
  row("not an object", "7", {"doc.json: object 2: expected an object, found a number"});
  row("unknown key", R"({"file": "b.hdr", "spels": []})", {"doc.json: object 2 (b.hdr): unknown key \"spels\""});
  row("unknown name", R"({"file": "b.hdr", "spells": ["Blast", "Meteor"]})",
      {"doc.json: object 2 (b.hdr): \"spells\": no spell is named 'Meteor'"});
  row("name of another group", R"({"file": "b.hdr", "spells": ["Hut"]})",
      {"doc.json: object 2 (b.hdr): \"spells\": 'Hut' is a building, not a spell"});
  row("a name for many", R"({"file": "b.hdr", "buildings": ["b"]})",
      {"doc.json: object 2 (b.hdr): \"buildings\": 'b' could name any of Boat House, Ballon Hut"});
  row("not an array", R"({"file": "b.hdr", "switches": "Fog of War"})",
      {"doc.json: object 2 (b.hdr): \"switches\": expected an array of names, found a string"});
  row("not a name", R"({"file": "b.hdr", "switches": [true]})",
      {"doc.json: object 2 (b.hdr): \"switches\": item 1 is a boolean, not a name"});
  row("a number for a label", R"({"file": "b.hdr", "objectBank": 3, "mapTexture": "!"})",
      {"doc.json: object 2 (b.hdr): \"objectBank\": expected a label, found a number",
       "doc.json: object 2 (b.hdr): \"mapTexture\": '!' is no map texture; the map textures are: 0 1 2 3 4 5 6 7 8 9 "
       "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"});
  row("no file", R"({"spells": []})", {"doc.json: object 2: no \"file\" names the file"});
  row("a file that is no string", R"({"file": null})", {"doc.json: object 2: \"file\": expected a string, found null"});
  row("a NUL in a name", R"({"file": "b.hdr\u0000.txt"})",
      {"doc.json: object 2 (b.hdr\\x00.txt): \"file\": the name holds a NUL character"});
  row("bytes not base64", R"({"fileBytes": "Yi5oZHI"})", {"doc.json: object 2: \"fileBytes\": not base64"});
  row("bytes of another name", R"({"file": "b.hdr", "fileBytes": "Yy5oZHI="})",
      {"doc.json: object 2 (b.hdr): \"file\" and \"fileBytes\" name different files"});
  row("the whole not an array", "", {"doc.json: expected an array of objects, found an object"});
}

// Nothing is read or written when any part of the document is wrong.
void TestCli::applyRefusesAnInvalidDocument() {
  QFETCH(QByteArray, second);
  QFETCH(QStringList, errors);

  const QByteArray a = header(twelve(kPlainFields), 616, 7);
  writeBytes(path("a.hdr"), a);
  makeOld(path("a.hdr"));
  const QByteArray first = R"({"file": "a.hdr", "switches": ["God Mode"]})";
  writeBytes(path("doc.json"), second.isEmpty() ? first : "[" + first + ",\n" + second + "]");

  const Run result = run(folder(), {"apply", "doc.json"});

  QCOMPARE(result.exitCode, 2);
  QCOMPARE(result.out, QString());
  QStringList expected;
  for (const QString& error : errors) expected << "morvane-hdr: " + error;
  expected << "morvane-hdr: doc.json: nothing was applied";
  const QStringList printed = lines(result.errors);
  QCOMPARE(printed.size(), expected.size());
  for (qsizetype i = 0; i < expected.size(); ++i) QVERIFY2(printed[i].startsWith(expected[i]), qPrintable(printed[i]));
  QCOMPARE(readBytes(path("a.hdr")), a);
  QCOMPARE(modified(path("a.hdr")), qint64{1000000000} * 1000000000);

  const Run missing = run(folder(), {"apply", "missing.json"});
  QCOMPARE(missing.exitCode, 2);
  QCOMPARE(missing.errors, "morvane-hdr: missing.json: cannot be read: No such file.\n");
}

void TestCli::applyRefusesAHostileDocument_data() {
  QTest::addColumn<QByteArray>("document");  // each would change a.hdr
  QTest::addColumn<QStringList>("errors");   // each after "doc.json: "

  const QByteArray changesA = R"({"file": "a.hdr", "switches": ["God Mode"])";
  const auto row = [&](const char* name, const QByteArray& document, const QStringList& errors) {
    QTest::newRow(name) << document << errors;
  };
  row("a number out of range", "[" + changesA + R"(, "mapTexture": 1e999}])",
      {"object 1 (a.hdr): \"mapTexture\": the number 1e999 is out of range"});
  row("a number out of range where nothing is read", "[" + changesA + R"(, "fields": {"spells": -1e400}}])",
      {"object 1 (a.hdr): \"fields\": the number -1e400 is out of range"});
  row("a key twice", "[" + changesA + R"(, "switches": []}])",
      {"object 1 (a.hdr): \"switches\": the key is given twice"});
  row("a NUL after the document", "[" + changesA + "}]" + '\0' + "[]", {"not JSON: a NUL byte at byte offset 45"});
  row("a NUL in a name", QByteArray(R"([{"file": "a.hdr", "switches": ["God)") + '\0' + R"( Mode"]}])",
      {"object 1 (a.hdr): \"switches\": not JSON: a NUL byte at byte offset 36"});
  row("a byte after the document", "[" + changesA + "}] x",
      {"not JSON: parse error at line 1, column 47: syntax error while parsing value - invalid literal"});
  row("a second document", "[" + changesA + "}]\n[]", {"not JSON: parse error at line 2, column 1: "});
  row("nested deeper than show writes", "[" + changesA + R"(, "fields": {"a": {"b": {}}}}])",
      {"object 1 (a.hdr): \"fields\": nested deeper than 4 levels"});
  row("nested in a list", R"([{"file": "a.hdr", "switches": [["God Mode", [[]]]]}])",
      {"object 1 (a.hdr): \"switches\": item 1 is an array, not a name",
       "object 1 (a.hdr): \"switches\": nested deeper than 4 levels"});
  row("line ends without end", "[" + QByteArray(70000, '\n') + "]",
      {"not JSON: more than 65536 line ends and tabs without a string or number between them, at byte offset 65537"});
  row("larger than 16 MiB", "[" + changesA + "}" + QByteArray(16 << 20, ' ') + "]",
      {"larger than 16 MiB, the most a document may hold"});
  QByteArray unknownKeys = R"([{"file": "a.hdr")";
  QStringList unknownKeyErrors;
  for (int i = 1; i <= 100; ++i) {
    unknownKeys += QString(R"(, "key%1": 0)").arg(i).toUtf8();
    unknownKeyErrors << QString("object 1 (a.hdr): unknown key \"key%1\"").arg(i);
  }
  // The 101st is a label that is no map texture's.
  row("more than 100 faults", unknownKeys + R"(, "mapTexture": "!"}])",
      unknownKeyErrors << "object 1 (a.hdr): more faults follow; the reading stopped after 100");
}

// A document that no editor or script writes for apply is refused whole,
// with where the fault is, and nothing is written.
void TestCli::applyRefusesAHostileDocument() {
  QFETCH(QByteArray, document);
  QFETCH(QStringList, errors);
  const QByteArray a = header(twelve(kPlainFields), 616, 7);
  writeBytes(path("a.hdr"), a);
  makeOld(path("a.hdr"));
  writeBytes(path("doc.json"), document);

  const Run result = run(folder(), {"apply", "doc.json"});

  QCOMPARE(result.exitCode, 2);
  QCOMPARE(result.out, QString());
  const QStringList printed = lines(result.errors);
  QCOMPARE(printed.size(), errors.size() + 1);
  for (qsizetype i = 0; i < errors.size(); ++i)
    QVERIFY2(printed[i].startsWith("morvane-hdr: doc.json: " + errors[i]), qPrintable(printed[i]));
  QCOMPARE(printed.last(), "morvane-hdr: doc.json: nothing was applied");
  QCOMPARE(readBytes(path("a.hdr")), a);
  QCOMPARE(modified(path("a.hdr")), qint64{1000000000} * 1000000000);
}

void TestCli::applyReadsEndlessInputBoundedly_data() {
  QTest::addColumn<QString>("command");  // for sh, %1 the program
  QTest::addColumn<QStringList>("errors");

  QTest::newRow("zeros") << "%1 apply /dev/zero" << QStringList{"/dev/zero: not JSON: a NUL byte at byte offset 0"};
  QTest::newRow("opening brackets") << "yes '[' | %1 apply -"
                                    << QStringList{"standard input: object 1: expected an object, found an array",
                                                   "standard input: object 1: nested deeper than 4 levels"};
  QTest::newRow("blanks") << "yes '' | tr '\\n' ' ' | %1 apply -"
                          << QStringList{"standard input: larger than 16 MiB, the most a document may hold"};
  QTest::newRow("objects") << R"((echo '['; yes '{"file": "a.hdr"},') | %1 apply -)"
                           << QStringList{"standard input: larger than 16 MiB, the most a document may hold"};
}

// Input without end is read up to its first fault, or to the most a
// document may hold.
void TestCli::applyReadsEndlessInputBoundedly() {
  QFETCH(QString, command);
  QFETCH(QStringList, errors);

  const Run result =
      run(folder(), {"-c", command.arg(MORVANE_HDR)}, {}, QProcessEnvironment::systemEnvironment(), "sh");

  QCOMPARE(result.exitCode, 2);
  QStringList expected;
  for (const QString& error : errors) expected << "morvane-hdr: " + error;
  expected << "morvane-hdr: " + errors.first().section(':', 0, 0) + ": nothing was applied";
  QCOMPARE(lines(result.errors), expected);
}

// Every tick with its group, control name and caption, every label.
void TestCli::names() {
  const Run plain = run(folder(), {"names"});
  const Run json = run(folder(), {"names", "--json"});
  QCOMPARE(plain.exitCode, 0);
  QCOMPARE(json.exitCode, 0);

  const QJsonObject names = QJsonDocument::fromJson(json.out.toUtf8()).object();
  const QJsonArray ticks = names["ticks"].toArray();
  QCOMPARE(ticks.size(), qsizetype{mhe::kTickCount});
  QStringList printedTicks;
  for (std::size_t i = 0; i < mhe::kTickCount; ++i) {
    const QString group = i < mhe::kSpellGroup.ticks.size()                                      ? "spells"
                          : i < mhe::kSpellGroup.ticks.size() + mhe::kBuildingGroup.ticks.size() ? "buildings"
                                                                                                 : "switches";
    QCOMPARE(ticks[static_cast<qsizetype>(i)].toObject(),
             (QJsonObject{{"group", group}, {"control", mhe::kTicks[i].control}, {"caption", mhe::kTicks[i].caption}}));
    printedTicks << QString("  %1 %2").arg(mhe::kTicks[i].control, -26).arg(mhe::kTicks[i].caption);
  }
  QCOMPARE(names["mapTextures"].toArray().size(), 36);
  QCOMPARE(names["mapTextures"][10], "A");
  QCOMPARE(names["objectBanks"], (QJsonArray{"1", "2", "3", "4", "5"}));

  const QStringList printed = lines(plain.out);
  for (const QString& line : printedTicks) QVERIFY2(printed.contains(line), qPrintable(line));
  QCOMPARE(printed.indexOf("buildings:"), printed.indexOf(printedTicks[mhe::kSpellGroup.ticks.size()]) - 1);
  QVERIFY(printed.contains("map textures: 0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"));
  QVERIFY(printed.contains("object banks: 1 2 3 4 5"));
}

void TestCli::fileNamesAreEscaped_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("shown");

  QTest::newRow("controls") << QByteArray("new\nline, \x1b[31mred\x1b[0m, \u009b2J.hdr")
                            << "new\\nline, \\x1B[31mred\\x1B[0m, \\xC2\\x9B2J.hdr";
  // Else the name would print as the escape of another.
  QTest::newRow("a backslash") << QByteArray("back\\x41.hdr") << "back\\\\x41.hdr";
  // Else the rest of the line would print right to left: "level.rdh".
  QTest::newRow("a right-to-left override") << QByteArray("level\u202Erdh.hdr") << "level\\xE2\\x80\\xAErdh.hdr";
  QTest::newRow("marks, embeddings and isolates") << QByteArray("a\u200Eb\u200Fc\u202Ad\u202Ce\u2066f\u2069\u061C.hdr")
                                                  << "a\\xE2\\x80\\x8Eb\\xE2\\x80\\x8Fc\\xE2\\x80\\xAAd\\xE2\\x80\\xACe"
                                                     "\\xE2\\x81\\xA6f\\xE2\\x81\\xA9\\xD8\\x9C.hdr";
  QTest::newRow("letters of any script") << QByteArray("επίπεδο ١.hdr") << "επίπεδο ١.hdr";
}

// A name with control characters is one line that cannot steer the
// terminal, in every line that names it, and no two names print alike; JSON
// holds it exactly.
void TestCli::fileNamesAreEscaped() {
  QFETCH(QByteArray, name);
  QFETCH(QString, shown);
  const QString named = QString::fromUtf8(name);
  writeBytes(path(named), header(twelve(kPlainFields), 616));

  const Run plain = run(folder(), {"show", named, "tab\there.hdr"});
  const Run set = run(folder(), {"set", "--dry-run", "--on", "Volcano", named});
  const Run json = run(folder(), {"show", "--json", named});
  const Run table = run(folder(), {"show", "--table", named});

  QCOMPARE(lines(plain.out).first(), shown);
  QCOMPARE(plain.errors, "morvane-hdr: tab\\there.hdr: Cannot Open File: No such file.\n");
  QCOMPARE(lines(set.out).first(), shown + ": not written (dry run)");
  QCOMPARE(fileNames(jsonArray(json)), QStringList{named});
  QVERIFY2(lines(table.out).last().startsWith(shown + "  "), qPrintable(table.out));
}

namespace {

// The fields of each CSV record (RFC 4180), and whether every record ends in
// CR LF.
QList<QStringList> csvRecords(const QString& text, bool& crlf) {
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  crlf = text.endsWith("\r\n");
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += c;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      record << std::exchange(field, {});
    } else if (!quoted && c == '\n') {
      crlf &= field.endsWith('\r');
      field.chop(field.endsWith('\r') ? 1 : 0);
      records << (std::exchange(record, {}) << std::exchange(field, {}));
    } else {
      field += c;
    }
  }
  return records;
}

// The cells of each table line, cut where the header's columns begin.
QList<QStringList> tableRows(const QString& text) {
  const QStringList all = lines(text);
  QList<qsizetype> starts{0};
  for (qsizetype i = 1; i < all.first().size(); ++i)
    if (all.first()[i - 1] == ' ' && all.first()[i] != ' ' && all.first().mid(i - 2, 2) == "  ") starts << i;
  QList<QStringList> rows;
  for (const QString& line : all) {
    QStringList cells;
    for (qsizetype i = 0; i < starts.size(); ++i) {
      const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : line.size();
      // Every cell but the last is followed by two blanks at least.
      if (i + 1 < starts.size() && line.mid(end - 2, 2) != "  ") qWarning() << "not aligned:" << line;
      cells << line.mid(starts[i], end - starts[i]).trimmed();
    }
    if (line.endsWith(' ')) qWarning() << "a blank at the end:" << line;
    rows << cells;
  }
  return rows;
}

}  // namespace

// show --table and --csv give each file's name, size, ticks and picks as
// show --json does, one line or record a file under a header; a file that
// cannot be read is the line on stderr alone.
void TestCli::surveys() {
  writeBytes(path("a.hdr"), header(twelve("04 01 00 00 02 00 00 00 23 06 01 00"), 616, 1));
  writeBytes(path("b \"quoted\", and long name.hdr"), header(twelve(kOddFields), 616, 2));
  writeBytes(path("c.hdr"), header(twelve("00 00 00 00 00 00 00 00 00 00 00 00"), 97, 3));
  const QStringList files{"a.hdr", "b \"quoted\", and long name.hdr", "missing.hdr", "c.hdr"};

  const Run json = run(folder(), QStringList{"show", "--json"} + files);
  const Run table = run(folder(), QStringList{"show", "--table"} + files);
  const Run csv = run(folder(), QStringList{"show", "--csv"} + files);

  const QList<QStringList> header{{"file", "size", "spells", "buildings", "switches", "map texture", "object bank"}};
  QList<QStringList> expected = header;
  for (const QJsonValue& value : jsonArray(json)) {
    const QJsonObject object = value.toObject();
    if (object.contains("error")) continue;
    QStringList row{object["file"].toString(), QString::number(object["size"].toInt())};
    for (const char* group : {"spells", "buildings", "switches"}) {
      QStringList captions;
      for (const QJsonValue& caption : object[group].toArray()) captions << caption.toString();
      row << (captions.isEmpty() ? "none" : captions.join(", "));
    }
    row << object["mapTexture"].toString() << object["objectBank"].toString();
    expected << row;
  }
  QCOMPARE(expected.size(), 4);
  QCOMPARE(expected[3], (QStringList{"c.hdr", "97", "none", "none", "none", "0", "1"}));

  bool crlf = false;
  QCOMPARE(tableRows(table.out), expected);
  QCOMPARE(csvRecords(csv.out, crlf), expected);
  QVERIFY(crlf);
  for (const Run& result : {table, csv}) {
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.errors, "morvane-hdr: missing.hdr: Cannot Open File: No such file.\n");
  }
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
