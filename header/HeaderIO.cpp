#include "header/HeaderIO.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "header/LevelHeader.h"
#include "platform/HeaderFile.h"
#include "platform/MessageBoxStyle.h"

using platform::HeaderFile;

namespace {

// The editor's messages. A message that names the file is followed by the
// shown file name in double quotes and " !".
struct Message {
  const char* text;
  bool namesFile;
  unsigned style;
};

constexpr Message kCannotOpen{"Cannot Open File", true, platform::MB_OK | platform::MB_ICONERROR};
constexpr Message kCannotRead{"Cannot Read File", true, platform::MB_OK | platform::MB_ICONERROR};
constexpr Message kCannotWrite{"Cannot Write File", true, platform::MB_OK | platform::MB_ICONERROR};
constexpr Message kSizeMismatch{"Warning: File Size Mismatch!\rDo you want continue?", false,
                                platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2};
constexpr Message kSaved{"Saved!", false, platform::MB_OK | platform::MB_ICONINFORMATION};

int show(EditorState& state, const Message& message) {
  std::string text = message.text;
  if (message.namesFile) text += " \"" + state.shownFileName() + "\" !";
  return state.showMessage(text, message.style);
}

// After a load that fails or is declined no file is open.
void endWithNoFile(EditorState& state) {
  state.setCurrentFile({});
  state.setShownFileName({});
}

// A field travels in the low-order bytes of a 32-bit little-endian buffer.
using FieldBytes = std::array<std::byte, 4>;

std::uint32_t fromLittleEndian(const FieldBytes& bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | std::to_integer<std::uint32_t>(bytes[i]);
  return value;
}

FieldBytes toLittleEndian(std::uint32_t value) {
  FieldBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  return bytes;
}

// Reads the five fields; nothing when any read fails.
std::optional<LevelHeader> readFields(HeaderFile& file) {
  LevelHeader header;
  for (const FieldPlace& place : kFieldPlaces) {
    FieldBytes bytes{};
    if (!file.readAt(place.offset, std::span(bytes).first(place.width))) return std::nullopt;
    setFieldValue(header, place.field, fromLittleEndian(bytes));
  }
  return header;
}

bool writeFields(HeaderFile& file, const LevelHeader& header) {
  for (const FieldPlace& place : kFieldPlaces) {
    const FieldBytes bytes = toLittleEndian(fieldValue(header, place.field));
    if (!file.writeAt(place.offset, std::span(bytes).first(place.width))) return false;
  }
  return true;
}

// Ticks first (spells, buildings, misc), then each list's selection followed
// by its change event, fired even when the selection stays the same so that
// the preview follows.
void showInControls(EditorState& state, const HeaderView& view) {
  for (std::size_t i = 0; i < kTickCount; ++i) state.setTicked(i, view.ticks[i]);
  state.setMapTextureSelection(view.mapTexture);
  state.fireMapTextureChange();
  state.setObjectBankSelection(view.objectBank);
  state.fireObjectBankChange();
}

HeaderView viewOfControls(const EditorState& state) {
  HeaderView view;
  for (std::size_t i = 0; i < kTickCount; ++i) view.ticks[i] = state.ticked(i);
  view.mapTexture = state.mapTextureSelection();
  view.objectBank = state.objectBankSelection();
  return view;
}

enum class LoadOutcome { Read, CannotOpen, Declined, CannotRead };

struct LoadResult {
  LoadOutcome outcome;
  LevelHeader header{};
};

// Opens the file, asks about an unexpected size, reads all five fields and
// closes the file again, so that a failing read changes no control.
LoadResult readHeader(EditorState& state) {
  std::optional<HeaderFile> file = HeaderFile::openForLoad(state.currentFile());
  if (!file) return {LoadOutcome::CannotOpen};
  if (file->size() != kLevelHeaderSize && show(state, kSizeMismatch) != platform::IDYES)
    return {LoadOutcome::Declined};
  std::optional<LevelHeader> header = readFields(*file);
  if (!header) return {LoadOutcome::CannotRead};
  return {LoadOutcome::Read, *header};
}

enum class SaveOutcome { Written, CannotOpen, CannotWrite };

// Writes the twelve bytes in place; Written only once they are on disk.
SaveOutcome writeHeader(const std::string& path, const LevelHeader& header) {
  std::optional<HeaderFile> file = HeaderFile::openForSave(path);
  if (!file) return SaveOutcome::CannotOpen;
  if (!writeFields(*file, header) || !file->syncAndClose()) return SaveOutcome::CannotWrite;
  return SaveOutcome::Written;
}

}  // namespace

void loadHeader(EditorState& state) {
  const LoadResult result = readHeader(state);
  switch (result.outcome) {
    case LoadOutcome::Read:
      showInControls(state, decodeHeader(result.header));
      return;
    case LoadOutcome::CannotOpen:
      show(state, kCannotOpen);
      break;
    case LoadOutcome::CannotRead:
      show(state, kCannotRead);
      break;
    case LoadOutcome::Declined:
      break;
  }
  endWithNoFile(state);
}

void saveHeader(EditorState& state) {
  if (state.currentFile().empty()) return;
  switch (writeHeader(state.currentFile(), encodeHeader(viewOfControls(state)))) {
    case SaveOutcome::Written: show(state, kSaved); return;
    case SaveOutcome::CannotOpen: show(state, kCannotOpen); return;
    case SaveOutcome::CannotWrite: show(state, kCannotWrite); return;
  }
}
