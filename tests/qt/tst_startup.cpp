// The built program as the desktop starts it: with no display it says so and
// fails; whatever arguments it is given, it reads none; whatever the Wine
// prefix holds in place of the installation record, its window shows soon
// and its memory stays small; a record it cannot read is told before its
// window shows.
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>

#include "editor/WindowLayout.h"
#include "tests/support/TempWinePrefix.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// What stands in place of a sound installation record.
enum class Record { Fifo, LinkToDevZero, SparseFile1GB, SparseFile200MB, InstallPath1MB };

// Writes system.reg with its version line, then `size` bytes in all: zeros
// (a hole that takes no disk), then `tail`.
void writeSparseSystemReg(const TempWinePrefix& prefix, qint64 size, const QByteArray& tail) {
  QFile file(prefix.systemReg());
  if (!file.open(QIODevice::WriteOnly) || file.write("WINE REGISTRY Version 2\n") < 0 ||
      !file.resize(size - tail.size()) || !file.seek(size - tail.size()) || file.write(tail) != tail.size()) {
    qFatal("cannot write %s", qPrintable(file.fileName()));
  }
}

// An installation record whose InstallPath is `path`, as system.reg writes it.
QByteArray installPathRecord(const QByteArray& path) {
  QByteArray escaped = path;
  escaped.replace("\\", "\\\\");
  return "\n[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"" + escaped + "\"\n";
}

void makeRecord(Record record, const TempWinePrefix& prefix) {
  const QByteArray systemReg = QFile::encodeName(prefix.systemReg());
  switch (record) {
    case Record::Fifo:
      if (mkfifo(systemReg.constData(), 0600) != 0) qFatal("cannot make a FIFO");
      return;
    case Record::LinkToDevZero:
      if (!QFile::link("/dev/zero", prefix.systemReg())) qFatal("cannot make a link");
      return;
    case Record::SparseFile1GB: writeSparseSystemReg(prefix, 1024 * kMiB, installPathRecord("C:\\Games")); return;
    case Record::SparseFile200MB: writeSparseSystemReg(prefix, 200 * kMiB, installPathRecord("C:\\Games")); return;
    case Record::InstallPath1MB:
      prefix.writeSystemReg(installPathRecord("C:" + QByteArray("\\a").repeated(524288)));
      return;
  }
}

// The process's peak memory so far (VmHWM), in bytes; -1 once it is gone.
qint64 peakMemory(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
  }
  return -1;
}

// Runs xdotool on the display and returns what it printed, or nothing when
// it failed.
std::optional<QByteArray> xdotool(const QString& display, const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  tool.setProcessEnvironment(env);
  tool.start("xdotool", arguments);
  if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
    return std::nullopt;
  }
  return tool.readAllStandardOutput();
}

// What shows on the display with the application's title: "none", "the
// window" when it has the editor window's size, else "another window" (a
// message box has the same title).
QString titledWindow(const QString& display) {
  const std::optional<QByteArray> found =
      xdotool(display, {"search", "--onlyvisible", "--name", "^Morvane HDR Editor$"});
  if (!found || found->trimmed().isEmpty()) return "none";
  const QByteArray window = found->trimmed().split('\n').first();
  const std::optional<QByteArray> shape = xdotool(display, {"getwindowgeometry", "--shell", QString(window)});
  const QByteArray size =
      QStringLiteral("WIDTH=%1\nHEIGHT=%2\n").arg(mhe::kClientWidth).arg(mhe::kClientHeight).toLatin1();
  return shape && shape->contains(size) ? "the window" : "another window";
}

// What a start of the program showed: its window (or not), the folder it
// started in, its peak memory and how long the window took.
struct Started {
  QString shown;
  QString current;
  qint64 peak = 0;
  qint64 elapsedMs = 0;
};

// Starts the program on the display and waits, within a generous limit, for
// its window; memory is sampled while waiting, so a runaway ends the wait.
Started startUntilTheWindowShows(const QString& display, QProcessEnvironment env) {
  constexpr qint64 kWindowLimitMs = 20000;
  constexpr qint64 kMemoryLimit = 100 * kMiB;
  QTemporaryDir runtime;
  QProcess program;
  env.insert("DISPLAY", display);
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  program.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  program.start(PROGRAM, {});
  Started started;
  started.shown = "not started";
  if (!program.waitForStarted()) return started;

  started.shown = "none";
  while (started.shown == "none" && started.peak < kMemoryLimit && clock.elapsed() < kWindowLimitMs &&
         program.state() == QProcess::Running) {
    started.peak = std::max(started.peak, peakMemory(program.processId()));
    started.shown = titledWindow(display);
    if (started.shown == "none") QTest::qWait(50);
  }
  started.elapsedMs = clock.elapsed();
  started.peak = std::max(started.peak, peakMemory(program.processId()));
  started.current = QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(program.processId()));
  program.kill();
  program.waitForFinished();
  return started;
}

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void withoutADisplayItSaysSoInOneLine();
  void argumentsAreNotRead();
  void hostileRecordsLeaveStartUpQuickAndSmall_data();
  void hostileRecordsLeaveStartUpQuickAndSmall();
  void startsInTheLevelsFolderOfASteamPrefix();
  void anUnreadableRecordIsToldBeforeTheWindowShows();
  void cleanupTestCase();

 private:
  static QProcessEnvironment environment(const QString& platform);
  QString privateDisplay();
  QTemporaryDir emptyWinePrefix;
  QProcess xvfb;
  QString display;
};

QProcessEnvironment TestStartup::environment(const QString& platform) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", platform);
  return env;
}

void TestStartup::withoutADisplayItSaysSoInOneLine() {
  QProcess program;
  QProcessEnvironment env = environment("xcb");
  env.insert("WINEPREFIX", emptyWinePrefix.path());
  program.setProcessEnvironment(env);
  program.start(PROGRAM, {});
  QVERIFY(program.waitForFinished(30000));

  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
  QVERIFY(program.exitCode() != 0);
  const QString said = QString::fromLocal8Bit(program.readAllStandardError());
  QCOMPARE(said.count('\n'), 1);
  QVERIFY2(said.endsWith('\n') && said.contains("display"), qPrintable(said));
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// Qt would act on these (another platform, its help text, an unknown style);
// the program passes them to nobody and starts as usual.
void TestStartup::argumentsAreNotRead() {
  QProcess program;
  QProcessEnvironment env = environment("offscreen");
  env.insert("WINEPREFIX", emptyWinePrefix.path());
  program.setProcessEnvironment(env);
  program.start(PROGRAM, {"-platform", "xcb", "--help", "-reverse", "level.hdr"});
  QVERIFY(program.waitForStarted());
  QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
  program.kill();
  program.waitForFinished();
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// A private X server, started at first use, so that the window can be seen.
QString TestStartup::privateDisplay() {
  if (display.isEmpty()) {
    // Its warnings go nowhere: a pipe that nobody reads fills up, and then
    // the server stops taking clients. With -noreset it stays up between
    // programs: a server that resets when its last client leaves refuses the
    // next one for a moment.
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    if (xvfb.waitForStarted() && xvfb.waitForReadyRead(20000)) display = ":" + xvfb.readLine().trimmed();
  }
  return display;
}

void TestStartup::cleanupTestCase() {
  xvfb.kill();
  xvfb.waitForFinished();
}

// Whatever stands in place of the installation record, the window shows
// within a generous limit (the real figures are printed), peak memory stays
// under 100 MB, and the program starts in the folder the record allows, with
// no message. Memory is sampled while waiting, so a runaway ends the wait.
void TestStartup::hostileRecordsLeaveStartUpQuickAndSmall_data() {
  QTest::addColumn<Record>("record");
  QTest::addColumn<bool>("startsInLevels");  // else in the program's folder
  QTest::newRow("system.reg a FIFO") << Record::Fifo << false;
  QTest::newRow("system.reg a link to /dev/zero") << Record::LinkToDevZero << false;
  QTest::newRow("1 GB sparse system.reg, record last: not read") << Record::SparseFile1GB << false;
  QTest::newRow("200 MB sparse system.reg, record last") << Record::SparseFile200MB << true;
  QTest::newRow("InstallPath of 1 MB in short names") << Record::InstallPath1MB << false;
}

void TestStartup::hostileRecordsLeaveStartUpQuickAndSmall() {
  QFETCH(Record, record);
  QFETCH(bool, startsInLevels);
  constexpr qint64 kMemoryLimit = 100 * kMiB;
  const QString x = privateDisplay();
  QVERIFY2(!x.isEmpty(), "cannot start Xvfb");

  TempWinePrefix prefix;
  const QString levels = prefix.makeFolder("Games/Levels");
  makeRecord(record, prefix);
  QProcessEnvironment env = environment("xcb");
  env.insert("WINEPREFIX", prefix.prefix());
  const Started started = startUntilTheWindowShows(x, env);
  qInfo("window after %.2f s, peak memory %.1f MB", static_cast<double>(started.elapsedMs) / 1000,
        static_cast<double>(started.peak) / kMiB);
  const qint64 peak = started.peak;
  const QString& shown = started.shown;
  const QString& current = started.current;

  QVERIFY2(peak < kMemoryLimit, qPrintable(QStringLiteral("peak memory %1 MB").arg(peak / kMiB)));
  QCOMPARE(shown, "the window");
  QCOMPARE(current, startsInLevels ? QDir(levels).canonicalPath() : QFileInfo(PROGRAM).canonicalPath());
}

// Started from the desktop menu, with no WINEPREFIX: the game, installed
// through Steam, is found in its Proton prefix, and the first Open starts in
// its Levels folder.
void TestStartup::startsInTheLevelsFolderOfASteamPrefix() {
  const QString x = privateDisplay();
  QVERIFY2(!x.isEmpty(), "cannot start Xvfb");
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString steam = home.path() + "/.local/share/Steam";
  const QString pfx = steam + "/steamapps/compatdata/1234560/pfx";
  const QString levels = pfx + "/drive_c/Games/Morvane/Levels";
  QVERIFY(QDir().mkpath(levels) && QDir().mkpath(pfx + "/dosdevices") && QDir().mkpath(home.path() + "/.steam"));
  QVERIFY(QFile::link(pfx + "/drive_c", pfx + "/dosdevices/c:"));
  QVERIFY(QFile::link(steam, home.path() + "/.steam/steam"));
  TempWinePrefix::writeFile(
      pfx + "/system.reg",
      "WINE REGISTRY Version 2\n#arch=win64\n" +
          installPathRecord("C:\\Games\\Morvane").replace("Software\\\\", "Software\\\\Wow6432Node\\\\"));

  QProcessEnvironment env = environment("xcb");
  env.remove("WINEPREFIX");
  env.insert("HOME", home.path());
  const Started started = startUntilTheWindowShows(x, env);

  QCOMPARE(started.shown, "the window");
  QCOMPARE(started.current, QDir(levels).canonicalPath());
}

// An installation record whose value cannot be read is told in the error
// box, which shows alone: the window waits for it. Start-up goes on in the
// program's folder.
void TestStartup::anUnreadableRecordIsToldBeforeTheWindowShows() {
  const QString x = privateDisplay();
  QVERIFY2(!x.isEmpty(), "cannot start Xvfb");
  TempWinePrefix prefix;
  prefix.writeSystemReg("\n[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=dword:00000007\n");
  QProcessEnvironment env = environment("xcb");
  env.insert("WINEPREFIX", prefix.prefix());
  const Started started = startUntilTheWindowShows(x, env);

  QCOMPARE(started.shown, "another window");
  QCOMPARE(started.current, QFileInfo(PROGRAM).canonicalPath());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
