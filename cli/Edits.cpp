#include "cli/Edits.h"

namespace mhe {

LevelSettings applyEdits(LevelSettings view, const Edits& edits) {
  for (std::size_t i = 0; i < kTickCount; ++i) view.ticks[i] = edits.ticks[i].value_or(view.ticks[i]);
  view.mapTexture = edits.mapTexture.value_or(view.mapTexture);
  view.objectBank = edits.objectBank.value_or(view.objectBank);
  return view;
}

}  // namespace mhe
