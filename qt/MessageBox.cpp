#include "qt/MessageBox.h"

#include <string>

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "editor/WindowLayout.h"

namespace mhe {
namespace {

// Texts are 8-bit in the locale's encoding, as file names are. A carriage
// return, alone or before a line feed, ends a line, as it does in the Windows
// program's boxes: a file name may hold one.
QString boxText(const std::string& text) {
  QString shown = QFile::decodeName(QByteArray::fromStdString(text));
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: break;
  }
  return QMessageBox::Information;
}

QMessageBox::StandardButton boxButton(Answer answer) {
  switch (answer) {
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Ok: break;
  }
  return QMessageBox::Ok;
}

}  // namespace

Answer showMessageBox(QWidget* owner, const ShownMessage& message) {
  QMessageBox box(owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(QString::fromUtf8(kApplicationTitle));
  // Plain text: a file name with '<' in it is shown as it is.
  box.setTextFormat(Qt::PlainText);
  box.setText(boxText(message.text));
  if (!message.detail.empty()) box.setInformativeText(boxText(message.detail));
  box.setIcon(boxIcon(message.icon));
  if (message.buttons == Buttons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  box.setDefaultButton(boxButton(message.defaultAnswer));
  box.exec();
  if (message.buttons != Buttons::YesNo) return Answer::Ok;
  return box.clickedButton() == box.button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
}

}  // namespace mhe
