// What the file commands see of a front-end's window: the controls that hold
// what is being edited, the two lists' change events and the message box.
// Each front-end implements it over its controls; tests, the fuzzer and the
// benchmark over plain variables.
#pragma once

#include <cstddef>
#include <string>

#include "levelheader/HeaderFileIO.h"

namespace mhe {

class EditorState {
 public:
  virtual ~EditorState() = default;

  // Full path of the header file being edited; empty while no file is open.
  virtual std::string currentFile() const = 0;
  virtual void setCurrentFile(const std::string& path) = 0;

  // What the last load read of the current file; a save writes only over it.
  virtual LoadedFile loadedFile() const = 0;
  virtual void setLoadedFile(const LoadedFile& file) = 0;

  // The bare file name shown in edtFileName.
  virtual std::string shownFileName() const = 0;
  virtual void setShownFileName(const std::string& name) = 0;

  // One tick per entry of kTicks.
  virtual bool ticked(std::size_t tick) const = 0;
  virtual void setTicked(std::size_t tick, bool on) = 0;

  // Selected entries of cbMapTexture and cbObjectBank, -1 for none.
  // Setting a selection raises no change event.
  virtual int mapTextureSelection() const = 0;
  virtual void setMapTextureSelection(int entry) = 0;
  virtual int objectBankSelection() const = 0;
  virtual void setObjectBankSelection(int entry) = 0;

  // Run the handler bound to the list's change event, as a user's pick would.
  virtual void fireMapTextureChange() = 0;
  virtual void fireObjectBankChange() = 0;

  // Both previews show nothing.
  virtual void clearPreviews() = 0;

  // A modal message box owned by the window, captioned with the application
  // title: text, and beneath it detail when that is not empty. style is a
  // combination of the values in editor/Messages.h; returns the button
  // chosen (IDOK, IDYES, IDNO).
  virtual int showMessage(const std::string& text, const std::string& detail, unsigned style) = 0;
};

}  // namespace mhe
