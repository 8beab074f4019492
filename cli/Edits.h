// What `set` and `apply` change in a file: ticks set or cleared and list
// entries picked, as a user would in the window, and the header a save
// writes for them.
#pragma once

#include <array>
#include <optional>

#include "levelheader/LevelHeader.h"

namespace mhe {

struct Edits {
  std::array<std::optional<bool>, kTickCount> ticks{};  // nothing: left as loaded
  std::array<std::optional<int>, kListCount> selections{};  // by List; nothing: left as loaded
};

// The window's ticks and selections after the edits.
LevelSettings applyEdits(LevelSettings settings, const Edits& edits);

// Edits that give every tick and every list as settings has them: --from.
Edits editsShowing(const LevelSettings& settings);

// base, with every edit that top makes made as top makes it.
Edits overlay(Edits base, const Edits& top);

// The edits that change something of settings; none at all when settings
// already have what they ask for.
Edits differingFrom(const Edits& edits, const LevelSettings& settings);
bool isEmpty(const Edits& edits);

// The header a save writes for the edits by the window's rules: read as the
// window shows it, edited, and encoded afresh, so bits without a check box
// are cleared and the other normalisations happen too.
LevelHeader savedByWindow(const LevelHeader& read, const Edits& edits);

// The header with the edits made and nothing else: a ticked box gets its
// bit (the one a save writes), an unticked one loses every bit it is read
// from, a picked list entry writes its value; every other bit stays.
LevelHeader savedOnlyNamed(LevelHeader read, const Edits& edits);

}  // namespace mhe
