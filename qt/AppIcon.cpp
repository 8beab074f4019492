#include "qt/AppIcon.h"

#include <QPixmap>

// The drawings themselves: an XPM file is C source. Reading them needs no
// image format plugin, which keeps start-up short.
#include "resources/icon/MorvaneHdrEdt-16.xpm"
#include "resources/icon/MorvaneHdrEdt-32.xpm"

namespace mhe {

QIcon appIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(MorvaneHdrEdt_16));
  icon.addPixmap(QPixmap(MorvaneHdrEdt_32));
  return icon;
}

}  // namespace mhe
