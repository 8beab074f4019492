#include "qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "qt/MainWindow.h"
#include "qt/PreviewImage.h"

namespace mhe {
namespace {

// Asked for each class of an object in turn, from its own up to QObject.
QAccessibleInterface* accessibleWithRole(const QString& className, QObject* object) {
  if (className == QLatin1String(MainWindow::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  if (className == QLatin1String(PreviewImage::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  return nullptr;
}

}  // namespace

void installAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(accessibleWithRole);
    return true;
  }();
  (void)installed;
}

}  // namespace mhe
