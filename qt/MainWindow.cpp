#include "qt/MainWindow.h"

#include <optional>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "editor/FileCommands.h"
#include "editor/Previews.h"
#include "editor/WindowLayout.h"
#include "qt/Accessibility.h"
#include "qt/ControlBuilder.h"
#include "qt/MessageBox.h"
#include "qt/OpenDialog.h"
#include "qt/PictureHolder.h"
#include "qt/PreviewImage.h"
#include "resources/Pictures.h"

namespace mhe {
namespace {

// Texts are 8-bit in the locale's encoding, as file names are.
QString fromLocal8Bit(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }
std::string toLocal8Bit(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Keys that move the highlight of a dropped-down list.
bool isStepKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
  }
}

}  // namespace

template <typename Widget>
Widget* MainWindow::widget(ControlId id) const {
  return static_cast<Widget*>(controls_[id.index]);
}

MainWindow::MainWindow(const std::function<void()>& onCreate)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  installAccessibleRoles();
  setObjectName(QString::fromUtf8(kWindowName));
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  setFont(windowFont());
  setFixedSize(kClientWidth, kClientHeight);

  controls_ = buildControls(*this);
  fileNameBox_ = widget<QLineEdit>(kFileNameBox);
  objectBankList_ = widget<QComboBox>(listBox(List::ObjectBank));
  mapTextureList_ = widget<QComboBox>(listBox(List::MapTexture));
  objectBankPreview_ = widget<PreviewImage>(previewOf(List::ObjectBank));
  mapTexturePreview_ = widget<PreviewImage>(previewOf(List::MapTexture));
  for (std::size_t i = 0; i < kTickCount; ++i) tickBoxes_[i] = widget<QCheckBox>(tickBox(i));

  fillLists();
  makePictureHolders();
  connectHandlers();
  fileNameBox_->setFocus();

  if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());

  if (onCreate) onCreate();
}

// Adding the first entry selects it; the lists start with nothing chosen.
void MainWindow::fillLists() {
  for (const List list : kLists) {
    auto* box = widget<QComboBox>(listBox(list));
    for (int entry = 0; entry < entryCount(list); ++entry)
      box->addItem(QString::fromStdString(entryLabel(list, entry)));
    box->setCurrentIndex(-1);
  }
}

void MainWindow::makePictureHolders() {
  for (const EmbeddedPicture& picture : embeddedPictures()) new PictureHolder(picture, this);
}

// Holder names are compared without regard to case: "t0A" finds t0a.
const PictureHolder* MainWindow::pictureHolder(const std::string& name) const {
  const QString wanted = QString::fromStdString(name);
  for (const PictureHolder* holder : findChildren<const PictureHolder*>(Qt::FindDirectChildrenOnly))
    if (holder->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return holder;
  return nullptr;
}

// Only a pick by the user runs a list's handler (activated); a selection set
// by code does not.
void MainWindow::connectHandlers() {
  connect(widget<QPushButton>(kOpenButton), &QPushButton::clicked, this, &MainWindow::openFile);
  connect(widget<QPushButton>(kSaveButton), &QPushButton::clicked, this, &MainWindow::saveFile);
  connect(widget<QPushButton>(kResetButton), &QPushButton::clicked, this, &MainWindow::reloadFile);
  connect(widget<QPushButton>(kCloseButton), &QPushButton::clicked, this, &MainWindow::closeFile);
  connect(mapTextureList_, &QComboBox::activated, this, &MainWindow::showMapTexturePreview);
  connect(objectBankList_, &QComboBox::activated, this, &MainWindow::showObjectBankPreview);
  followArrowKeysWhileDropped(mapTextureList_, &MainWindow::showMapTexturePreview);
  followArrowKeysWhileDropped(objectBankList_, &MainWindow::showObjectBankPreview);
}

// Qt moves only the highlight of a dropped-down list and picks on Enter. As
// on Windows, each arrow step here picks the entry it lands on and the
// preview follows at once; a mouse passing over the entries picks nothing.
void MainWindow::followArrowKeysWhileDropped(QComboBox* list, void (MainWindow::*showPreview)()) {
  QAbstractItemView* view = list->view();
  view->installEventFilter(this);
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, list, showPreview](const QModelIndex& current) {
            if (!steppingByKey_ || !current.isValid() || current.row() == list->currentIndex()) return;
            list->setCurrentIndex(current.row());
            (this->*showPreview)();
          });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!isStepKey(event)) return QWidget::eventFilter(watched, event);
  // The view handles the key now, so the step is known to come from it.
  steppingByKey_ = true;
  watched->event(event);
  steppingByKey_ = false;
  return true;
}

void MainWindow::openFile() {
  const std::optional<std::string> picked = pickHeaderFile(this);
  if (!picked) return;
  const QString name = QFileInfo(fromLocal8Bit(*picked)).fileName();
  openPickedFile(*this, *picked, toLocal8Bit(name));
}

void MainWindow::saveFile() { saveHeader(*this); }
void MainWindow::reloadFile() { mhe::reloadFile(*this); }
void MainWindow::closeFile() { mhe::closeFile(*this); }

// The preview shows the chosen entry's picture. With no entry chosen it keeps
// what it showed.
void MainWindow::showMapTexturePreview() {
  const int entry = mapTextureList_->currentIndex();
  showPicture(*mapTexturePreview_, mapTexturePictureName(entry), mapTextureDescription(entry));
}

void MainWindow::showObjectBankPreview() {
  const int entry = objectBankList_->currentIndex();
  showPicture(*objectBankPreview_, objectBankPictureName(entry), objectBankDescription(entry));
}

void MainWindow::showPicture(PreviewImage& preview, const std::optional<std::string>& name,
                             const std::string& description) {
  const PictureHolder* holder = name ? pictureHolder(*name) : nullptr;
  if (holder == nullptr) return;
  preview.setPicture(holder->picture());
  preview.setAccessibleDescription(QString::fromStdString(description));
}

std::string MainWindow::currentFile() const { return currentFile_; }
void MainWindow::setCurrentFile(const std::string& path) { currentFile_ = path; }

LoadedFile MainWindow::loadedFile() const { return loadedFile_; }
void MainWindow::setLoadedFile(const LoadedFile& file) { loadedFile_ = file; }

std::string MainWindow::shownFileName() const { return toLocal8Bit(fileNameBox_->text()); }
void MainWindow::setShownFileName(const std::string& name) { fileNameBox_->setText(fromLocal8Bit(name)); }

bool MainWindow::ticked(std::size_t tick) const { return tickBoxes_.at(tick)->isChecked(); }
void MainWindow::setTicked(std::size_t tick, bool on) { tickBoxes_.at(tick)->setChecked(on); }

int MainWindow::mapTextureSelection() const { return mapTextureList_->currentIndex(); }
void MainWindow::setMapTextureSelection(int entry) { mapTextureList_->setCurrentIndex(entry); }
int MainWindow::objectBankSelection() const { return objectBankList_->currentIndex(); }
void MainWindow::setObjectBankSelection(int entry) { objectBankList_->setCurrentIndex(entry); }

void MainWindow::fireMapTextureChange() { showMapTexturePreview(); }
void MainWindow::fireObjectBankChange() { showObjectBankPreview(); }

void MainWindow::clearPreviews() {
  for (PreviewImage* preview : {objectBankPreview_, mapTexturePreview_}) {
    preview->clear();
    preview->setAccessibleDescription({});
  }
}

int MainWindow::showMessage(const std::string& text, const std::string& detail, unsigned style) {
  return showMessageBox(this, text, detail, QGuiApplication::applicationDisplayName().toStdString(), style);
}

}  // namespace mhe
