#include "editor/Editor.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/Process.h"

namespace mhe {

void Editor::openPickedFile(const std::string& path) {
  if (showingMessage_) return;
  open_ = OpenFile{path, {}};
  // The load's messages quote the name, which shows first.
  view_.showFileName(openFileName());
  load(Loading::First);
}

void Editor::save() {
  if (showingMessage_ || !open_) return;
  const WriteResult result = writeLevelHeader(open_->path, encodeHeader(shownSettings()), open_->loaded);
  // The next save compares the file with what this one left in it.
  if (result.outcome == WriteOutcome::Written) open_->loaded = result.file;
  const OutcomeMessage told = outcomeMessage(result);
  show(told.message, told.reason);
}

void Editor::reset() {
  if (!showingMessage_ && open_) load(Loading::Again);
}

// Clearing a selection raises no change event, so the previews are emptied
// here.
void Editor::close() {
  if (showingMessage_) return;
  open_.reset();
  view_.showFileName({});
  for (const List list : kLists) view_.setSelection(list, -1);
  view_.clearPreviews();
  for (std::size_t i = 0; i < kTickCount; ++i) view_.setChecked(i, false);
}

Editor::FrontEndCommand Editor::run(Command command) {
  if (showingMessage_) return FrontEndCommand::None;
  switch (command) {
    case Command::Open: return FrontEndCommand::PickFileToOpen;
    case Command::Save: save(); break;
    case Command::Reset: reset(); break;
    case Command::Close: close(); break;
    case Command::Quit: return FrontEndCommand::CloseWindow;
  }
  return FrontEndCommand::None;
}

void Editor::selectionChanged(List list) {
  if (!showingMessage_) showPreviewOf(list);
}

void Editor::showPreviewOf(List list) {
  const int entry = view_.selection(list);
  if (const EmbeddedPicture* picture = previewPicture(list, entry))
    view_.showPreview(list, *picture, previewDescription(list, entry));
}

const std::string& Editor::openPath() const {
  static const std::string none;
  return open_ ? open_->path : none;
}

// All five fields are read before any control changes, so a failing read
// leaves the controls as they were; a load that fails or is declined leaves
// no file open, but for a Reset of a picked file that changed since it was
// picked, which keeps it open with the edits on screen.
void Editor::load(Loading loading) {
  const auto goOnWithSize = [this](std::uint64_t) { return show(kSizeMismatch) == Answer::Yes; };
  const ReadResult result = readLevelHeader(open_->path, goOnWithSize);
  if (result.outcome == ReadOutcome::Read) {
    open_->loaded = result.file;
    showSettings(decodeHeader(result.header));
    return;
  }
  if (const std::optional<OutcomeMessage> told = outcomeMessage(result)) show(told->message, told->reason);
  if (loading == Loading::Again && result.error == FileError::ChangedSincePicked) return;
  open_.reset();
  view_.showFileName({});
}

// Ticks first (spells, buildings, switches), then each list's selection
// followed by its change event, raised even when the selection stays the
// same so that the preview follows.
void Editor::showSettings(const LevelSettings& settings) {
  for (std::size_t i = 0; i < kTickCount; ++i) view_.setChecked(i, settings.ticks[i]);
  for (const List list : kLists) {
    view_.setSelection(list, settings.selection(list));
    showPreviewOf(list);
  }
}

LevelSettings Editor::shownSettings() const {
  LevelSettings settings;
  for (std::size_t i = 0; i < kTickCount; ++i) settings.ticks[i] = view_.isChecked(i);
  for (const List list : kLists) settings.selection(list) = view_.selection(list);
  return settings;
}

std::string Editor::openFileName() const { return open_ ? fileNameOf(open_->path) : std::string(); }

// The one place a box goes up: the commands look at showingMessage_ first.
Answer Editor::show(const Message& message, std::string detail) {
  showingMessage_ = true;
  const Answer answer = view_.showMessage(shownMessage(message, openFileName(), std::move(detail)));
  showingMessage_ = false;
  return answer;
}

}  // namespace mhe
