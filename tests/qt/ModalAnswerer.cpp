#include "tests/qt/ModalAnswerer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

ModalAnswerer::ModalAnswerer() {
  connect(&poll_, &QTimer::timeout, this, &ModalAnswerer::answerNext);
  poll_.start(20);
}

void ModalAnswerer::answerNext() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  if (answers_.isEmpty()) {
    unexpected_ << QString::fromLatin1(modal->metaObject()->className()) + ": " + modal->windowTitle();
    modal->close();
    return;
  }
  answers_.dequeue()(modal);
}

void ModalAnswerer::typeInOpenDialog(const QString& name) {
  answers_.enqueue([this, name](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      unexpected_ << "wanted an open dialog, got " + modal->windowTitle();
      modal->close();
      return;
    }
    auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
    nameBox->setFocus();
    // The whole name at once: typed key by key, the dialog's completion and
    // its selection of matching files (which arrive while typing) rewrite
    // the text under the keys.
    nameBox->setText(name);
    QTest::keyClick(nameBox, Qt::Key_Return);
  });
}

void ModalAnswerer::cancelOpenDialog(QString* startFolder) {
  answers_.enqueue([this, startFolder](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      unexpected_ << "wanted an open dialog, got " + modal->windowTitle();
      modal->close();
      return;
    }
    if (startFolder != nullptr) *startFolder = dialog->directory().absolutePath();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
}

QMessageBox* ModalAnswerer::expectBox(QWidget* modal) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (box == nullptr) {
    unexpected_ << "wanted a message box, got " + modal->windowTitle();
    modal->close();
  }
  return box;
}

void ModalAnswerer::answerBoxWith(const std::function<void(QMessageBox*)>& answer) {
  answers_.enqueue([this, answer](QWidget* modal) {
    QMessageBox* box = expectBox(modal);
    if (box == nullptr) return;
    const QPushButton* preset = box->defaultButton();
    boxes_ << SeenBox{box->windowTitle(),
                      box->text(),
                      box->informativeText(),
                      box->icon(),
                      preset != nullptr ? preset->text().remove('&') : QString(),
                      box->parentWidget()};
    answer(box);
  });
}

void ModalAnswerer::answerBox(QMessageBox::StandardButton button) {
  answerBoxWith([button](QMessageBox* box) { QTest::mouseClick(box->button(button), Qt::LeftButton); });
}

void ModalAnswerer::closeBox() {
  answerBoxWith([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
}

// In an event of its own, so that the polling goes on meanwhile: a box that
// act brings up is answered too.
void ModalAnswerer::actWhileBoxIsUp(std::function<void()> act) {
  answers_.enqueue([this, act](QWidget* modal) {
    if (expectBox(modal) != nullptr) QTimer::singleShot(0, this, act);
  });
}
