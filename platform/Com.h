// COM on the program's one thread, Windows only, from the first time
// something needs it: the open dialog and the picture decoder do, the window
// does not. Start-up leaves it alone, since starting COM takes as long as
// showing the window (under Wine).
#pragma once

namespace mhe {

// Starts COM in a single-threaded apartment on this thread, once; it stays
// until the program ends.
void useCom();

}  // namespace mhe
