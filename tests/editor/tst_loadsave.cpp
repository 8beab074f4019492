// Loading and saving real header files, with the editor's state in plain
// variables.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include <QTemporaryDir>
#include <QTest>

#include "editor/FileCommands.h"
#include "tests/support/HeaderFiles.h"
#include "tests/support/LockHolder.h"
#include "support/PlainEditorState.h"

using mhe::IDNO;
using mhe::IDYES;
using mhe::kTickCount;
using mhe::LevelHeader;
using mhe::LevelSettings;
using mhe::loadHeader;
using mhe::saveHeader;

namespace {

const char* const kName = "level.hdr";
const char* const kCannotOpen = "Cannot Open File \"level.hdr\" !";
const char* const kSizeWarning = "Warning: File Size Mismatch!\rDo you want continue?";
const char* const kSaved = "Saved!";

enum class Operation { Load, Save };

// What the window showed before: some earlier file's values.
LevelSettings earlierView() {
  LevelSettings view;
  view.ticks.fill(true);
  view.mapTexture = 7;
  view.objectBank = 2;
  return view;
}

// Ticks and selections that write a distinct value into every field.
LevelSettings editedView() {
  LevelSettings view;
  for (std::size_t i = 0; i < kTickCount; i += 2) view.ticks[i] = true;
  view.mapTexture = 35;
  view.objectBank = 4;
  return view;
}

// editedView() as the twelve bytes 0-7 and 96-99 of the file.
QByteArray editedViewBytes() {
  return QByteArray::fromHex(
      "54 55 09 00"
      "50 81 00 00"
      "23 06 02 00");
}

// A header whose known bytes carry values a load makes visible: map texture
// "Z", object bank "5" and both misc switches.
QByteArray headerFixture(qsizetype size) {
  QByteArray bytes = randomBytes(std::max<qsizetype>(size, 100), 616);
  bytes[96] = 35;
  bytes[97] = 6;
  bytes[98] = 0x03;
  bytes[99] = 0x00;
  return bytes.left(size);
}

// The five fields as read from bytes, a byte beyond the end counting as 0.
LevelHeader fieldsOf(const QByteArray& bytes) {
  const auto byteAt = [&](qsizetype i) { return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0u; };
  const auto word = [&](qsizetype at) {
    return byteAt(at) | byteAt(at + 1) << 8 | byteAt(at + 2) << 16 | static_cast<std::uint32_t>(byteAt(at + 3)) << 24;
  };
  LevelHeader header;
  header.spells = word(0);
  header.buildings = word(4);
  header.mapTexture = static_cast<std::uint8_t>(byteAt(96));
  header.objectBank = static_cast<std::uint8_t>(byteAt(97));
  header.miscFlags = static_cast<std::uint16_t>(byteAt(98) | byteAt(99) << 8);
  return header;
}

QStringList texts(const PlainEditorState& state) {
  QStringList list;
  for (const std::string& text : state.messageTexts()) list << QString::fromStdString(text);
  return list;
}

void run(Operation operation, PlainEditorState& state) {
  if (operation == Operation::Load)
    loadHeader(state);
  else
    saveHeader(state);
}

// Runs operation in a child process as the user "nobody" (when started as
// root) and returns the messages it showed and the current file afterwards,
// one per line with the file last.
QStringList runAsNobody(Operation operation, const QString& path) {
  int out[2];
  if (pipe(out) != 0) qFatal("pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    PlainEditorState state(path.toStdString(), kName);
    state.view = editedView();
    run(operation, state);
    std::string report;
    for (const std::string& text : state.messageTexts()) report += text + "\n";
    report += "current: " + state.file;
    if (write(out[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(3);
    _exit(0);
  }
  close(out[1]);
  QByteArray report;
  char buffer[512];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"child failed"};
  return QString::fromLocal8Bit(report).split('\n');
}

}  // namespace

Q_DECLARE_METATYPE(Operation)

class TestLoadSave : public QObject {
  Q_OBJECT

 private slots:
  void init() { dir_.emplace(); }
  void loadChecksTheSize_data();
  void loadChecksTheSize();
  void loadFiresChangeEventsEvenWhenNothingChanges();
  void saveWritesOnlyTheTwelveBytes_data();
  void saveWritesOnlyTheTwelveBytes();
  void loadThenSaveWritesTheFieldsNormalised();
  void saveWithNoFileDoesNothing();
  void pathsThatAreNoHeaderFile_data();
  void pathsThatAreNoHeaderFile();
  void fileLockedByAnotherProgram_data();
  void fileLockedByAnotherProgram();
  void fileWithoutPermission_data();
  void fileWithoutPermission();
  void changesBetweenLoadAndSave_data();
  void changesBetweenLoadAndSave();
  void failuresSayWhy_data();
  void failuresSayWhy();

 private:
  std::optional<QTemporaryDir> dir_;  // a fresh one for every test
  QString path() const { return dir_->filePath(kName); }
};

void TestLoadSave::loadChecksTheSize_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("loads");

  QTest::newRow("616 bytes, no question") << 616 << IDNO << true;
  for (int size : {615, 617, 0, 97, 99}) {
    QTest::addRow("%d bytes, Yes", size) << size << IDYES << true;
    QTest::addRow("%d bytes, No", size) << size << IDNO << false;
  }
}

void TestLoadSave::loadChecksTheSize() {
  QFETCH(int, size);
  QFETCH(int, answer);
  QFETCH(bool, loads);

  const QByteArray bytes = headerFixture(size);
  writeBytes(path(), bytes);
  PlainEditorState state(path().toStdString(), kName);
  state.view = earlierView();
  state.questionAnswer = answer;

  loadHeader(state);

  if (size == 616) {
    QVERIFY(state.messages.empty());
  } else {
    QCOMPARE(texts(state), QStringList{kSizeWarning});
    QCOMPARE(state.messages[0].style, 0x134u);
  }
  if (loads) {
    const LevelSettings expected = decodeHeader(fieldsOf(bytes));
    QVERIFY(state.view == expected);
    QCOMPARE(state.file, path().toStdString());
    QCOMPARE(state.shownName, std::string(kName));
    QCOMPARE(state.events, (std::vector<std::string>{"cbMapTextureChange " + std::to_string(expected.mapTexture),
                                                     "cbObjectBankChange " + std::to_string(expected.objectBank)}));
  } else {
    QVERIFY(state.view == earlierView());
    QVERIFY(state.file.empty());
    QVERIFY(state.shownName.empty());
    QVERIFY(state.events.empty());
  }
}

// A reset loads the same file again: both previews are redrawn although
// neither selection changes.
void TestLoadSave::loadFiresChangeEventsEvenWhenNothingChanges() {
  writeBytes(path(), headerFixture(616));
  PlainEditorState state(path().toStdString(), kName);
  loadHeader(state);
  state.events.clear();

  loadHeader(state);

  QCOMPARE(state.events, (std::vector<std::string>{"cbMapTextureChange 35", "cbObjectBankChange 4"}));
}

void TestLoadSave::saveWritesOnlyTheTwelveBytes_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("sizeAfter");

  QTest::newRow("616 bytes") << 616 << 616;
  QTest::newRow("700 bytes") << 700 << 700;
  QTest::newRow("50 bytes grow to 100") << 50 << 100;
  QTest::newRow("empty grows to 100") << 0 << 100;
}

void TestLoadSave::saveWritesOnlyTheTwelveBytes() {
  QFETCH(int, size);
  QFETCH(int, sizeAfter);

  const QByteArray before = randomBytes(size, static_cast<quint32>(size));
  writeBytes(path(), before);
  PlainEditorState state(path().toStdString(), kName);
  state.view = editedView();

  saveHeader(state);

  QCOMPARE(texts(state), QStringList{kSaved});
  QCOMPARE(state.messages[0].style, 0x40u);
  const QByteArray after = readBytes(path());
  QCOMPARE(after.size(), sizeAfter);
  QCOMPARE(after.toHex(' '), afterSave(before, editedViewBytes()).toHex(' '));
  QCOMPARE(state.file, path().toStdString());
}

// Bits without a check box are dropped, the second bits of the boat house and
// the ballon hut move to the first, a map texture above 35 becomes 1.
void TestLoadSave::loadThenSaveWritesTheFieldsNormalised() {
  const QByteArray allOnes(616, '\xFF');
  writeBytes(path(), allOnes);
  PlainEditorState state(path().toStdString(), kName);

  loadHeader(state);
  saveHeader(state);

  QCOMPARE(texts(state), QStringList{kSaved});
  QCOMPARE(readBytes(path()).toHex(' '), afterSave(allOnes, QByteArray::fromHex("FC FF 0B 00"
                                                                                "F2 A1 00 00"
                                                                                "01 00 03 00"))
                                             .toHex(' '));
}

void TestLoadSave::saveWithNoFileDoesNothing() {
  PlainEditorState state;
  state.view = editedView();

  saveHeader(state);

  QVERIFY(state.messages.empty());
}

void TestLoadSave::pathsThatAreNoHeaderFile_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<Operation>("operation");

  for (const char* kind : {"missing", "folder", "fifo", "device"}) {
    QTest::addRow("load %s", kind) << QString(kind) << Operation::Load;
    QTest::addRow("save %s", kind) << QString(kind) << Operation::Save;
  }
}

// None of these opens, and none blocks: a FIFO without a writer would hang a
// plain open for reading.
void TestLoadSave::pathsThatAreNoHeaderFile() {
  QFETCH(QString, kind);
  QFETCH(Operation, operation);

  QString target = dir_->filePath(kind);
  if (kind == "folder") QVERIFY(QDir().mkpath(target));
  if (kind == "fifo") QCOMPARE(mkfifo(target.toLocal8Bit().constData(), 0666), 0);
  if (kind == "device") target = "/dev/null";
  PlainEditorState state(target.toStdString(), kName);
  state.view = earlierView();

  run(operation, state);

  QCOMPARE(texts(state), QStringList{kCannotOpen});
  QCOMPARE(state.messages[0].style, 0x10u);
  QVERIFY(state.view == earlierView());
  QVERIFY(state.events.empty());
  QCOMPARE(state.file.empty(), operation == Operation::Load);
  QCOMPARE(state.shownName.empty(), operation == Operation::Load);

  // After a refused load no file is open, so Save does nothing.
  if (operation == Operation::Load) {
    saveHeader(state);
    QCOMPARE(state.messages.size(), 1u);
  }
}

void TestLoadSave::fileLockedByAnotherProgram_data() {
  QTest::addColumn<short>("lockType");
  QTest::addColumn<Operation>("operation");
  QTest::addColumn<bool>("opens");

  QTest::newRow("load beside a reader") << short{F_RDLCK} << Operation::Load << true;
  QTest::newRow("load beside a writer") << short{F_WRLCK} << Operation::Load << false;
  QTest::newRow("save beside a reader") << short{F_RDLCK} << Operation::Save << false;
  QTest::newRow("save beside a writer") << short{F_WRLCK} << Operation::Save << false;
}

void TestLoadSave::fileLockedByAnotherProgram() {
  QFETCH(short, lockType);
  QFETCH(Operation, operation);
  QFETCH(bool, opens);

  const QByteArray before = headerFixture(616);
  writeBytes(path(), before);
  PlainEditorState state(path().toStdString(), kName);
  state.view = earlierView();
  {
    LockHolder other(path(), lockType);
    QVERIFY(other.locked());
    run(operation, state);
  }

  if (opens) {
    QVERIFY(state.messages.empty());
    QVERIFY(state.view == decodeHeader(fieldsOf(before)));
  } else {
    QCOMPARE(texts(state), QStringList{kCannotOpen});
    QVERIFY(state.view == earlierView());
    QCOMPARE(readBytes(path()), before);
  }
}

void TestLoadSave::fileWithoutPermission_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<Operation>("operation");
  QTest::addColumn<QStringList>("report");

  QTest::newRow("save a read-only file") << 0444 << Operation::Save << QStringList{kCannotOpen, "current: <path>"};
  QTest::newRow("load an unreadable file") << 0200 << Operation::Load << QStringList{kCannotOpen, "current: "};
  // The same user does reach files it may use: the refusals above are for
  // the file's mode and nothing else.
  QTest::newRow("save a writable file") << 0666 << Operation::Save << QStringList{kSaved, "current: <path>"};
  QTest::newRow("load a readable file") << 0444 << Operation::Load << QStringList{"current: <path>"};
}

// CI runs as root, whom no mode stops; the operation runs as "nobody".
void TestLoadSave::fileWithoutPermission() {
  QFETCH(int, mode);
  QFETCH(Operation, operation);
  QFETCH(QStringList, report);

  QTemporaryDir reachable("/tmp/tst_headerio-XXXXXX");
  QVERIFY(reachable.isValid());
  QCOMPARE(chmod(reachable.path().toLocal8Bit().constData(), 0755), 0);
  const QString file = reachable.filePath(kName);
  const QByteArray before = headerFixture(616);
  writeBytes(file, before);
  QCOMPARE(chmod(file.toLocal8Bit().constData(), static_cast<mode_t>(mode)), 0);

  QCOMPARE(runAsNobody(operation, file), report.replaceInStrings("<path>", file));
  if (report.first() != kSaved) QCOMPARE(readBytes(file), before);
}

QTEST_APPLESS_MAIN(TestLoadSave)
#include "tst_loadsave.moc"

// What may happen to the path between a load and a Save. A Save writes only
// into the file that was loaded, and only while it is no shorter than it
// was; otherwise nothing is written anywhere and "Saved!" never shows.
void TestLoadSave::changesBetweenLoadAndSave_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("saves");
  QTest::addColumn<QString>("reason");

  const QString changed = mhe::kChangedReason;
  QTest::newRow("appended to") << "append" << true << "";
  QTest::newRow("truncated") << "truncate" << false << changed;
  QTest::newRow("another file renamed over it") << "rename" << false << changed;
  QTest::newRow("link re-pointed") << "repoint" << false << changed;
  QTest::newRow("replaced by a FIFO") << "fifo" << false << "It is not a regular file.";
  QTest::newRow("replaced by a folder") << "folder" << false << "It is a folder, not a file.";
  QTest::newRow("deleted") << "delete" << false << "No such file.";
}

void TestLoadSave::changesBetweenLoadAndSave() {
  QFETCH(QString, change);
  QFETCH(bool, saves);
  QFETCH(QString, reason);

  // The path is a link to the level, as a user's Levels folder may hold; a
  // second file and a text file stand beside it.
  const QString level = dir_->filePath("real.hdr");
  const QString other = dir_->filePath("other.hdr");
  const QString text = dir_->filePath("notes.txt");
  const QByteArray levelBytes = randomBytes(616, 1);
  const QByteArray otherBytes = randomBytes(616, 2);
  const QByteArray textBytes = "thirty bytes of someone's text";
  writeBytes(level, levelBytes);
  writeBytes(other, otherBytes);
  writeBytes(text, textBytes);
  QVERIFY(QFile::link(level, path()));

  PlainEditorState state(path().toStdString(), kName);
  state.questionAnswer = IDYES;
  loadHeader(state);
  QCOMPARE(texts(state), QStringList{});
  state.view = editedView();

  QByteArray levelAfterChange = levelBytes;
  const QByteArray pathBytes = path().toLocal8Bit();
  if (change == "append") {
    levelAfterChange += "more";
    writeBytes(level, levelAfterChange);
  } else if (change == "truncate") {
    levelAfterChange.truncate(10);
    writeBytes(level, levelAfterChange);
  } else if (change == "rename") {
    QVERIFY(QFile::remove(path()));
    QCOMPARE(::rename(other.toLocal8Bit().constData(), pathBytes.constData()), 0);
  } else if (change == "repoint") {
    QVERIFY(QFile::remove(path()));
    QVERIFY(QFile::link(text, path()));
  } else {
    QVERIFY(QFile::remove(path()));
    if (change == "fifo") QCOMPARE(mkfifo(pathBytes.constData(), 0666), 0);
    if (change == "folder") QVERIFY(QDir().mkdir(path()));
  }

  saveHeader(state);

  QCOMPARE(state.messages.size(), 1u);
  QCOMPARE(QString::fromStdString(state.messages[0].detail), reason);
  QCOMPARE(readBytes(text), textBytes);
  if (saves) {
    QCOMPARE(texts(state), QStringList{kSaved});
    QCOMPARE(readBytes(level).toHex(' '), afterSave(levelAfterChange, editedViewBytes()).toHex(' '));
    return;
  }
  QVERIFY(state.messages[0].text != kSaved);
  QCOMPARE(readBytes(level), levelAfterChange);
  if (change == "rename") QCOMPARE(readBytes(path()), otherBytes);
  QCOMPARE(state.file, path().toStdString());  // the file stays current
}

// Beneath the main text, one plain sentence says why the system refused.
// Failing reads and writes (a full disk, an input/output error) are made by
// the fault-injection tests.
void TestLoadSave::failuresSayWhy_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<Operation>("operation");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("reason");

  QTest::newRow("load, missing") << "missing" << Operation::Load << kCannotOpen << "No such file.";
  QTest::newRow("load, folder") << "folder" << Operation::Load << kCannotOpen << "It is a folder, not a file.";
  QTest::newRow("save, folder") << "folder" << Operation::Save << kCannotOpen << "It is a folder, not a file.";
  QTest::newRow("load, FIFO") << "fifo" << Operation::Load << kCannotOpen << "It is not a regular file.";
  QTest::newRow("load, locked") << "locked" << Operation::Load << kCannotOpen
                                << "The file is locked by another program.";
  QTest::newRow("save, locked") << "locked" << Operation::Save << kCannotOpen
                                << "The file is locked by another program.";
}

void TestLoadSave::failuresSayWhy() {
  QFETCH(QString, kind);
  QFETCH(Operation, operation);
  QFETCH(QString, text);
  QFETCH(QString, reason);

  QString target = path();
  std::optional<LockHolder> lock;
  if (kind == "folder") QVERIFY(QDir().mkpath(target));
  if (kind == "fifo") QCOMPARE(mkfifo(target.toLocal8Bit().constData(), 0666), 0);
  if (kind == "locked") {
    writeBytes(target, randomBytes(616, 3));
    lock.emplace(target, F_WRLCK);
  }
  PlainEditorState state(target.toStdString(), kName);

  run(operation, state);

  QCOMPARE(texts(state), QStringList{text});
  QCOMPARE(QString::fromStdString(state.messages[0].detail), reason);
}
