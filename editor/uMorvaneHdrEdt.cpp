#include "editor/uMorvaneHdrEdt.h"

TMorvaneHdrEdt::TMorvaneHdrEdt(QWidget* parent) : QWidget(parent) {
  setObjectName("MorvaneHdrEdt");
  setWindowTitle("Morvane HDR Editor");
  setFixedSize(522, 371);
}
