// The editor: the open file and the four file commands, Open (after the user
// picked a file), Save, Reset and Close, with the list events, written once
// for every front-end over its EditorView.
//
// A message box is modal: while one is up, the editor takes no command and
// no list event, though a front-end's nested event loop (or a drop that
// reaches the window behind the box) may still deliver one; each is ignored.
#pragma once

#include <optional>
#include <string>

#include "editor/EditorView.h"
#include "editor/Shortcuts.h"
#include "levelheader/HeaderFileIO.h"
#include "levelheader/LevelHeader.h"

namespace mhe {

class Editor {
 public:
  // The view outlives the editor.
  explicit Editor(EditorView& view) : view_(view) {}
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Open: path, the full path the user picked, becomes the open file and is
  // loaded into the view; edtFileName shows its name. A file that cannot be
  // opened or read, or whose size the user declines, ends with no file open
  // and the controls as they were.
  void openPickedFile(const std::string& path);

  // Save: writes the view's ticks and selections into the open file, only
  // while it is the file that was loaded; nothing when no file is open.
  // Confirms with "Saved!" only when the bytes are on disk.
  void save();

  // Reset: loads the open file again, dropping unsaved edits; nothing when
  // no file is open. A file that fails to load ends as Open's does, except a
  // picked file that changed since it was picked (in a web page): it stays
  // open with the edits on screen, since only a new pick reads it.
  void reset();

  // Close: forgets the open file without touching it and clears every
  // control.
  void close();

  // A button's or a shortcut's command: Save, Reset and Close run here;
  // Open (its dialog) and Quit (closing the window) are the front-end's own,
  // so the answer says which of those it runs. While a message box is up
  // nothing runs, not even those.
  enum class FrontEndCommand { None, PickFileToOpen, CloseWindow };
  FrontEndCommand run(Command command);

  // The user picked an entry of list: its preview shows the entry's picture.
  void selectionChanged(List list);

  // Full path of the open file; empty while no file is open.
  const std::string& openPath() const;

  // Whether a message box is up; the commands above do nothing meanwhile,
  // and a front-end runs none of its own (Open's dialog, Quit).
  bool showsMessage() const { return showingMessage_; }

 private:
  struct OpenFile {
    std::string path;
    LoadedFile loaded;      // what the last load or save left in the file; a save writes only over it
  };

  // Whether the open file is loaded for the first time or again (Reset).
  enum class Loading { First, Again };
  void load(Loading loading);
  // The list's preview shows its entry's picture; with no entry chosen it
  // keeps what it shows.
  void showPreviewOf(List list);
  // The open file's name as edtFileName shows it; empty while none is open.
  std::string openFileName() const;
  void showSettings(const LevelSettings& settings);
  LevelSettings shownSettings() const;
  Answer show(const Message& message, std::string detail = {});

  EditorView& view_;
  std::optional<OpenFile> open_;
  bool showingMessage_ = false;
};

}  // namespace mhe
