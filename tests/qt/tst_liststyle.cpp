// The lists are built on Fusion, as the rest of the window, whatever style the
// desktop names: this test runs with QT_STYLE_OVERRIDE=Windows.
#include <QComboBox>
#include <QProxyStyle>
#include <QtTest>

#include "qt/MainWindow.h"

class TestListStyle : public QObject {
  Q_OBJECT

 private slots:
  void listsAreBuiltOnFusion();
};

void TestListStyle::listsAreBuiltOnFusion() {
  QCOMPARE(qgetenv("QT_STYLE_OVERRIDE"), QByteArray("Windows"));
  const mhe::MainWindow window;
  for (const char* name : {"cbMapTexture", "cbObjectBank"}) {
    const auto* list = window.findChild<QComboBox*>(QString::fromLatin1(name));
    QVERIFY(list != nullptr);
    const auto* style = qobject_cast<QProxyStyle*>(list->style());
    QVERIFY(style != nullptr);
    QCOMPARE(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
  }
}

QTEST_MAIN(TestListStyle)
#include "tst_liststyle.moc"
