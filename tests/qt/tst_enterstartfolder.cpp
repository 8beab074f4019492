// Creating the window chooses the folder the first Open starts in, and shows
// an unreadable installation record before the window itself shows.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/ModalAnswerer.h"
#include "qt/EnterStartFolder.h"
#include "editor/WindowLayout.h"
#include "qt/ControlBuilder.h"
#include "qt/MainWindow.h"

using namespace mhe;

class TestEnterStartFolder : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void unreadableInstallPathIsReportedBeforeTheWindowShows();
  void noRecordStartsInTheProgramsFolderSilently();

 private:
  void writeSystemReg(const QByteArray& keys);
  std::unique_ptr<QTemporaryDir> prefix;
};

void TestEnterStartFolder::initTestCase() {
  QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
}

void TestEnterStartFolder::init() {
  prefix = std::make_unique<QTemporaryDir>();
  QVERIFY(prefix->isValid());
  qputenv("WINEPREFIX", prefix->path().toLocal8Bit());
  QVERIFY(QDir::setCurrent(prefix->path()));
}

void TestEnterStartFolder::writeSystemReg(const QByteArray& keys) {
  QFile reg(prefix->filePath("system.reg"));
  QVERIFY(reg.open(QIODevice::WriteOnly));
  reg.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n" + keys);
}

void TestEnterStartFolder::unreadableInstallPathIsReportedBeforeTheWindowShows() {
  writeSystemReg("[Software\\\\Skarvel\\\\Morvane] 1700000000\n\"InstallPath\"=dword:00000007\n");
  ModalAnswerer answerer;
  answerer.answerBox(QMessageBox::Ok);

  MainWindow window(enterStartFolder);
  QCOMPARE(answerer.boxes().size(), 1);
  QVERIFY(!window.isVisible());
  const SeenBox& box = answerer.boxes().first();
  QCOMPARE(box.text, QString("Invalid data type for 'InstallPath'"));
  QCOMPARE(box.caption, QString("Morvane HDR Editor"));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());

  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(answerer.unexpected().isEmpty());
}

void TestEnterStartFolder::noRecordStartsInTheProgramsFolderSilently() {
  ModalAnswerer answerer;
  MainWindow window(enterStartFolder);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
  QVERIFY(answerer.boxes().isEmpty());
  QVERIFY(answerer.unexpected().isEmpty());
}

QTEST_MAIN(TestEnterStartFolder)
#include "tst_enterstartfolder.moc"
