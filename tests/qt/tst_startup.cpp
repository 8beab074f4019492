// The built program as the desktop starts it: with no display or no platform
// plugin it fails with Qt's reason; whatever arguments it is given, it reads
// none; whatever the Wine prefix holds in place of the installation record,
// or the home folder in its launchers' files and prefixes, its window shows
// soon and its memory stays small; a record it cannot read is told before
// its window shows.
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
#include "tests/support/StartupHomes.h"
#include "tests/support/TempWinePrefix.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// What stands in place of a sound installation record.
enum class Record { Fifo, LinkToDevZero, SparseFile1GB, SparseFile64MiB, InstallPath1MB };

// Writes system.reg with its version line, then `size` bytes in all: zeros
// (a hole that takes no disk), then `tail`.
void writeSparseSystemReg(const TempWinePrefix& prefix, qint64 size, const QByteArray& tail) {
  QFile file(QString::fromStdString(prefix.systemReg()));
  if (!file.open(QIODevice::WriteOnly) || file.write("WINE REGISTRY Version 2\n") < 0 ||
      !file.resize(size - tail.size()) || !file.seek(size - tail.size()) || file.write(tail) != tail.size()) {
    qFatal("cannot write %s", qPrintable(file.fileName()));
  }
}

void makeRecord(Record record, const TempWinePrefix& prefix) {
  const std::string systemReg = prefix.systemReg();
  switch (record) {
    case Record::Fifo:
      if (mkfifo(systemReg.c_str(), 0600) != 0) qFatal("cannot make a FIFO");
      return;
    case Record::LinkToDevZero:
      if (!QFile::link("/dev/zero", QString::fromStdString(systemReg))) qFatal("cannot make a link");
      return;
    case Record::SparseFile1GB:
      writeSparseSystemReg(prefix, 1024 * kMiB, QByteArray::fromStdString(installationRecord("C:\\Games")));
      return;
    case Record::SparseFile64MiB:
      writeSparseSystemReg(prefix, 64 * kMiB, QByteArray::fromStdString(installationRecord("C:\\Games")));
      return;
    case Record::InstallPath1MB:
      prefix.writeSystemReg(installationRecord("C:" + QByteArray("\\a").repeated(524288).toStdString()));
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
  void withoutADisplayOrPlatformItSaysQtsReason_data();
  void withoutADisplayOrPlatformItSaysQtsReason();
  void argumentsAreNotRead();
  void hostileRecordsLeaveStartUpQuickAndSmall_data();
  void hostileRecordsLeaveStartUpQuickAndSmall();
  void startsInTheLevelsFolderOfASteamPrefix();
  void homesLeaveStartUpQuickAndSmall_data();
  void homesLeaveStartUpQuickAndSmall();
  void anUnreadableRecordIsToldBeforeTheWindowShows();
  void cleanupTestCase();

 private:
  static QProcessEnvironment environment(const QString& platform);
  QString privateDisplay();
  Started startInHome(const Home& entries, const std::string& levelsOf, QString& levels);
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

// Qt's reason follows our line, in Qt's words, and the program ends with a
// failure, not an abort.
void TestStartup::withoutADisplayOrPlatformItSaysQtsReason_data() {
  QTest::addColumn<QString>("platform");
  QTest::addColumn<QString>("reason");
  QTest::newRow("no display") << "xcb"
                              << "\n  qt.qpa.xcb: could not connect to display";
  QTest::newRow("no such platform plugin") << "nosuch"
                                           << "Could not find the Qt platform plugin \"nosuch\"";
}

void TestStartup::withoutADisplayOrPlatformItSaysQtsReason() {
  QFETCH(QString, platform);
  QFETCH(QString, reason);
  QProcess program;
  QProcessEnvironment env = environment(platform);
  env.insert("WINEPREFIX", emptyWinePrefix.path());
  program.setProcessEnvironment(env);
  program.start(PROGRAM, {});
  QVERIFY(program.waitForFinished(30000));

  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
  QVERIFY(program.exitCode() != 0);
  const QString said = QString::fromLocal8Bit(program.readAllStandardError());
  QVERIFY2(said.startsWith("Morvane HDR Editor: cannot start the window; Qt says:\n"), qPrintable(said));
  QVERIFY2(said.contains(reason) && said.endsWith(".\n"), qPrintable(said));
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
  QTest::newRow("64 MiB sparse system.reg, record last") << Record::SparseFile64MiB << true;
  QTest::newRow("InstallPath of 1 MB in short names") << Record::InstallPath1MB << false;
}

void TestStartup::hostileRecordsLeaveStartUpQuickAndSmall() {
  QFETCH(Record, record);
  QFETCH(bool, startsInLevels);
  constexpr qint64 kMemoryLimit = 100 * kMiB;
  const QString x = privateDisplay();
  QVERIFY2(!x.isEmpty(), "cannot start Xvfb");

  TempWinePrefix prefix;
  const QString levels = QString::fromStdString(prefix.makeFolder("Games/Levels"));
  makeRecord(record, prefix);
  QProcessEnvironment env = environment("xcb");
  env.insert("WINEPREFIX", QString::fromStdString(prefix.prefix()));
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
  makeWinePrefix(pfx.toStdString(), systemRegFile("#arch=win64\n" + installationRecord("C:\\Games\\Morvane", true)));
  QVERIFY(QDir().mkpath(levels) && QDir().mkpath(home.path() + "/.steam"));
  QVERIFY(QFile::link(steam, home.path() + "/.steam/steam"));

  QProcessEnvironment env = environment("xcb");
  env.remove("WINEPREFIX");
  env.insert("HOME", home.path());
  const Started started = startUntilTheWindowShows(x, env);

  QCOMPARE(started.shown, "the window");
  QCOMPARE(started.current, QDir(levels).canonicalPath());
}

// Started in `entries` as HOME, with no WINEPREFIX; `levels` is set to the
// Levels folder of the prefix `levelsOf` below it, or the program's folder
// when that is empty.
Started TestStartup::startInHome(const Home& entries, const std::string& levelsOf, QString& levels) {
  const TempHome home(entries, memoryFolder());
  levels = levelsOf.empty() ? QFileInfo(PROGRAM).canonicalPath()
                            : QString::fromStdString(home.below(levelsOf) + "/drive_c/Games/Morvane/Levels");
  QProcessEnvironment env = environment("xcb");
  env.remove("WINEPREFIX");
  env.insert("HOME", QString::fromStdString(home.path()));
  // Under AddressSanitizer freed memory is held back from reuse for a while,
  // which would count every file the search read and let go of.
  const QString sanitizer = env.value("ASAN_OPTIONS");
  env.insert("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "quarantine_size_mb=0");
  return startUntilTheWindowShows(privateDisplay(), env);
}

// With no WINEPREFIX, whatever the launchers' files and prefixes in the home
// hold, the window shows, in the folder the search's bounds allow, and peak
// memory stays within 20 MB of a start in an empty home. The times are
// printed; bench/startup/homes.sh measures them beside a plain start.
void TestStartup::homesLeaveStartUpQuickAndSmall_data() {
  QTest::addColumn<int>("home");  // in startupHomes()
  const std::vector<StartupHome> homes = startupHomes();
  for (std::size_t i = 1; i < homes.size(); ++i) QTest::newRow(homes[i].name.c_str()) << static_cast<int>(i);
}

void TestStartup::homesLeaveStartUpQuickAndSmall() {
  QFETCH(int, home);
  QVERIFY2(!privateDisplay().isEmpty(), "cannot start Xvfb");
  const std::vector<StartupHome> homes = startupHomes();
  QString noFolder;
  const Started plain = startInHome(homes.front().entries, "", noFolder);
  QString levels;
  const StartupHome& tried = homes[static_cast<std::size_t>(home)];
  const Started started = startInHome(tried.entries, tried.startsIn, levels);
  qInfo("window after %.2f s, peak memory %.1f MB (in an empty home: %.2f s, %.1f MB)",
        static_cast<double>(started.elapsedMs) / 1000, static_cast<double>(started.peak) / kMiB,
        static_cast<double>(plain.elapsedMs) / 1000, static_cast<double>(plain.peak) / kMiB);

  QCOMPARE(plain.shown, "the window");
  QCOMPARE(started.shown, "the window");
  QCOMPARE(started.current, levels);
  QVERIFY2(started.peak - plain.peak < 20 * kMiB,
           qPrintable(QStringLiteral("%1 MB more than in an empty home").arg((started.peak - plain.peak) / kMiB)));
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
  env.insert("WINEPREFIX", QString::fromStdString(prefix.prefix()));
  const Started started = startUntilTheWindowShows(x, env);

  QCOMPARE(started.shown, "another window");
  QCOMPARE(started.current, QFileInfo(PROGRAM).canonicalPath());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
