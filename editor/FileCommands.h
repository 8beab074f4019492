// The four file commands, Open (after the user picked a file), Save, Reset
// and Close, written once for every front-end over its EditorState, and the
// load and save beneath them.
#pragma once

#include <string>

#include "editor/EditorState.h"

namespace mhe {

// Makes path the current file, shows shownName in edtFileName and loads it.
void openPickedFile(EditorState& state, const std::string& path, const std::string& shownName);

// Loads the current file again, dropping unsaved edits; nothing when no file
// is open.
void reloadFile(EditorState& state);

// Forgets the open file without touching it and clears every control.
void closeFile(EditorState& state);

// Reads the five fields of the current file into the ticks and selections and
// fires both lists' change events. A file that cannot be opened or read, or
// whose size the user declines, ends with no file open.
void loadHeader(EditorState& state);

// Save: writes the ticks and selections into the current file; nothing when
// no file is open. Confirms with "Saved!" only when the bytes are on disk.
void saveHeader(EditorState& state);

}  // namespace mhe
