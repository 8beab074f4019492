// A second baseline for start-up: the bare window with one line of text, so
// that it pays what every window with a caption pays for loading fonts.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Morvane HDR Editor"));
  window.setFixedSize(522, 371);
  window.show();
  return app.exec();
}
