// The message boxes: what each message's buttons, icon and default show,
// what each answer returns, and text shown as it stands.
#include <QTest>
#include <QWidget>

#include "editor/Messages.h"
#include "qt/MessageBox.h"
#include "tests/qt/ModalAnswerer.h"

using namespace mhe;

Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(mhe::Answer)

class TestMessageBox : public QObject {
  Q_OBJECT

 private slots:
  void messageSetsIconButtonsAndAnswer_data();
  void messageSetsIconButtonsAndAnswer();
  void textIsShownAsItStands_data();
  void textIsShownAsItStands();
};

void TestMessageBox::messageSetsIconButtonsAndAnswer_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("answer");  // a button's text, or "close"
  QTest::addColumn<QMessageBox::Icon>("icon");
  QTest::addColumn<QString>("defaultButton");
  QTest::addColumn<mhe::Answer>("returned");

  QTest::newRow("error, OK") << "cannot open"
                             << "OK" << QMessageBox::Critical << "OK" << Answer::Ok;
  QTest::newRow("error, closed") << "cannot open"
                                 << "close" << QMessageBox::Critical << "OK" << Answer::Ok;
  QTest::newRow("information, OK") << "saved"
                                   << "OK" << QMessageBox::Information << "OK" << Answer::Ok;
  QTest::newRow("question, Yes") << "size"
                                 << "Yes" << QMessageBox::Warning << "No" << Answer::Yes;
  QTest::newRow("question, No") << "size"
                                << "No" << QMessageBox::Warning << "No" << Answer::No;
  QTest::newRow("question, closed") << "size"
                                    << "close" << QMessageBox::Warning << "No" << Answer::No;
  QTest::newRow("installation record") << "record"
                                       << "OK" << QMessageBox::Critical << "OK" << Answer::Ok;
}

void TestMessageBox::messageSetsIconButtonsAndAnswer() {
  QFETCH(QString, message);
  QFETCH(QString, answer);
  QFETCH(QMessageBox::Icon, icon);
  QFETCH(QString, defaultButton);
  QFETCH(mhe::Answer, returned);

  const ShownMessage shown = message == "cannot open" ? shownMessage(kCannotOpen, "level.hdr", "No such file.")
                             : message == "saved"     ? shownMessage(kSaved)
                             : message == "size"      ? shownMessage(kSizeMismatch)
                                                      : shownMessage(kUnreadableRecord, "Access denied");
  QWidget owner;
  owner.show();
  ModalAnswerer answerer;
  if (answer == "close")
    answerer.closeBox();
  else if (answer == "Yes")
    answerer.answerBox(QMessageBox::Yes);
  else if (answer == "No")
    answerer.answerBox(QMessageBox::No);
  else
    answerer.answerBox(QMessageBox::Ok);

  QCOMPARE(showMessageBox(&owner, shown), returned);
  QCOMPARE(answerer.boxes().size(), 1);
  const SeenBox& seen = answerer.boxes().first();
  QCOMPARE(seen.caption, QString("Morvane HDR Editor"));
  QCOMPARE(seen.text, QString::fromStdString(shown.text));
  QCOMPARE(seen.informativeText, QString::fromStdString(shown.detail));
  QCOMPARE(seen.icon, icon);
  QCOMPARE(seen.defaultButton, defaultButton);
  QCOMPARE(seen.owner, &owner);
  QVERIFY(answerer.unexpected().isEmpty());
}

void TestMessageBox::textIsShownAsItStands_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("shown");
  QTest::newRow("line feed") << QByteArray("Mismatch!\nGo on?") << "Mismatch!\nGo on?";
  // A file name may hold a carriage return; it ends a line, as in the
  // Windows program's boxes.
  QTest::newRow("carriage return alone") << QByteArray("Mismatch!\rGo on?") << "Mismatch!\nGo on?";
  QTest::newRow("carriage return, line feed") << QByteArray("a\r\nb") << "a\nb";
  QTest::newRow("markup in a file name") << QByteArray("Cannot Open File \"<b>x</b>.hdr\" !")
                                         << "Cannot Open File \"<b>x</b>.hdr\" !";
  QTest::newRow("UTF-8 file name") << QByteArray("\"M\xc3\xa4p.hdr\"") << QString::fromUtf8("\"M\xc3\xa4p.hdr\"");
}

void TestMessageBox::textIsShownAsItStands() {
  QFETCH(QByteArray, text);
  QFETCH(QString, shown);
  ModalAnswerer answerer;
  answerer.answerBox(QMessageBox::Ok);
  showMessageBox(nullptr, ShownMessage{text.toStdString(), {}, Buttons::Ok, Icon::Error, Answer::Ok});
  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().first().text, shown);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
