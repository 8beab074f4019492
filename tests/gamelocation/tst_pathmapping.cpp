// Windows paths mapped to Linux paths as Wine maps them in a Wine prefix, and
// the current directory.
#include <climits>

#include <QtTest>

#include "gamelocation/PathMapping.h"
#include "platform/Process.h"
#include "gamelocation/WineRegistry.h"
#include "tests/support/TempWinePrefix.h"

using namespace mhe;

namespace {

QString mapped(const QString& windowsPath, const QString& prefix) {
  const std::optional<std::string> path = localPathOf(windowsPath.toStdString(), prefix.toStdString());
  return path ? QString::fromStdString(*path) : QString("nothing");
}

QString toWindows(QString path) { return path.replace('/', '\\'); }

}  // namespace

class TestPathMapping : public QObject {
  Q_OBJECT

 private slots:
  void mapsPath_data();
  void mapsPath();
  void pathWithoutDriveLiesOnRoot();
  void pathTooLongForTheSystemNamesNothing();
  void changesCurrentDirectory();
};

void TestPathMapping::mapsPath_data() {
  QTest::addColumn<QString>("windowsPath");
  QTest::addColumn<QString>(
      "expected");  // <C> is dosdevices/c:, <root> the prefix's folder, <cwd> the current directory

  QTest::newRow("as on disk") << "C:\\Games\\Morvane\\Levels"
                              << "<C>/Games/Morvane/Levels";
  QTest::newRow("other case") << "c:\\GAMES\\morvane\\lEVELS"
                              << "<C>/Games/Morvane/Levels";
  QTest::newRow("doubled separators") << "C:\\Games\\\\Morvane\\\\\\Levels"
                                      << "<C>/Games/Morvane/Levels";
  QTest::newRow("trailing separator") << "C:\\Games\\"
                                      << "<C>/Games";
  QTest::newRow("forward slashes") << "C:/Games/Morvane"
                                   << "<C>/Games/Morvane";
  QTest::newRow("dot and dot-dot") << "C:\\Games\\.\\Other\\..\\Morvane"
                                   << "<C>/Games/Morvane";
  QTest::newRow("dot-dot stops at the root") << "C:\\..\\..\\Games"
                                             << "<C>/Games";
  QTest::newRow("a link back to its folder, in other cases") << "C:\\LOOP\\loop\\Loop\\games\\MORVANE"
                                                             << "<C>/Loop/Loop/Loop/Games/Morvane";
  QTest::newRow("missing name kept as written") << "C:\\Games\\MISSING\\levels"
                                                << "<C>/Games/MISSING/levels";
  QTest::newRow("drive alone") << "C:"
                               << "<C>";
  QTest::newRow("drive without separator") << "c:games"
                                           << "<C>/Games";
  QTest::newRow("other drive") << "D:\\Games"
                               << "<prefix>/dosdevices/d:/Games";
  QTest::newRow("no drive") << "<root>\\DRIVE_C\\games"
                            << "<root>/drive_c/Games";
  QTest::newRow("relative") << "Games\\morvane"
                            << "<cwd>/Games/Morvane";
  QTest::newRow("relative, up first") << "..\\drive_c\\games"
                                      << "<cwd>/Games";
  QTest::newRow("network path") << "\\\\server\\share\\Levels"
                                << "nothing";
  QTest::newRow("device path") << "\\\\?\\C:\\Games"
                               << "nothing";
  QTest::newRow("empty") << ""
                         << "nothing";
  QTest::newRow("NUL") << QString("C:\\Games") + QChar(0) + "\\x"
                       << "nothing";
}

void TestPathMapping::mapsPath() {
  QFETCH(QString, windowsPath);
  QFETCH(QString, expected);
  TempWinePrefix prefix;
  prefix.makeFolder("Games/Morvane/Levels");
  prefix.makeFolder("Games/Other");
  std::filesystem::create_directory_symlink(".", prefix.driveC() + "/Loop");
  const QString folder = QString::fromStdString(prefix.prefix());
  const QString driveC = QDir(QString::fromStdString(prefix.driveC())).canonicalPath();
  const QString savedCurrent = QDir::currentPath();
  QVERIFY(QDir::setCurrent(driveC));
  const QString root = QDir(folder).canonicalPath();
  windowsPath.replace("<root>", toWindows(root));
  expected.replace("<C>", folder + "/dosdevices/c:")
      .replace("<prefix>", folder)
      .replace("<root>", root)
      .replace("<cwd>", driveC);
  const QString result = mapped(windowsPath, folder);
  QDir::setCurrent(savedCurrent);
  QCOMPARE(result, expected);
}

// "\Levels" names Levels at the root; this test does not write to the root,
// so it does not know in which case that folder exists there, if at all.
void TestPathMapping::pathWithoutDriveLiesOnRoot() {
  QCOMPARE(mapped("\\Levels", "/prefix").toLower(), "/levels");
  QCOMPARE(mapped("\\", "/prefix"), "/");
  QCOMPARE(mapped("C:\\Games", ""), "nothing");  // a drive with no prefix to hold it
}

// The system takes paths shorter than PATH_MAX bytes; a longer Linux path
// names nothing, whatever text it comes from. Tidying comes first: a long
// text may still name a short path.
void TestPathMapping::pathTooLongForTheSystemNamesNothing() {
  TempWinePrefix prefix;
  prefix.makeFolder("Games");
  const QString folder = QString::fromStdString(prefix.prefix());
  const QString driveC = folder + "/dosdevices/c:";
  // Names of one letter (and one of two, for an odd count) taking `bytes`
  // bytes with their separators.
  const auto names = [](qsizetype bytes) {
    QString path;
    for (; bytes > 3; bytes -= 2) path += "\\x";
    return path + "\\" + QString(bytes - 1, 'x');
  };
  const qsizetype room = PATH_MAX - 1 - driveC.size();
  QCOMPARE(mapped("C:" + names(room), folder), driveC + names(room).replace('\\', '/'));
  QCOMPARE(mapped("C:" + names(room + 1), folder), "nothing");
  QCOMPARE(mapped("C:" + QString("\\x").repeated(524288), folder), "nothing");  // 1 MB of names
  QCOMPARE(mapped("C:" + QString("\\x\\..").repeated(209715) + "\\games", folder), driveC + "/Games");
}

void TestPathMapping::changesCurrentDirectory() {
  QCOMPARE(QString::fromStdString(executableFolder()), QCoreApplication::applicationDirPath() + "/");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString saved = QDir::currentPath();
  const QString folder = QDir(dir.path()).canonicalPath();
  QVERIFY(setCurrentDirectory(folder.toStdString()));
  QCOMPARE(QString::fromStdString(currentDirectory()), folder);
  QVERIFY(!setCurrentDirectory((folder + "/missing").toStdString()));
  QVERIFY(!setCurrentDirectory(std::string("/\0tmp", 5)));
  QCOMPARE(QString::fromStdString(currentDirectory()), folder);
  QDir::setCurrent(saved);
}

QTEST_GUILESS_MAIN(TestPathMapping)
#include "tst_pathmapping.moc"
