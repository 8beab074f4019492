// The baseline for start-up: a bare Qt Widgets window of the editor's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(522, 371);
  window.show();
  return app.exec();
}
