#include <QApplication>

#include "editor/uMorvaneHdrEdt.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  TMorvaneHdrEdt window;
  window.show();
  return app.exec();
}
