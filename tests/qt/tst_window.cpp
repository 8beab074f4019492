// The editor window as the user meets it: its controls, the font its captions
// are measured in, the keyboard, and the state it starts in.
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include "editor/WindowLayout.h"
#include "platform/JpegDecoder.h"
#include "qt/MainWindow.h"
#include "qt/PreviewImage.h"
#include "resources/Pictures.h"

using namespace mhe;

class TestWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void controlStandsWhereItShould_data();
  void controlStandsWhereItShould();
  void someControlsStandWhereTheyWereDrawn_data();
  void someControlsStandWhereTheyWereDrawn();
  void windowIsFixedAndHasNoMaximiseButton();
  void contactAddressKeepsItsRightEdge();
  void labelsStayInsideTheWindowApart();
  void fontStandsInForMsSansSerif();
  void everyCaptionFitsItsControl();
  void startsWithNothingOpenOrChosen();
  void tabVisitsControlsInOrder();
  void enterAndEscapePressNothing_data();
  void enterAndEscapePressNothing();
  void fileNameCannotBeTypedInto();
  void listsShowEightRowsAndSettingFromCodeIsNoPick();
  void previewsDrawPicturesAtTheirOwnSize();
  void previewShowsThePickedEntrysPicture_data();
  void previewShowsThePickedEntrysPicture();
  void previewFollowsEveryArrowKeyStep();
  void previewFollowsArrowKeysWhileTheListIsDropped();
  void previewWithNoEntryChosenKeepsWhatItShows();
  void droppedListWithNothingChosenStartsAtTheFirstEntry_data();
  void droppedListWithNothingChosenStartsAtTheFirstEntry();
  void screenReadersGetAFrameImagesAndPlainNames();

 private:
  template <typename Control>
  Control* find(const char* name) const {
    auto* found = window->findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return found;
  }
  QList<QWidget*> captionedControls() const;
  void checkControlPlace();

  QTemporaryDir emptyWinePrefix;
  std::unique_ptr<MainWindow> window;
};

void TestWindow::initTestCase() {
  // Start-up reads the game's installation record; here there is none.
  QVERIFY(emptyWinePrefix.isValid());
  qputenv("WINEPREFIX", emptyWinePrefix.path().toLocal8Bit());
  QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
  window = std::make_unique<MainWindow>();
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

// The Qt class each kind of control is made as.
QString widgetClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox: return "QGroupBox";
    case ControlKind::CheckBox: return "QCheckBox";
    case ControlKind::List: return "QComboBox";
    case ControlKind::EditBox: return "QLineEdit";
    case ControlKind::Button: return "QPushButton";
    case ControlKind::Label: return "QLabel";
    case ControlKind::Preview: return "mhe::PreviewImage";
  }
  return {};
}

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Every control of the layout, where the layout puts it: its parent, kind,
// place, size and caption. Labels fit their text: only their top-left
// corner and height are fixed (a width of 0).
void TestWindow::controlStandsWhereItShould_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("caption");

  for (const WindowControl& control : kWindowControls) {
    if (control.sizing == Sizing::ToContentRightEdge) continue;  // contactAddressKeepsItsRightEdge
    const Rect& place = control.inParent;
    QTest::newRow(toQString(control.name).toLatin1().constData())
        << (control.parent ? toQString(mhe::control(*control.parent).name) : QString("MorvaneHdrEdt"))
        << widgetClass(control.kind)
        << QRect(place.left, place.top, control.kind == ControlKind::Label ? 0 : place.width, place.height)
        << toQString(control.caption);
  }
}

// A few controls written out, as a check of the layout itself: a group box
// of each column, a control in each, the first and last check box of a
// column, and the labels.
void TestWindow::someControlsStandWhereTheyWereDrawn_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("caption");

  const auto row = [](const char* name, const char* parent, const char* kind, QRect place, const char* caption) {
    QTest::newRow(name) << QString::fromLatin1(parent) << QString::fromLatin1(kind) << place
                        << QString::fromLatin1(caption);
  };
  row("grpFile", "MorvaneHdrEdt", "QGroupBox", {8, 8, 169, 97}, " File ");
  row("grpMisc", "MorvaneHdrEdt", "QGroupBox", {8, 112, 169, 57}, "");
  row("grpSpels", "MorvaneHdrEdt", "QGroupBox", {184, 8, 169, 321}, " Spels ");
  row("grpMapTexture", "MorvaneHdrEdt", "QGroupBox", {360, 144, 153, 185}, " Map Texture ");
  row("edtFileName", "grpFile", "QLineEdit", {8, 16, 153, 21}, "");
  row("btnClose", "grpFile", "QPushButton", {88, 68, 73, 17}, "Close");
  row("chkGodMode", "grpMisc", "QCheckBox", {8, 32, 97, 17}, "God Mode");
  row("chkHut", "grpBuildings", "QCheckBox", {8, 16, 145, 17}, "Hut");
  row("chkBallonHut", "grpBuildings", "QCheckBox", {8, 128, 145, 17}, "Ballon Hut");
  row("chkBlast", "grpSpels", "QCheckBox", {8, 24, 145, 17}, "Blast");
  row("chkMagicalShield", "grpSpels", "QCheckBox", {8, 280, 145, 17}, "Magical Shield");
  row("cbObjectBank", "grpObjBank", "QComboBox", {8, 16, 137, 21}, "");
  row("o__", "grpObjBank", "mhe::PreviewImage", {10, 48, 132, 64}, "");
  row("t__", "grpMapTexture", "mhe::PreviewImage", {9, 48, 135, 120}, "");
  row("txtWarn", "MorvaneHdrEdt", "QLabel", {8, 336, 0, 13},
      "Warning: you may backup the forlder \"levels\" before do any changes.");
  row("txtAbout", "MorvaneHdrEdt", "QLabel", {8, 352, 0, 13},
      "do you want more about Morvane? http://www.example.org/morvane");
}

QString captionOf(const QWidget* control) {
  if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
  return {};
}

void TestWindow::controlStandsWhereItShould() { checkControlPlace(); }
void TestWindow::someControlsStandWhereTheyWereDrawn() { checkControlPlace(); }

void TestWindow::checkControlPlace() {
  QFETCH(QString, parent);
  QFETCH(QString, kind);
  QFETCH(QRect, place);
  QFETCH(QString, caption);

  const auto* control = window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control != nullptr);
  QCOMPARE(control->parentWidget()->objectName(), parent);
  QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
  QCOMPARE(control->pos(), place.topLeft());
  if (kind == "QLabel") {
    QCOMPARE(control->height(), place.height());
    QCOMPARE(control->width(), control->sizeHint().width());
  } else {
    QCOMPARE(control->size(), place.size());
  }
  QCOMPARE(captionOf(control), caption);
  QVERIFY(control->isVisible());
  QVERIFY(control->isEnabled());
}

void TestWindow::windowIsFixedAndHasNoMaximiseButton() {
  QCOMPARE(window->objectName(), QString("MorvaneHdrEdt"));
  QCOMPARE(window->windowTitle(), QString("Morvane HDR Editor"));
  QCOMPARE(window->size(), QSize(522, 371));
  QCOMPARE(window->minimumSize(), window->maximumSize());
  const Qt::WindowFlags flags = window->windowFlags();
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
}

void TestWindow::contactAddressKeepsItsRightEdge() {
  auto* contact = find<QLabel>("txtORBEK");
  QVERIFY(contact->text().endsWith("@example.org"));
  QVERIFY(contact->alignment().testFlag(Qt::AlignRight));
  QCOMPARE(contact->width(), contact->sizeHint().width());
  QCOMPARE(contact->geometry().right() + 1, 510);
  QCOMPARE(contact->y(), 352);
  QCOMPARE(contact->height(), 13);
}

void TestWindow::labelsStayInsideTheWindowApart() {
  const QRect client = window->rect();
  const QRect warn = find<QLabel>("txtWarn")->geometry();
  const QRect about = find<QLabel>("txtAbout")->geometry();
  const QRect contact = find<QLabel>("txtORBEK")->geometry();
  QVERIFY(client.contains(warn));
  QVERIFY(client.contains(about));
  QVERIFY(client.contains(contact));
  QVERIFY2(about.right() < contact.left(), "the about text runs into the contact address");
  const QColor warnColour = find<QLabel>("txtWarn")->palette().color(QPalette::WindowText);
  QCOMPARE(warnColour, QColor(Qt::red));
}

void TestWindow::fontStandsInForMsSansSerif() {
  const QFont asked = window->font();
  QCOMPARE(asked.family(), QString("MS Sans Serif"));
  QCOMPARE(asked.pixelSize(), 11);
  const QFontInfo resolved(find<QCheckBox>("chkBlast")->font());
  QCOMPARE(resolved.family(), QString("Liberation Sans"));
  QCOMPARE(resolved.pixelSize(), 11);
}

QList<QWidget*> TestWindow::captionedControls() const {
  QList<QWidget*> controls;
  for (QWidget* control : window->findChildren<QWidget*>())
    if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QGroupBox*>(control) || qobject_cast<QLabel*>(control))
      controls << control;
  return controls;
}

// The room a control's style leaves for its caption, in the control's own
// coordinates.
QRect captionRoom(QWidget* control) {
  QStyle* style = control->style();
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  }
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = group->alignment();
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    return label.intersected(group->rect());
  }
  return control->contentsRect();
}

void TestWindow::everyCaptionFitsItsControl() {
  for (QWidget* control : captionedControls()) {
    // The blanks around a group's caption show nothing; the letters must show.
    const QString caption = captionOf(control).trimmed();
    if (caption.isEmpty()) continue;
    const QFontMetrics metrics(control->font());
    const QRect room = captionRoom(control);
    const QRect ink = metrics.boundingRect(caption);
    QVERIFY2(metrics.horizontalAdvance(caption) <= room.width(),
             qPrintable(QString("%1: \"%2\" needs %3 pixels, has %4")
                            .arg(control->objectName(), caption)
                            .arg(metrics.horizontalAdvance(caption))
                            .arg(room.width())));
    QVERIFY2(ink.height() <= room.height(), qPrintable(QString("%1: \"%2\" is %3 pixels high, has %4")
                                                           .arg(control->objectName(), caption)
                                                           .arg(ink.height())
                                                           .arg(room.height())));
    QVERIFY2(control->rect().contains(room), qPrintable(control->objectName()));
  }
}

void TestWindow::startsWithNothingOpenOrChosen() {
  QCOMPARE(window->editor().openPath(), std::string());
  QCOMPARE(find<QLineEdit>("edtFileName")->text(), QString());
  for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
    QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(!box->isTristate());
  }
  for (const char* name : {"cbMapTexture", "cbObjectBank"}) {
    QCOMPARE(find<QComboBox>(name)->currentIndex(), -1);
    QCOMPARE(find<QComboBox>(name)->currentText(), QString());
    QVERIFY(!find<QComboBox>(name)->isEditable());
  }
  QVERIFY(find<PreviewImage>("t__")->picture().isNull());
  QVERIFY(find<PreviewImage>("o__")->picture().isNull());
  QCOMPARE(find<QGroupBox>("grpMisc")->title(), QString());
}

// Tab visits every control that takes the focus in the layout's order, and
// comes back to the first.
void TestWindow::tabVisitsControlsInOrder() {
  QStringList order;
  for (const WindowControl& control : kWindowControls)
    if (control.kind != ControlKind::GroupBox && control.kind != ControlKind::Label &&
        control.kind != ControlKind::Preview)
      order << toQString(control.name);
  order << order.first();
  // The start, the way from one group box to the next, and the end, as drawn.
  QCOMPARE(order.mid(0, 7),
           (QStringList{"edtFileName", "btnOpen", "btnSave", "btnReset", "btnClose", "chkFogOfWar", "chkGodMode"}));
  QCOMPARE(order.mid(14, 2), (QStringList{"chkBallonHut", "chkBlast"}));
  QCOMPARE(order.mid(31), (QStringList{"chkMagicalShield", "cbObjectBank", "cbMapTexture", "edtFileName"}));

  // The window takes the focus at the file-name box when it first shows.
  QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
  for (qsizetype i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
  }
}

void TestWindow::enterAndEscapePressNothing_data() {
  QTest::addColumn<QString>("focused");
  QTest::addColumn<int>("key");
  for (const char* focused : {"edtFileName", "btnOpen", "chkHut", "cbMapTexture"}) {
    QTest::addRow("Enter in %s", focused) << focused << int(Qt::Key_Return);
    QTest::addRow("keypad Enter in %s", focused) << focused << int(Qt::Key_Enter);
    QTest::addRow("Escape in %s", focused) << focused << int(Qt::Key_Escape);
  }
}

void TestWindow::enterAndEscapePressNothing() {
  QFETCH(QString, focused);
  QFETCH(int, key);
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QPushButton* button : window->findChildren<QPushButton*>())
    spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
  auto* target = window->findChild<QWidget*>(focused);
  target->setFocus();
  QTest::keyClick(target, Qt::Key(key));
  for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
  QVERIFY(window->isVisible());
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QCOMPARE(window->editor().openPath(), std::string());
}

void TestWindow::fileNameCannotBeTypedInto() {
  auto* name = find<QLineEdit>("edtFileName");
  name->setFocus();
  QTest::keyClicks(name, "typed.hdr");
  QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(name->text(), QString());
  QVERIFY(name->isReadOnly());
  QCOMPARE(name->palette().color(QPalette::Base), window->palette().color(QPalette::Button));
  QCOMPARE(name->focusPolicy(), Qt::StrongFocus);
}

void TestWindow::listsShowEightRowsAndSettingFromCodeIsNoPick() {
  auto* list = find<QComboBox>("cbMapTexture");
  QCOMPARE(list->count(), 36);
  QCOMPARE(list->itemText(10), QString("A"));
  QCOMPARE(list->itemText(35), QString("Z"));
  QCOMPARE(find<QComboBox>("cbObjectBank")->count(), 5);
  // Dropped, the list shows eight entries and scrolls to the rest.
  list->showPopup();
  QAbstractItemView* rows = list->view();
  QTRY_VERIFY(rows->isVisible());
  QCOMPARE(rows->viewport()->height() / rows->sizeHintForRow(0), 8);
  QVERIFY(rows->verticalScrollBar()->isVisible());
  list->hidePopup();

  QSignalSpy picks(list, &QComboBox::activated);
  window->setSelection(List::MapTexture, 4);
  QCOMPARE(picks.count(), 0);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(picks.count(), 1);
  QCOMPARE(window->selection(List::MapTexture), 5);
  window->editor().close();
}

void TestWindow::previewsDrawPicturesAtTheirOwnSize() {
  auto* mapPreview = find<PreviewImage>("t__");
  auto* bankPreview = find<PreviewImage>("o__");
  QImage small(QSize(40, 30), QImage::Format_RGB32);
  small.fill(Qt::blue);

  mapPreview->setPicture(small);
  bankPreview->setPicture(small);
  QCOMPARE(mapPreview->geometry(), QRect(9, 48, 40, 30));
  QCOMPARE(bankPreview->geometry(), QRect(10, 48, 132, 64));
  // Drawn from the top-left corner at its own size, in window pixels.
  const QImage drawn = bankPreview->grab().toImage();
  const auto colourAt = [&](int x, int y) { return drawn.pixelColor(QPoint(x, y) * drawn.devicePixelRatio()); };
  const QColor blue = small.pixelColor(0, 0);
  QCOMPARE(colourAt(0, 0), blue);
  QCOMPARE(colourAt(39, 29), blue);
  QVERIFY(colourAt(40, 30) != blue);

  mapPreview->clear();
  QCOMPARE(mapPreview->size(), QSize(40, 30));
  window->showPreview(List::MapTexture, *findPicture("t05"), "Map texture 5");
  QCOMPARE(mapPreview->size(), QSize(135, 120));
  window->editor().close();
  QVERIFY(mapPreview->picture().isNull());
  QVERIFY(bankPreview->picture().isNull());
}

namespace {

// The carried picture of a holder, decoded here on its own.
QImage carriedPicture(const char* holder) {
  const EmbeddedPicture* carried = findPicture(holder);
  if (carried == nullptr) qFatal("no picture %s", holder);
  const std::optional<DecodedPicture> decoded = decodeJpeg(carried->jpeg);
  if (!decoded) qFatal("picture %s does not decode", holder);
  return QImage(decoded->rgb.data(), decoded->width, decoded->height, decoded->width * 3, QImage::Format_RGB888).copy();
}

// Drops the list and clicks its entry, as a user picks it.
void pickWithTheMouse(QComboBox* list, const QString& label) {
  list->showPopup();
  QAbstractItemView* rows = list->view();
  QTRY_VERIFY(rows->isVisible());
  const QModelIndex entry = rows->model()->index(list->findText(label), 0);
  rows->scrollTo(entry);
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(entry).center());
  QTRY_VERIFY(!rows->isVisible());
}

}  // namespace

void TestWindow::previewShowsThePickedEntrysPicture_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("holder");
  QTest::addColumn<QString>("preview");
  QTest::addColumn<QSize>("size");

  // Labels are base-36 digits, holder names hexadecimal: "A" is t0a, "G"
  // (16) is t10, "Q" (26) is t1a, "Z" (35) is t23.
  const QString base36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int texture = 0; texture < 36; ++texture) {
    const QString label = base36.at(texture);
    const QString holder = QString("t%1").arg(texture, 2, 16, QLatin1Char('0'));
    QTest::addRow("map texture %s", qPrintable(label)) << "cbMapTexture" << label << holder << "t__" << QSize(135, 120);
  }
  // Object bank holders are named after the bank's code in the file.
  const std::pair<const char*, const char*> banks[] = {
      {"1", "o00"}, {"2", "o03"}, {"3", "o04"}, {"4", "o05"}, {"5", "o06"}};
  for (const auto& [label, holder] : banks)
    QTest::addRow("object bank %s", label) << "cbObjectBank" << label << holder << "o__" << QSize(132, 64);
}

void TestWindow::previewShowsThePickedEntrysPicture() {
  QFETCH(QString, list);
  QFETCH(QString, label);
  QFETCH(QString, holder);
  QFETCH(QString, preview);
  QFETCH(QSize, size);

  pickWithTheMouse(find<QComboBox>(qPrintable(list)), label);
  auto* shown = find<PreviewImage>(qPrintable(preview));
  QCOMPARE(shown->picture(), carriedPicture(qPrintable(holder)));
  QCOMPARE(shown->size(), size);
}

void TestWindow::previewFollowsEveryArrowKeyStep() {
  auto* list = find<QComboBox>("cbMapTexture");
  auto* preview = find<PreviewImage>("t__");
  pickWithTheMouse(list, "8");
  list->setFocus();
  for (const char* holder : {"t09", "t0a", "t0b"}) {
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(preview->picture(), carriedPicture(holder));
  }
}

// As on Windows, each step through a dropped-down list picks the entry it
// lands on, and the preview follows before the list closes.
void TestWindow::previewFollowsArrowKeysWhileTheListIsDropped() {
  auto* list = find<QComboBox>("cbObjectBank");
  auto* preview = find<PreviewImage>("o__");
  pickWithTheMouse(list, "1");
  list->showPopup();
  QAbstractItemView* view = list->view();
  QTRY_VERIFY(view->isVisible());
  const std::pair<int, const char*> steps[] = {
      {Qt::Key_Down, "o03"}, {Qt::Key_Down, "o04"}, {Qt::Key_End, "o06"}, {Qt::Key_Up, "o05"}};
  for (const auto& [key, holder] : steps) {
    QTest::keyClick(view, static_cast<Qt::Key>(key));
    QVERIFY(view->isVisible());
    QCOMPARE(list->currentText(), QString::number(list->currentIndex() + 1));
    QCOMPARE(preview->picture(), carriedPicture(holder));
  }
  QTest::keyClick(view, Qt::Key_Escape);
  QTRY_VERIFY(!view->isVisible());
  QCOMPARE(list->currentIndex(), 3);
}

void TestWindow::previewWithNoEntryChosenKeepsWhatItShows() {
  pickWithTheMouse(find<QComboBox>("cbMapTexture"), "Q");
  pickWithTheMouse(find<QComboBox>("cbObjectBank"), "2");
  window->setSelection(List::MapTexture, -1);
  window->setSelection(List::ObjectBank, -1);
  window->editor().selectionChanged(List::MapTexture);
  window->editor().selectionChanged(List::ObjectBank);
  QCOMPARE(find<PreviewImage>("t__")->picture(), carriedPicture("t1a"));
  QCOMPARE(find<PreviewImage>("o__")->picture(), carriedPicture("o03"));

  window->editor().close();
  window->editor().selectionChanged(List::MapTexture);
  window->editor().selectionChanged(List::ObjectBank);
  QVERIFY(find<PreviewImage>("t__")->picture().isNull());
  QVERIFY(find<PreviewImage>("o__")->picture().isNull());
  QCOMPARE(find<PreviewImage>("t__")->size(), QSize(135, 120));
}

// As on Windows, the first step through a dropped-down list with nothing
// chosen lands on the first entry, and End on the last; the next step goes
// on from there.
void TestWindow::droppedListWithNothingChosenStartsAtTheFirstEntry_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("landsOn");
  QTest::addColumn<int>("nextKey");
  for (const char* list : {"cbObjectBank", "cbMapTexture"}) {
    const int last = QString(list) == "cbObjectBank" ? 4 : 35;
    QTest::addRow("Down in %s", list) << list << int(Qt::Key_Down) << 0 << int(Qt::Key_Down);
    QTest::addRow("Up in %s", list) << list << int(Qt::Key_Up) << 0 << int(Qt::Key_Down);
    QTest::addRow("Home in %s", list) << list << int(Qt::Key_Home) << 0 << int(Qt::Key_Down);
    QTest::addRow("End in %s", list) << list << int(Qt::Key_End) << last << int(Qt::Key_Up);
  }
}

void TestWindow::droppedListWithNothingChosenStartsAtTheFirstEntry() {
  QFETCH(QString, list);
  QFETCH(int, key);
  QFETCH(int, landsOn);
  QFETCH(int, nextKey);
  window->editor().close();
  auto* box = find<QComboBox>(qPrintable(list));
  box->showPopup();
  QAbstractItemView* view = box->view();
  QTRY_VERIFY(view->isVisible());
  QTest::keyClick(view, static_cast<Qt::Key>(key));
  QCOMPARE(box->currentIndex(), landsOn);
  QTest::keyClick(view, static_cast<Qt::Key>(nextKey));
  QCOMPARE(box->currentIndex(), nextKey == Qt::Key_Down ? landsOn + 1 : landsOn - 1);
  QTest::keyClick(view, Qt::Key_Escape);
  QTRY_VERIFY(!view->isVisible());
  window->editor().close();
}

// The window is a frame named by its title, each preview an image whose
// description follows the picked entry; group boxes are named without their
// captions' padding, the untitled one "Switches", and the lists and the file
// box by their groups.
void TestWindow::screenReadersGetAFrameImagesAndPlainNames() {
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
  QCOMPARE(frame->role(), QAccessible::Window);
  QCOMPARE(frame->text(QAccessible::Name), QString("Morvane HDR Editor"));

  pickWithTheMouse(find<QComboBox>("cbMapTexture"), "7");
  pickWithTheMouse(find<QComboBox>("cbObjectBank"), "3");
  const std::pair<const char*, const char*> previews[] = {{"t__", "Map texture 7"}, {"o__", "Object bank 3"}};
  for (const auto& [name, description] : previews) {
    QAccessibleInterface* preview = QAccessible::queryAccessibleInterface(find<PreviewImage>(name));
    QCOMPARE(preview->role(), QAccessible::Graphic);
    QVERIFY(!preview->text(QAccessible::Name).isEmpty());
    QCOMPARE(preview->text(QAccessible::Description), QString(description));
  }

  window->editor().close();
  QCOMPARE(QAccessible::queryAccessibleInterface(find<PreviewImage>("t__"))->text(QAccessible::Description), QString());

  // With nothing chosen: a list with an entry chosen is named by its entry
  // on Linux, as Qt does, and labelled by its group (the live tree is read
  // in tests/e2e/accessible_names.sh).
  const std::pair<const char*, const char*> names[] = {{"grpSpels", "Spels"},           {"grpObjBank", "Object Bank"},
                                                       {"grpMisc", "Switches"},         {"edtFileName", "File"},
                                                       {"cbObjectBank", "Object Bank"}, {"cbMapTexture", "Map Texture"},
                                                       {"chkFogOfWar", "Fog of War"}};
  for (const auto& [name, accessibleName] : names)
    QCOMPARE(QAccessible::queryAccessibleInterface(find<QWidget>(name))->text(QAccessible::Name),
             QString(accessibleName));
  QCOMPARE(find<QGroupBox>("grpMisc")->title(), QString());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
