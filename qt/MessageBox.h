// The program's message boxes over Qt.
#pragma once

#include "editor/Messages.h"

class QWidget;

namespace mhe {

// Shows message in a box modal for the whole application, owned by owner
// and captioned kApplicationTitle, and waits for the answer. The detail, when
// not empty, is the box's informative text. A Yes/No box closed without an
// answer answers No.
Answer showMessageBox(QWidget* owner, const ShownMessage& message);

}  // namespace mhe
