// The editor's one window over Qt: the controls that hold what is being
// edited, the four file commands and the two previews.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include <QWidget>

#include "editor/EditorState.h"
#include "levelheader/LevelHeader.h"
#include "qt/ControlBuilder.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace mhe {

class PictureHolder;
class PreviewImage;

class MainWindow : public QWidget, public EditorState {
  Q_OBJECT

 public:
  // Builds every control, then runs onCreate, the creation handler that
  // start-up binds, before the window is shown.
  explicit MainWindow(const std::function<void()>& onCreate = {});

  // EditorState, over the controls.
  std::string currentFile() const override;
  void setCurrentFile(const std::string& path) override;
  LoadedFile loadedFile() const override;
  void setLoadedFile(const LoadedFile& file) override;
  std::string shownFileName() const override;
  void setShownFileName(const std::string& name) override;
  bool ticked(std::size_t tick) const override;
  void setTicked(std::size_t tick, bool on) override;
  int mapTextureSelection() const override;
  void setMapTextureSelection(int entry) override;
  int objectBankSelection() const override;
  void setObjectBankSelection(int entry) override;
  void fireMapTextureChange() override;
  void fireObjectBankChange() override;
  void clearPreviews() override;
  int showMessage(const std::string& text, const std::string& detail, unsigned style) override;

 public slots:
  void openFile();
  void saveFile();
  void reloadFile();
  void closeFile();
  void showMapTexturePreview();
  void showObjectBankPreview();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <typename Widget>
  Widget* widget(ControlId id) const;
  void fillLists();
  void connectHandlers();
  void followArrowKeysWhileDropped(QComboBox* list, void (MainWindow::*showPreview)());
  void makePictureHolders();
  const PictureHolder* pictureHolder(const std::string& name) const;
  // Shows the named holder's picture; with no entry chosen (no name) the
  // preview keeps what it showed.
  void showPicture(PreviewImage& preview, const std::optional<std::string>& name, const std::string& description);

  Controls controls_;
  QLineEdit* fileNameBox_;
  QComboBox* objectBankList_;
  QComboBox* mapTextureList_;
  PreviewImage* objectBankPreview_;               // o__
  PreviewImage* mapTexturePreview_;               // t__
  std::array<QCheckBox*, kTickCount> tickBoxes_;  // in kTicks order

  // Full path of the open header file, 8-bit as the file system holds it;
  // empty while no file is open.
  std::string currentFile_;
  LoadedFile loadedFile_;

  // While a list is dropped down, an arrow key steps its selection.
  bool steppingByKey_ = false;
};

}  // namespace mhe
