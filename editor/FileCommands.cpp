#include "editor/FileCommands.h"

#include <cstddef>

#include "editor/Messages.h"
#include "levelheader/HeaderFileIO.h"
#include "levelheader/LevelHeader.h"

namespace mhe {
namespace {

int show(EditorState& state, const Message& message, const std::string& detail = {}) {
  return state.showMessage(messageText(message, state.shownFileName()), detail, message.style);
}

// After a load that fails or is declined no file is open.
void endWithNoFile(EditorState& state) {
  state.setCurrentFile({});
  state.setLoadedFile({});
  state.setShownFileName({});
}

// Ticks first (spells, buildings, misc), then each list's selection followed
// by its change event, fired even when the selection stays the same so that
// the preview follows.
void showInControls(EditorState& state, const LevelSettings& view) {
  for (std::size_t i = 0; i < kTickCount; ++i) state.setTicked(i, view.ticks[i]);
  state.setMapTextureSelection(view.mapTexture);
  state.fireMapTextureChange();
  state.setObjectBankSelection(view.objectBank);
  state.fireObjectBankChange();
}

LevelSettings viewOfControls(const EditorState& state) {
  LevelSettings view;
  for (std::size_t i = 0; i < kTickCount; ++i) view.ticks[i] = state.ticked(i);
  view.mapTexture = state.mapTextureSelection();
  view.objectBank = state.objectBankSelection();
  return view;
}

}  // namespace

void loadHeader(EditorState& state) {
  const auto goOnWithSize = [&state](std::uint64_t) { return show(state, kSizeMismatch) == IDYES; };
  // All five fields are read before any control changes, so a failing read
  // leaves the controls as they were.
  const ReadResult result = readLevelHeader(state.currentFile(), goOnWithSize);
  switch (result.outcome) {
    case ReadOutcome::Read:
      state.setLoadedFile(result.file);
      showInControls(state, decodeHeader(result.header));
      return;
    case ReadOutcome::CannotOpen: show(state, kCannotOpen, reasonText(result.error)); break;
    case ReadOutcome::CannotRead: show(state, kCannotRead, reasonText(result.error)); break;
    case ReadOutcome::Declined: break;
  }
  endWithNoFile(state);
}

void saveHeader(EditorState& state) {
  if (state.currentFile().empty()) return;
  const WriteResult result =
      writeLevelHeader(state.currentFile(), encodeHeader(viewOfControls(state)), state.loadedFile());
  switch (result.outcome) {
    case WriteOutcome::Written: show(state, kSaved); return;
    case WriteOutcome::CannotOpen: show(state, kCannotOpen, reasonText(result.error)); return;
    case WriteOutcome::Changed: show(state, kCannotWrite, kChangedReason); return;
    case WriteOutcome::CannotWrite: show(state, kCannotWrite, reasonText(result.error)); return;
  }
}

void openPickedFile(EditorState& state, const std::string& path, const std::string& shownName) {
  state.setCurrentFile(path);
  // The load's messages quote the shown name, so it is set first.
  state.setShownFileName(shownName);
  loadHeader(state);
}

void reloadFile(EditorState& state) {
  if (!state.currentFile().empty()) loadHeader(state);
}

// Clearing a selection from code raises no change event, so the previews are
// emptied here.
void closeFile(EditorState& state) {
  endWithNoFile(state);
  state.setObjectBankSelection(-1);
  state.setMapTextureSelection(-1);
  state.clearPreviews();
  for (std::size_t i = 0; i < kTickCount; ++i) state.setTicked(i, false);
}

}  // namespace mhe
