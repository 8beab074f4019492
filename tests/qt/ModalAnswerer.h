// Answers the modal dialogs and message boxes that a click brings up, the way
// a user would: each expected answer handles the next modal window to show.
#pragma once

#include <functional>
#include <memory>

#include <QMessageBox>
#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QTimer>

class QFileDialog;

struct SeenBox {
  QString caption;
  QString text;
  QString informativeText;  // the reason beneath the text, if any
  QMessageBox::Icon icon;
  QString defaultButton;
  QWidget* owner;
};

class ModalAnswerer : public QObject {
  Q_OBJECT

 public:
  ModalAnswerer();

  // The next open dialog: enters name into its file-name box and presses Enter.
  void typeInOpenDialog(const QString& name);
  // The next open dialog: notes the folder it starts in, then cancels it.
  void cancelOpenDialog(QString* startFolder = nullptr);
  // The next message box: notes it and clicks button.
  void answerBox(QMessageBox::StandardButton button);
  // The next message box: notes it and closes it with Escape.
  void closeBox();
  // The next message box: while it is up, act runs, as the box's event loop
  // delivers what the user does to the window behind it; the next answer
  // then answers the box.
  void actWhileBoxIsUp(std::function<void()> act);

  bool allAnswered() const { return answers_.isEmpty(); }
  const QList<SeenBox>& boxes() const { return boxes_; }
  // Modal windows that showed up with no answer waiting (and were closed).
  const QStringList& unexpected() const { return unexpected_; }

 private:
  void answerNext();
  // The modal window as a message box; one that is not is noted and closed.
  QMessageBox* expectBox(QWidget* modal);
  void answerBoxWith(const std::function<void(QMessageBox*)>& answer);

  QTimer poll_;
  QQueue<std::function<void(QWidget*)>> answers_;
  QList<SeenBox> boxes_;
  QStringList unexpected_;
};
