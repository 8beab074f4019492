// The editor's one window: the controls that hold what is being edited, the
// four file commands and the two list handlers.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <QWidget>

#include "header/EditorState.h"
#include "header/LevelHeader.h"

class PictureHolder;
class PreviewImage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The application title: the window's caption and, as the application's
// display name, the caption of every message box.
inline constexpr const char* kApplicationTitle = "Morvane HDR Editor";

class TMorvaneHdrEdt : public QWidget, public EditorState {
  Q_OBJECT

 public:
  // Builds every control, then runs onCreate, the creation handler that
  // start-up binds, before the window is shown.
  explicit TMorvaneHdrEdt(const std::function<void()>& onCreate = {});

  void LoadHeader();
  void SaveHeader();

  // EditorState, over the controls.
  std::string currentFile() const override;
  void setCurrentFile(const std::string& path) override;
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
  int showMessage(const std::string& text, unsigned style) override;

 public slots:
  void btnOpenClick();
  void btnSaveClick();
  void btnResetClick();
  void btnCloseClick();
  void cbMapTextureChange();
  void cbObjectBankChange();

 private:
  template <typename Control>
  Control* control(const char* name) const;
  void fillLists();
  void connectHandlers();
  void makePictureHolders();
  const PictureHolder* pictureHolder(const QString& name) const;

  QLineEdit* edtFileName;
  QPushButton* btnOpen;
  QPushButton* btnSave;
  QPushButton* btnReset;
  QPushButton* btnClose;
  QComboBox* cbObjectBank;
  QComboBox* cbMapTexture;
  PreviewImage* objectBankPreview;  // o__
  PreviewImage* mapTexturePreview;  // t__
  QLabel* txtWarn;
  std::array<QCheckBox*, kTickCount> tickBoxes;  // in kTicks order

  // Full path of the open header file, 8-bit as the file system holds it;
  // empty while no file is open.
  std::string CurrentFile;
};
