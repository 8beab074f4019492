#include "resources/icon/AppIcon.h"

QIcon appIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icon/16x16.png"));
  icon.addFile(QStringLiteral(":/icon/32x32.png"));
  return icon;
}
