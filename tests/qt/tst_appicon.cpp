// The icon built into the program: both pictures, at their own sizes, with
// their transparent background intact.
#include <QtTest>

#include "qt/AppIcon.h"

using namespace mhe;

class TestAppIcon : public QObject {
  Q_OBJECT

 private slots:
  void hasBothPictures();
};

void TestAppIcon::hasBothPictures() {
  const QIcon icon = appIcon();
  const QList<QSize> sizes{{16, 16}, {32, 32}};
  QCOMPARE(icon.availableSizes(), sizes);
  for (const QSize& size : sizes) {
    const QImage picture = icon.pixmap(size).toImage();
    QCOMPARE(picture.size(), size);
    // The top right corner lies outside the drawing in both pictures.
    QCOMPARE(picture.pixelColor(size.width() - 1, 0).alpha(), 0);
  }
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
