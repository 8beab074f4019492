#include "qt/MainWindow.h"

#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "editor/Drop.h"
#include "editor/Shortcuts.h"
#include "editor/WindowLayout.h"
#include "platform/Process.h"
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

// The dropped items as local paths, 8-bit as the file system holds them; an
// item that is no local file is an empty path.
std::vector<std::string> droppedPaths(const QMimeData& data) {
  std::vector<std::string> paths;
  for (const QUrl& url : data.urls())
    paths.push_back(url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString() : std::string());
  return paths;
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
  setAcceptDrops(true);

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
// by code does not. The shortcuts work from any control of the window, and
// not while a message box or the open dialog is up.
void MainWindow::connectHandlers() {
  for (const ButtonCommand& button : kButtonCommands) {
    connect(widget<QPushButton>(button.button), &QPushButton::clicked, this,
            [this, command = button.command] { run(command); });
  }
  for (const Shortcut& shortcut : kShortcuts) {
    auto* keys = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(shortcut.letter)), this);
    connect(keys, &QShortcut::activated, this, [this, command = shortcut.command] { run(command); });
  }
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

// A drop that would open a file is taken; others are refused, and the
// pointer says so, as is every drop while a message box is up.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!editor_.showsMessage() && droppedFileToOpen(droppedPaths(*event->mimeData()))) event->acceptProposedAction();
}

// The file opens once the drop is over: the file manager waits for the drop
// to end, and a message box the file brings would keep it waiting. As after
// a pick in the open dialog, the current directory becomes the file's folder
// first (a failure leaves it where it was).
void MainWindow::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  QMetaObject::invokeMethod(
      this,
      [this, dropped = droppedPaths(*event->mimeData())] {
        const std::optional<std::string> path = fileToOpenOnDrop(editor_, dropped);
        if (!path) return;
        setCurrentDirectory(folderOf(*path));
        editor_.openPickedFile(*path);
      },
      Qt::QueuedConnection);
}

void MainWindow::run(Command command) {
  const Editor::FrontEndCommand own = editor_.run(command);
  if (own == Editor::FrontEndCommand::PickFileToOpen) openFile();
  if (own == Editor::FrontEndCommand::CloseWindow) close();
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
