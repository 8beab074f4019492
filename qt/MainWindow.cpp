#include "qt/MainWindow.h"

#include <optional>
#include <string>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "editor/WindowLayout.h"
#include "qt/Accessibility.h"
#include "qt/MessageBox.h"
#include "qt/OpenDialog.h"
#include "qt/PreviewImage.h"

namespace mhe {
namespace {

// Texts are 8-bit in the locale's encoding, as file names are.
QString fromLocal8Bit(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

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

QComboBox* MainWindow::listWidget(List list) const { return widget<QComboBox>(listBox(list)); }
PreviewImage* MainWindow::previewWidget(List list) const { return widget<PreviewImage>(previewOf(list)); }

MainWindow::MainWindow(const std::function<void()>& onCreate)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  installAccessibleRoles();
  setObjectName(QString::fromUtf8(kWindowName));
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  setFont(windowFont());
  setFixedSize(kClientWidth, kClientHeight);

  controls_ = buildControls(*this);
  fillLists();
  connectHandlers();
  widget<QWidget>(kFileNameBox)->setFocus();

  if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());

  if (onCreate) onCreate();
}

// Adding the first entry selects it; the lists start with nothing chosen.
void MainWindow::fillLists() {
  for (const List list : kLists) {
    QComboBox* box = listWidget(list);
    for (int entry = 0; entry < entryCount(list); ++entry)
      box->addItem(QString::fromStdString(entryLabel(list, entry)));
    box->setCurrentIndex(-1);
  }
}

// Only a pick by the user runs a list's handler (activated); a selection set
// by code does not.
void MainWindow::connectHandlers() {
  connect(widget<QPushButton>(kOpenButton), &QPushButton::clicked, this, &MainWindow::openFile);
  connect(widget<QPushButton>(kSaveButton), &QPushButton::clicked, this, [this] { editor_.save(); });
  connect(widget<QPushButton>(kResetButton), &QPushButton::clicked, this, [this] { editor_.reload(); });
  connect(widget<QPushButton>(kCloseButton), &QPushButton::clicked, this, [this] { editor_.close(); });
  for (const List list : kLists) {
    connect(listWidget(list), &QComboBox::activated, this, [this, list] { editor_.selectionChanged(list); });
    followArrowKeysWhileDropped(list);
  }
}

// Qt moves only the highlight of a dropped-down list and picks on Enter. As
// on Windows, each arrow step here picks the entry it lands on and the
// preview follows at once; a mouse passing over the entries picks nothing.
void MainWindow::followArrowKeysWhileDropped(List list) {
  QComboBox* box = listWidget(list);
  QAbstractItemView* view = box->view();
  view->installEventFilter(this);
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, box, list](const QModelIndex& current) {
            if (!steppingByKey_ || !current.isValid() || current.row() == box->currentIndex()) return;
            box->setCurrentIndex(current.row());
            editor_.selectionChanged(list);
          });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!isStepKey(event)) return QWidget::eventFilter(watched, event);
  // With nothing chosen, the dropped view still marks its first entry as
  // current, so a step down would skip it and Home would stay. As on
  // Windows, the first step then lands on the first entry (End on the last).
  for (const List list : kLists) {
    QComboBox* box = listWidget(list);
    if (box->view() == watched && box->currentIndex() == -1 &&
        static_cast<const QKeyEvent*>(event)->key() != Qt::Key_End)
      box->view()->selectionModel()->clearCurrentIndex();
  }
  // The view handles the key now, so the step is known to come from it.
  steppingByKey_ = true;
  watched->event(event);
  steppingByKey_ = false;
  return true;
}

void MainWindow::openFile() {
  if (const std::optional<std::string> picked = pickHeaderFile(this)) editor_.openPickedFile(*picked);
}

void MainWindow::showFileName(const std::string& name) {
  widget<QLineEdit>(kFileNameBox)->setText(fromLocal8Bit(name));
}

bool MainWindow::isChecked(std::size_t tick) const { return widget<QCheckBox>(tickBox(tick))->isChecked(); }
void MainWindow::setChecked(std::size_t tick, bool checked) { widget<QCheckBox>(tickBox(tick))->setChecked(checked); }

int MainWindow::selection(List list) const { return listWidget(list)->currentIndex(); }
void MainWindow::setSelection(List list, int entry) { listWidget(list)->setCurrentIndex(entry); }

void MainWindow::showPreview(List list, const EmbeddedPicture& picture, const std::string& description) {
  PreviewImage* preview = previewWidget(list);
  preview->setPicture(pictures_.image(picture));
  preview->setAccessibleDescription(QString::fromStdString(description));
}

void MainWindow::clearPreviews() {
  for (const List list : kLists) {
    previewWidget(list)->clear();
    previewWidget(list)->setAccessibleDescription({});
  }
}

Answer MainWindow::showMessage(const ShownMessage& message) { return showMessageBox(this, message); }

}  // namespace mhe
