#include "qt/MessageBox.h"

#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "editor/Messages.h"

namespace mhe {
namespace {

// Texts are 8-bit in the locale's encoding, as file names are. A carriage
// return alone or before a line feed ends a line.
QString boxText(const std::string& text) {
  QString shown = QFile::decodeName(QByteArray::fromStdString(text));
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QMessageBox::Icon boxIcon(unsigned style) {
  switch (style & kIconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int showMessageBox(QWidget* owner, const std::string& text, const std::string& detail, const std::string& caption,
                   unsigned style) {
  QMessageBox box(owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(QFile::decodeName(QByteArray::fromStdString(caption)));
  // Plain text: a file name with '<' in it is shown as it is.
  box.setTextFormat(Qt::PlainText);
  box.setText(boxText(text));
  if (!detail.empty()) box.setInformativeText(boxText(detail));
  box.setIcon(boxIcon(style));

  const bool yesNo = (style & kButtonsMask) == MB_YESNO;
  if (!yesNo) {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return IDOK;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  const bool noIsDefault = (style & kDefaultButtonMask) == MB_DEFBUTTON2;
  box.setDefaultButton(noIsDefault ? QMessageBox::No : QMessageBox::Yes);
  box.exec();
  return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
}

void showErrorBox(const std::string& message) {
  showMessageBox(nullptr, errorBoxText(message), {}, QGuiApplication::applicationDisplayName().toStdString(),
                 MB_OK | MB_ICONERROR);
}

}  // namespace mhe
