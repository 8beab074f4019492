// What screen readers are told the window and the previews are.
#pragma once

namespace mhe {

// Makes the main window a frame (a window with a title) and each preview an
// image, rather than the unnamed fillers plain widgets are. Installed once;
// further calls do nothing.
void installAccessibleRoles();

}  // namespace mhe
