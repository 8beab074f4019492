// Reading the current header file into the editor and writing it back, twelve
// bytes in place.
#pragma once

#include "header/EditorState.h"

// Reads the five fields of state.currentFile() into the ticks and selections
// and fires both lists' change events. A file that cannot be opened or read,
// or whose size the user declines, ends with no file open.
void loadHeader(EditorState& state);

// Writes the ticks and selections into state.currentFile(). Does nothing when
// no file is open. Confirms with "Saved!" only when the bytes are on disk.
void saveHeader(EditorState& state);
