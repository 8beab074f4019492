// What `set` changes in every file: ticks set or cleared and list entries
// picked, as a user would in the window.
#pragma once

#include <array>
#include <optional>

#include "levelheader/LevelHeader.h"

namespace mhe {

struct Edits {
  std::array<std::optional<bool>, kTickCount> ticks{};  // nothing: left as loaded
  std::optional<int> mapTexture;
  std::optional<int> objectBank;
};

// The window's ticks and selections after the edits.
LevelSettings applyEdits(LevelSettings view, const Edits& edits);

}  // namespace mhe
