// Open, Save, Reset and Close as a user drives them: through Qt's own file
// dialog and real message boxes, answered by ModalAnswerer.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "editor/Shortcuts.h"
#include "editor/WindowLayout.h"
#include "qt/MainWindow.h"
#include "qt/PictureCache.h"
#include "qt/PreviewImage.h"
#include "resources/Pictures.h"
#include "tests/qt/ModalAnswerer.h"
#include "tests/support/HeaderBytes.h"

using namespace mhe;

namespace {

constexpr qsizetype kHeaderSize = 616;

// A header with Blast (spell bit 2) and Hut (building bit 1) on, fog of war
// on, map texture 10 ("A") and object bank code 4 (entry "3"); every other
// byte is random and must survive.
QByteArray sampleHeader(qsizetype size = kHeaderSize) {
  return QByteArray::fromStdString(
      withFields(randomBytes(static_cast<std::size_t>(size), 7), mhe::LevelHeader{0x04, 0x02, 10, 4, 0x0001}));
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestFileCommands : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void openLoadsThePickedFile();
  void openThenCancelKeepsEverything();
  void openingAMissingTypedNameReportsOnceAndLeavesNoFileOpen();
  void nameTypedWithoutExtensionGetsHdr();
  void nextOpenStartsInTheLastPickedFolder();
  void resetRestoresWhatTheFileHolds();
  void closeClearsEverythingAndTouchesNothing();
  void sizeWarningAsksBeforeLoading_data();
  void sizeWarningAsksBeforeLoading();
  void saveAndResetWithNoFileOpenDoNothing();
  void shortcutsWorkFromAnyControl_data();
  void shortcutsWorkFromAnyControl();

 private:
  QString writeHeader(const QString& name, const QByteArray& bytes);
  void click(const char* button);
  QCheckBox* tick(const char* name) const;
  QComboBox* list(const char* name) const;
  QString fileNameShown() const;
  PreviewImage* preview(const char* name) const;
  QImage carried(const char* name);
  void openTyped(const QString& name);
  void press(Command command, const QString& focused);

  QTemporaryDir emptyWinePrefix;
  QTemporaryDir configHome;
  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<ModalAnswerer> answerer;
  PictureCache pictures;
};

void TestFileCommands::initTestCase() {
  // Start-up reads the game's installation record; here there is none.
  QVERIFY(emptyWinePrefix.isValid());
  qputenv("WINEPREFIX", emptyWinePrefix.path().toLocal8Bit());
  // Where Qt's file dialog would keep its history if it were let.
  QVERIFY(configHome.isValid());
  qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
  QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
}

// The program keeps no settings: after every Open above, nothing was written.
void TestFileCommands::cleanupTestCase() {
  QVERIFY2(QDir(configHome.path()).isEmpty(),
           qPrintable(QDir(configHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ")));
}

void TestFileCommands::init() {
  folder = std::make_unique<QTemporaryDir>();
  QVERIFY(folder->isValid());
  window = std::make_unique<MainWindow>();
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  QVERIFY(QDir::setCurrent(folder->path()));
  answerer = std::make_unique<ModalAnswerer>();
}

void TestFileCommands::cleanup() {
  QVERIFY2(answerer->unexpected().isEmpty(), qPrintable(answerer->unexpected().join("; ")));
  QVERIFY(answerer->allAnswered());
  answerer.reset();
  window.reset();
  QDir::setCurrent(QDir::tempPath());
  folder.reset();
}

QString TestFileCommands::writeHeader(const QString& name, const QByteArray& bytes) {
  const QString path = folder->filePath(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

void TestFileCommands::click(const char* button) {
  QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
}

QCheckBox* TestFileCommands::tick(const char* name) const { return window->findChild<QCheckBox*>(name); }
QComboBox* TestFileCommands::list(const char* name) const { return window->findChild<QComboBox*>(name); }
QString TestFileCommands::fileNameShown() const { return window->findChild<QLineEdit*>("edtFileName")->text(); }

PreviewImage* TestFileCommands::preview(const char* name) const { return window->findChild<PreviewImage*>(name); }
// A preview picture carried inside the program, decoded.
QImage TestFileCommands::carried(const char* name) { return pictures.image(*findPicture(name)); }

void TestFileCommands::openTyped(const QString& name) {
  answerer->typeInOpenDialog(name);
  click("btnOpen");
}

// Ctrl and the command's letter, with the keyboard focus in a control of
// the active window (the offscreen platform does not give the window back
// its activation when a dialog closes, as a desktop does).
void TestFileCommands::press(Command command, const QString& focused) {
  window->activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), window.get());
  auto* control = window->findChild<QWidget*>(focused);
  control->setFocus();
  const auto shortcut = std::ranges::find(kShortcuts, command, &Shortcut::command);
  QTest::keyClick(control, static_cast<Qt::Key>(shortcut->letter), Qt::ControlModifier);
}

void TestFileCommands::openLoadsThePickedFile() {
  const QString path = writeHeader("first.hdr", sampleHeader());
  openTyped("first.hdr");
  QCOMPARE(QString::fromStdString(window->editor().openPath()), path);
  QCOMPARE(fileNameShown(), QString("first.hdr"));
  QVERIFY(tick("chkBlast")->isChecked());
  QVERIFY(tick("chkHut")->isChecked());
  QVERIFY(tick("chkFogOfWar")->isChecked());
  QVERIFY(!tick("chkGodMode")->isChecked());
  QCOMPARE(list("cbMapTexture")->currentText(), QString("A"));
  QCOMPARE(list("cbObjectBank")->currentText(), QString("3"));
  // The load brings both previews up to date.
  QCOMPARE(preview("t__")->picture(), carried("t0a"));
  QCOMPARE(preview("o__")->picture(), carried("o04"));
  QVERIFY(!preview("t__")->picture().isNull());
  QVERIFY(answerer->boxes().isEmpty());
}

void TestFileCommands::openThenCancelKeepsEverything() {
  const QString path = writeHeader("kept.hdr", sampleHeader());
  openTyped("kept.hdr");
  tick("chkGodMode")->click();
  tick("chkBlast")->click();

  answerer->cancelOpenDialog();
  click("btnOpen");

  QCOMPARE(QString::fromStdString(window->editor().openPath()), path);
  QCOMPARE(fileNameShown(), QString("kept.hdr"));
  QVERIFY(tick("chkGodMode")->isChecked());
  QVERIFY(!tick("chkBlast")->isChecked());
  QCOMPARE(list("cbMapTexture")->currentText(), QString("A"));
  QVERIFY(answerer->boxes().isEmpty());
}

void TestFileCommands::openingAMissingTypedNameReportsOnceAndLeavesNoFileOpen() {
  writeHeader("there.hdr", sampleHeader());
  openTyped("there.hdr");

  answerer->typeInOpenDialog("missing");
  answerer->answerBox(QMessageBox::Ok);
  click("btnOpen");

  QCOMPARE(answerer->boxes().size(), 1);
  const SeenBox& box = answerer->boxes().first();
  QCOMPARE(box.caption, QString("Morvane HDR Editor"));
  QCOMPARE(box.text, QString("Cannot Open File \"missing.hdr\" !"));
  QCOMPARE(box.informativeText, QString("No such file."));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(window->editor().openPath(), std::string());
  QCOMPARE(fileNameShown(), QString());
  QVERIFY(!QFileInfo::exists(folder->filePath("missing.hdr")));
  QVERIFY(!QFileInfo::exists(folder->filePath("missing")));

  // With no file open, Save writes nothing and says nothing.
  click("btnSave");
  QVERIFY(!QFileInfo::exists(folder->filePath("missing.hdr")));
  QCOMPARE(answerer->boxes().size(), 1);
}

void TestFileCommands::nameTypedWithoutExtensionGetsHdr() {
  const QString path = writeHeader("level7.hdr", sampleHeader());
  writeHeader("level7", QByteArray(3, 'x'));  // a file without the extension is not the one meant
  openTyped("level7");
  QCOMPARE(QString::fromStdString(window->editor().openPath()), path);
  QCOMPARE(fileNameShown(), QString("level7.hdr"));
  QVERIFY(tick("chkBlast")->isChecked());
  QVERIFY(answerer->boxes().isEmpty());
}

void TestFileCommands::nextOpenStartsInTheLastPickedFolder() {
  const QString path = writeHeader("other/deep.hdr", sampleHeader());
  QString firstStart;
  answerer->cancelOpenDialog(&firstStart);
  click("btnOpen");
  QCOMPARE(firstStart, QDir(folder->path()).canonicalPath());

  openTyped(path);
  QCOMPARE(QDir::currentPath(), QFileInfo(path).canonicalPath());

  QString secondStart;
  answerer->cancelOpenDialog(&secondStart);
  click("btnOpen");
  QCOMPARE(secondStart, QFileInfo(path).canonicalPath());
}

void TestFileCommands::resetRestoresWhatTheFileHolds() {
  writeHeader("reset.hdr", sampleHeader());
  openTyped("reset.hdr");
  tick("chkBlast")->click();
  tick("chkMagicalShield")->click();
  tick("chkFogOfWar")->click();
  window->setSelection(List::MapTexture, 3);
  window->setSelection(List::ObjectBank, 0);
  preview("t__")->clear();

  click("btnReset");
  QCOMPARE(preview("t__")->picture(), carried("t0a"));

  QVERIFY(tick("chkBlast")->isChecked());
  QVERIFY(!tick("chkMagicalShield")->isChecked());
  QVERIFY(tick("chkFogOfWar")->isChecked());
  QCOMPARE(list("cbMapTexture")->currentText(), QString("A"));
  QCOMPARE(list("cbObjectBank")->currentText(), QString("3"));
  QCOMPARE(fileNameShown(), QString("reset.hdr"));
  QVERIFY(answerer->boxes().isEmpty());
}

void TestFileCommands::closeClearsEverythingAndTouchesNothing() {
  const QByteArray original = sampleHeader();
  const QString path = writeHeader("closed.hdr", original);
  openTyped("closed.hdr");
  const QDateTime written = QFileInfo(path).lastModified();
  tick("chkGodMode")->click();

  click("btnClose");

  QCOMPARE(window->editor().openPath(), std::string());
  QCOMPARE(fileNameShown(), QString());
  for (QCheckBox* box : window->findChildren<QCheckBox*>()) QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
  QCOMPARE(list("cbMapTexture")->currentIndex(), -1);
  QCOMPARE(list("cbObjectBank")->currentIndex(), -1);
  QVERIFY(preview("t__")->picture().isNull());
  QVERIFY(preview("o__")->picture().isNull());

  // Save and Reset after Close neither write nor read.
  tick("chkSwamp")->click();
  click("btnSave");
  click("btnReset");
  QVERIFY(tick("chkSwamp")->isChecked());
  QCOMPARE(contents(path), original);
  QCOMPARE(QFileInfo(path).lastModified(), written);
  QVERIFY(answerer->boxes().isEmpty());
}

void TestFileCommands::sizeWarningAsksBeforeLoading_data() {
  QTest::addColumn<QMessageBox::StandardButton>("answer");
  QTest::newRow("Yes loads") << QMessageBox::Yes;
  QTest::newRow("No leaves no file open") << QMessageBox::No;
}

void TestFileCommands::sizeWarningAsksBeforeLoading() {
  QFETCH(QMessageBox::StandardButton, answer);
  const QString path = writeHeader("short.hdr", sampleHeader(kHeaderSize - 1));
  tick("chkGodMode")->click();

  answerer->typeInOpenDialog("short.hdr");
  answerer->answerBox(answer);
  click("btnOpen");

  QCOMPARE(answerer->boxes().size(), 1);
  const SeenBox& box = answerer->boxes().first();
  QCOMPARE(box.caption, QString("Morvane HDR Editor"));
  QCOMPARE(box.text, QString("Warning: File Size Mismatch!\nDo you want continue?"));
  QCOMPARE(box.icon, QMessageBox::Warning);
  QCOMPARE(box.defaultButton, QString("No"));

  if (answer == QMessageBox::Yes) {
    QCOMPARE(QString::fromStdString(window->editor().openPath()), path);
    QCOMPARE(fileNameShown(), QString("short.hdr"));
    QVERIFY(tick("chkBlast")->isChecked());
    QVERIFY(!tick("chkGodMode")->isChecked());
  } else {
    QCOMPARE(window->editor().openPath(), std::string());
    QCOMPARE(fileNameShown(), QString());
    QVERIFY(tick("chkGodMode")->isChecked());
    QVERIFY(!tick("chkBlast")->isChecked());
    QCOMPARE(list("cbMapTexture")->currentIndex(), -1);
  }
}

void TestFileCommands::saveAndResetWithNoFileOpenDoNothing() {
  tick("chkHut")->click();
  click("btnSave");
  click("btnReset");
  QVERIFY(tick("chkHut")->isChecked());
  QCOMPARE(window->editor().openPath(), std::string());
  QVERIFY(QDir(folder->path()).isEmpty());
  QVERIFY(answerer->boxes().isEmpty());
}

void TestFileCommands::shortcutsWorkFromAnyControl_data() {
  QTest::addColumn<QString>("focused");
  for (const char* focused : {"edtFileName", "btnSave", "chkHut", "cbMapTexture"}) QTest::newRow(focused) << focused;
}

// Each shortcut does what its button does: Open through the dialog, Save
// with its message, Reset, Close; Quit closes the window. The buttons are
// not pressed on the way.
void TestFileCommands::shortcutsWorkFromAnyControl() {
  QFETCH(QString, focused);
  std::vector<std::unique_ptr<QSignalSpy>> clicks;
  for (QPushButton* button : window->findChildren<QPushButton*>())
    clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
  const QString path = writeHeader("keys.hdr", sampleHeader());

  answerer->typeInOpenDialog("keys.hdr");
  press(Command::Open, focused);
  QCOMPARE(QString::fromStdString(window->editor().openPath()), path);

  tick("chkBlast")->click();
  answerer->answerBox(QMessageBox::Ok);
  press(Command::Save, focused);
  QCOMPARE(answerer->boxes().size(), 1);
  QCOMPARE(answerer->boxes().first().text, QString("Saved!"));
  QCOMPARE(fieldsOf(contents(path).toStdString()).spells, 0u);

  tick("chkHut")->click();
  press(Command::Reset, focused);
  QVERIFY(tick("chkHut")->isChecked());
  QVERIFY(!tick("chkBlast")->isChecked());

  press(Command::Close, focused);
  QCOMPARE(window->editor().openPath(), std::string());
  QVERIFY(!tick("chkHut")->isChecked());
  QVERIFY(window->isVisible());

  for (const auto& spy : clicks) QCOMPARE(spy->count(), 0);
  press(Command::Quit, focused);
  QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
