// What the editor core sees of a window: the controls that show what is
// being edited, the two previews and the message box. It holds no file and
// decides nothing; each front-end implements it over its controls, and the
// tests, the fuzzer and the benchmarks over plain variables.
//
// A front-end tells the core of the user's actions: the four buttons are
// Editor::openPickedFile (after its open dialog), save, reset and close; a
// pick in a list is Editor::selectionChanged.
#pragma once

#include <cstddef>
#include <string>

#include "editor/Lists.h"
#include "editor/Messages.h"
#include "resources/Pictures.h"

namespace mhe {

class EditorView {
 public:
  virtual ~EditorView() = default;

  // edtFileName shows name; empty while no file is open.
  virtual void showFileName(const std::string& name) = 0;

  // One check box per entry of kTicks.
  virtual bool isChecked(std::size_t tick) const = 0;
  virtual void setChecked(std::size_t tick, bool checked) = 0;

  // The list's selected entry, -1 for none. Setting it is no pick: it raises
  // no change event.
  virtual int selection(List list) const = 0;
  virtual void setSelection(List list, int entry) = 0;

  // The list's preview shows picture from its top-left corner, at its own
  // size; the map texture's preview takes the picture's size. description
  // tells screen readers what it shows.
  virtual void showPreview(List list, const EmbeddedPicture& picture, const std::string& description) = 0;
  // Both previews show nothing and keep their size.
  virtual void clearPreviews() = 0;

  // A modal box owned by the window, captioned kApplicationTitle; returns
  // the button the user chose.
  virtual Answer showMessage(const ShownMessage& message) = 0;
};

}  // namespace mhe
