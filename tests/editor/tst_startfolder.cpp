// The start folder: the executable's folder, or the game's Levels folder when
// the installation record in a small Wine prefix names one that exists.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>

#include "editor/StartFolder.h"
#include "tests/support/TempWinePrefix.h"

using namespace mhe;

namespace {

const QByteArray kKey = "[Software\\\\Skarvel\\\\Morvane] 1797151550\n";

QByteArray installPath(const QByteArray& data) { return kKey + "\"InstallPath\"=" + data + "\n"; }

QByteArray registryFile(const QByteArray& body) { return "WINE REGISTRY Version 2\n" + body; }

QString qs(const std::string& path) { return QString::fromStdString(path); }

// Runs chooseStartFolder() in a child process, as user nobody when this test
// runs as root, and tells what came of it: "error", "levels" when `levels` is
// the current directory afterwards, else "other". With `newRoot` the child
// first makes that folder its root.
QString chooseInChild(const QString& levels, const QByteArray& newRoot = {}) {
  const pid_t child = fork();
  if (child == 0) {
    if (!newRoot.isEmpty() && (chroot(newRoot.constData()) != 0 || chdir("/") != 0)) _exit(2);
    if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const bool error = chooseStartFolder().has_value();
    _exit(error ? 3 : (QDir::currentPath() == levels ? 4 : 5));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "child failed";
  switch (WEXITSTATUS(status)) {
    case 3: return "error";
    case 4: return "levels";
    case 5: return "other";
    default: return "child could not change root or user";
  }
}

// Lets user nobody into the prefix's folders.
void openToAll(const TempWinePrefix& prefix, const QStringList& below) {
  for (const QString& folder :
       QStringList{qs(prefix.root()), qs(prefix.prefix()), qs(prefix.prefix() + "/dosdevices"), qs(prefix.driveC())} +
           below) {
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOther | QFile::ExeOther);
  }
}

}  // namespace

class TestStartFolder : public QObject {
  Q_OBJECT

 private slots:
  void choosesFolder_data();
  void choosesFolder();
  void emptyInstallPathMeansLevelsAtRoot();
  void readableSystemRegIsEnough_data();
  void readableSystemRegIsEnough();

 private:
  QString exeFolder_ = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
};

void TestStartFolder::choosesFolder_data() {
  QTest::addColumn<QByteArray>("systemReg");    // "none" for no file
  QTest::addColumn<QString>("levelsOnDisk");    // below drive_c
  QTest::addColumn<QString>("expectedFolder");  // "exe", or below drive_c
  QTest::addColumn<QString>("expectedError");

  const QString levels = "Games/Morvane/Levels";
  const auto row = [&](const char* name, const QByteArray& systemReg, const QString& onDisk, const QString& folder,
                       const QString& error = {}) { QTest::newRow(name) << systemReg << onDisk << folder << error; };
  const QString invalidType = "Invalid data type for 'InstallPath'";
  const QString failedData = "Failed to get data for 'InstallPath'";

  row("no record", "none", levels, "exe");
  row("key missing", registryFile("[Software\\\\Skarvel] 1\n"), levels, "exe");
  row("value missing", registryFile(kKey + "\"Path\"=\"C:\\\\Games\\\\Morvane\"\n"), levels, "exe");
  row("found", registryFile(installPath("\"C:\\\\Games\\\\Morvane\"")), levels, levels);
  row("no Levels folder", registryFile(installPath("\"C:\\\\Games\\\\Morvane\"")), "Games/Morvane", "exe");
  row("trailing backslash", registryFile(installPath("\"C:\\\\Games\\\\Morvane\\\\\"")), levels, levels);
  row("other case on disk", registryFile(installPath("\"c:\\\\GAMES\\\\morvane\"")), "Games/Morvane/LEVELS",
      "Games/Morvane/LEVELS");
  row("dword", registryFile(installPath("dword:00000001")), levels, "exe", invalidType);
  row("multi-string", registryFile(installPath("str(7):\"C:\\\\Games\\\\Morvane\\0\"")), levels, "exe", invalidType);
  row("broken hex(1) string", registryFile(installPath("hex(1):43,00,3a,00,zz")), levels, "exe", failedData);
  row("str(2) with %VAR% not expanded", registryFile(installPath("str(2):\"%SystemDrive%\\\\Games\\\\Morvane\"")),
      levels, "exe");
  row("str(2) taken literally", registryFile(installPath("str(2):\"C:\\\\%GAME%\"")), "%GAME%/Levels", "%GAME%/Levels");
  row("win64, key under Wow6432Node",
      registryFile("#arch=win64\n\n[Software\\\\Wow6432Node\\\\Skarvel\\\\Morvane] 1\n"
                   "\"InstallPath\"=\"C:\\\\Games\\\\Morvane\"\n"),
      levels, levels);
  QFile wineWritten(MHE_TEST_DATA "/wine-system.reg");
  QVERIFY(wineWritten.open(QIODevice::ReadOnly));
  row("system.reg written by Wine", wineWritten.readAll(), levels, levels);
}

void TestStartFolder::choosesFolder() {
  QFETCH(QByteArray, systemReg);
  QFETCH(QString, levelsOnDisk);
  QFETCH(QString, expectedFolder);
  QFETCH(QString, expectedError);
  TempWinePrefix prefix;
  if (systemReg != "none") writeBytes(prefix.systemReg(), systemReg.toStdString());
  prefix.makeFolder(levelsOnDisk.toStdString());
  const QString saved = QDir::currentPath();
  QVERIFY(QDir::setCurrent(qs(prefix.root())));  // neither of the two answers

  const std::optional<std::string> error = chooseStartFolder();
  const QString current = QDir::currentPath();
  QDir::setCurrent(saved);

  QCOMPARE(error ? QString::fromStdString(*error) : QString(), expectedError);
  QCOMPARE(current,
           expectedFolder == "exe" ? exeFolder_ : QDir(qs(prefix.driveC()) + "/" + expectedFolder).canonicalPath());
}

// An empty InstallPath gives "\Levels": the folder Levels at the root. The
// child makes a folder of ours its root (chroot, which needs root) so that
// nothing is written to the machine's own root.
void TestStartFolder::emptyInstallPathMeansLevelsAtRoot() {
  if (getuid() != 0) QSKIP("needs root to give a child process a root folder of its own");
  TempWinePrefix prefix;
  prefix.writeSystemReg(installPath("\"\"").toStdString());
  QVERIFY(QDir(qs(prefix.root())).mkdir("Levels"));
  openToAll(prefix, {qs(prefix.root()) + "/Levels"});
  qputenv("WINEPREFIX", "/prefix");  // as the child sees it
  const QString outcome = chooseInChild("/Levels", QByteArray::fromStdString(prefix.root()));
  QCOMPARE(outcome, "levels");
}

// The record is only read: a system.reg the user may read but not write is
// enough, and one the user may not read counts as no record, without a message.
void TestStartFolder::readableSystemRegIsEnough_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("expected");
  QTest::newRow("read-only") << 0444 << "levels";
  QTest::newRow("unreadable") << 0 << "other";
}

void TestStartFolder::readableSystemRegIsEnough() {
  QFETCH(int, mode);
  QFETCH(QString, expected);
  TempWinePrefix prefix;
  prefix.writeSystemReg(installPath("\"C:\\\\Games\\\\Morvane\"").toStdString());
  const QString levels = qs(prefix.makeFolder("Games/Morvane/Levels"));
  openToAll(prefix, {qs(prefix.driveC()) + "/Games", qs(prefix.driveC()) + "/Games/Morvane", levels});
  QCOMPARE(chmod(prefix.systemReg().c_str(), static_cast<mode_t>(mode)), 0);
  QCOMPARE(chooseInChild(QDir(levels).canonicalPath()), expected);
}

QTEST_GUILESS_MAIN(TestStartFolder)
#include "tst_startfolder.moc"
