// The editor's one window over Qt: the controls that show what is being
// edited, the two previews and the message boxes, over the editor core.
#pragma once

#include <functional>

#include <QWidget>

#include "editor/Editor.h"
#include "editor/EditorView.h"
#include "editor/Shortcuts.h"
#include "qt/ControlBuilder.h"
#include "qt/PictureCache.h"

class QComboBox;

namespace mhe {

class PreviewImage;

class MainWindow : public QWidget, public EditorView {
  Q_OBJECT

 public:
  // Builds every control, then runs onCreate, the creation handler that
  // start-up binds, before the window is shown.
  explicit MainWindow(const std::function<void()>& onCreate = {});

  // The file commands and list events, which the controls call.
  Editor& editor() { return editor_; }
  // What a button or a shortcut does.
  void run(Command command);

  // EditorView, over the controls.
  void showFileName(const std::string& name) override;
  bool isChecked(std::size_t tick) const override;
  void setChecked(std::size_t tick, bool checked) override;
  int selection(List list) const override;
  void setSelection(List list, int entry) override;
  void showPreview(List list, const EmbeddedPicture& picture, const std::string& description) override;
  void clearPreviews() override;
  Answer showMessage(const ShownMessage& message) override;

 public slots:
  // Open: the open dialog, then the editor opens the picked file.
  void openFile();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Files dropped from a file manager.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  template <typename Widget>
  Widget* widget(ControlId id) const;
  QComboBox* listWidget(List list) const;
  PreviewImage* previewWidget(List list) const;
  void fillLists();
  void connectHandlers();
  void followArrowKeysWhileDropped(List list);

  Controls controls_{};
  PictureCache pictures_;
  Editor editor_{*this};

  // While a list is dropped down, an arrow key steps its selection.
  bool steppingByKey_ = false;
};

}  // namespace mhe
