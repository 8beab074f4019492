// The program: starts the application, shows the editor window and runs until
// the window is closed. It reads no command-line arguments.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QRegularExpression>

#include "editor/StartFolder.h"
#include "editor/WindowLayout.h"
#include "platform/Process.h"
#include "qt/AppIcon.h"
#include "qt/ControlBuilder.h"
#include "qt/MainWindow.h"
#include "qt/MessageBox.h"
#include "qt/SessionBus.h"
#include "resources/Version.h"

namespace {

// Qt ends the process with an abort when it cannot start the window: no
// display, no platform plugin. While the application starts, its messages are
// held back. A fatal one ends the program with a failure exit code and, on
// stderr, a line of ours followed by Qt's own words: the messages held so far,
// which name the reason ("could not connect to display :1"), then the fatal
// one. Otherwise the held messages are passed on once the application stands.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
std::vector<HeldMessage> heldMessages;

// A message as Qt would print it, each line indented under ours.
QString indented(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  QString lines = qFormatLogMessage(type, context, text).trimmed();
  lines.replace(QRegularExpression(QStringLiteral("^(?=.)"), QRegularExpression::MultilineOption),
                QStringLiteral("  "));
  return lines + u'\n';
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
    return;
  }
  QString said = QStringLiteral("Morvane HDR Editor: cannot start the window; Qt says:\n");
  for (const HeldMessage& held : heldMessages) {
    said += indented(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.text);
  }
  said += indented(type, context, text);
  std::fputs(said.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
  const QtMessageHandler passOn = qInstallMessageHandler(holdStartupMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(passOn);
  for (const HeldMessage& held : heldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
    passOn(held.type, context, held.text);
  }
  heldMessages.clear();
  return app;
}

// The window's creation handler: the folder the first Open starts in, and
// the error box, owned by no window, when the installation record could not
// be read; before the window shows.
void enterStartFolder() {
  const mhe::StartFolder start = mhe::chooseStartFolder();
  mhe::setCurrentDirectory(start.folder);  // a failure leaves it where it was
  if (start.message) mhe::showMessageBox(nullptr, *start.message);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Qt sees the program's own path and nothing else the user typed.
  char programName[] = "MorvaneHdrEdt";
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr};
  int qtArgc = 1;
  mhe::stopSessionBusAutolaunch();
  const std::unique_ptr<QApplication> app = startApplication(qtArgc, qtArgv);

  // The window is laid out in pixels for the Fusion look on every desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(mhe::kApplicationTitle));
  QApplication::setApplicationVersion(QString::fromLatin1(mhe::kVersion));
  // The window's class and Wayland app id match the installed desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.MorvaneHdrEdt"));
  QApplication::setWindowIcon(mhe::appIcon());
  // The message boxes and the open dialog share the window's font, so that
  // start-up loads one font, not two.
  QApplication::setFont(mhe::windowFont());

  mhe::MainWindow window(enterStartFolder);
  window.show();
  QApplication::exec();
  return 0;
}
