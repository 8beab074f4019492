// The view contract (tests/support/ViewContract.h) for the Qt window: its
// controls are read and used as a user sees and uses them, and its message
// boxes answered by ModalAnswerer.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <utility>

#include "qt/MainWindow.h"
#include "qt/PictureCache.h"
#include "qt/PreviewImage.h"
#include "tests/qt/ModalAnswerer.h"
#include "tests/support/ViewContract.h"

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

mhe::Icon iconOf(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical: return mhe::Icon::Error;
    case QMessageBox::Warning: return mhe::Icon::Warning;
    default: return mhe::Icon::Information;
  }
}

// The window is up, as the user sees it.
class QtProbe {
 public:
  QtProbe() { window_.show(); }

  mhe::Editor& editor() { return window_.editor(); }
  mhe::EditorView& view() { return window_; }

  std::string fileNameShown() { return control<QLineEdit>(mhe::kFileNameBox)->text().toStdString(); }
  bool checkedShown(std::size_t tick) { return control<QCheckBox>(mhe::tickBox(tick))->isChecked(); }
  int selectionShown(mhe::List list) { return control<QComboBox>(mhe::listBox(list))->currentIndex(); }

  // The carried picture whose pixels the preview holds.
  const mhe::EmbeddedPicture* previewShown(mhe::List list) {
    const QImage& shown = control<mhe::PreviewImage>(mhe::previewOf(list))->picture();
    if (shown.isNull()) return nullptr;
    for (const mhe::EmbeddedPicture& picture : mhe::embeddedPictures())
      if (pictures_.image(picture) == shown) return &picture;
    return nullptr;
  }
  std::optional<Size> previewSize(mhe::List list) {
    const QSize size = control<mhe::PreviewImage>(mhe::previewOf(list))->size();
    return Size{size.width(), size.height()};
  }

  void clickTick(std::size_t tick) { control<QCheckBox>(mhe::tickBox(tick))->click(); }
  // As a user's pick: the entry is chosen and the list says it was activated.
  void pick(mhe::List list, int entry) {
    auto* box = control<QComboBox>(mhe::listBox(list));
    box->setCurrentIndex(entry);
    emit box->activated(entry);
  }

  // A drop makes the dropped file's folder current, as the open dialog does.
  static constexpr bool kDropEntersFolder = true;
  // Dropped on the file-name box of the shown window, through the window's
  // own routing of drag events to the control under the pointer, or its
  // nearest parent that takes drops; the drop comes only when the drag was
  // taken. Then the events waiting run: the file opens once
  // the drop is over.
  void drop(const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
      urls << (path.empty() ? QUrl("https://example.org/level.hdr")
                            : QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    QWindow* window = window_.windowHandle();
    const QPoint at = control<QLineEdit>(mhe::kFileNameBox)->mapTo(&window_, QPoint(5, 5));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (enter.isAccepted()) {
      QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window, &dropped);
    } else {
      QDragLeaveEvent leave;
      QCoreApplication::sendEvent(window, &leave);
    }
    QCoreApplication::processEvents();
  }

  void answerNextBox(mhe::Answer answer) {
    answerer_.answerBox(answer == mhe::Answer::Yes  ? QMessageBox::Yes
                        : answer == mhe::Answer::No ? QMessageBox::No
                                                    : QMessageBox::Ok);
  }
  void whileNextBoxIsUp(std::function<void()> act) { answerer_.actWhileBoxIsUp(std::move(act)); }
  // What the shortcut's key runs (tst_filecommands presses the keys).
  void press(mhe::Command command) { window_.run(command); }
  bool windowShown() { return window_.isVisible(); }
  std::vector<ShownBox> boxes() {
    std::vector<ShownBox> seen;
    for (const SeenBox& box : answerer_.boxes()) {
      const mhe::Answer preset = box.defaultButton == "Yes"  ? mhe::Answer::Yes
                                 : box.defaultButton == "No" ? mhe::Answer::No
                                                             : mhe::Answer::Ok;
      seen.push_back({box.caption.toStdString(), box.text.toStdString(), box.informativeText.toStdString(),
                      iconOf(box.icon), preset});
    }
    // A modal window that came with no answer waiting.
    for (const QString& other : answerer_.unexpected())
      seen.push_back({"unexpected", other.toStdString(), "", mhe::Icon::Error, mhe::Answer::Ok});
    return seen;
  }

 private:
  template <typename Widget>
  Widget* control(mhe::ControlId id) {
    return window_.findChild<Widget*>(toQString(mhe::control(id).name));
  }

  mhe::MainWindow window_;
  mhe::PictureCache pictures_;
  ModalAnswerer answerer_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ViewContract, QtProbe);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, DropContract, QtProbe);

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
