// The program's icon: one picture 16 x 16 and one 32 x 32.
#pragma once

#include <QIcon>

namespace mhe {

// Needs a QGuiApplication.
QIcon appIcon();

}  // namespace mhe
