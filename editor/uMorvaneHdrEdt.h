// The editor's one window.
#pragma once

#include <QWidget>

class TMorvaneHdrEdt : public QWidget {
  Q_OBJECT

 public:
  explicit TMorvaneHdrEdt(QWidget* parent = nullptr);
};
