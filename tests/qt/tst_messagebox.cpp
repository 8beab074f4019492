// The message boxes: what each style value shows, what each answer returns,
// and the application's own error box.
#include <QTest>
#include <QWidget>

#include "tests/support/ModalAnswerer.h"
#include "qt/MessageBox.h"
#include "editor/Messages.h"

using namespace mhe;

Q_DECLARE_METATYPE(QMessageBox::Icon)

class TestMessageBox : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void styleSetsIconButtonsAndAnswer_data();
  void styleSetsIconButtonsAndAnswer();
  void textIsShownAsItStands_data();
  void textIsShownAsItStands();
  void errorBoxEndsWithAFullStopOnlyAfterLetters_data();
  void errorBoxEndsWithAFullStopOnlyAfterLetters();
};

void TestMessageBox::initTestCase() { QApplication::setApplicationDisplayName(QStringLiteral("Morvane HDR Editor")); }

void TestMessageBox::styleSetsIconButtonsAndAnswer_data() {
  QTest::addColumn<unsigned>("style");
  QTest::addColumn<QString>("answer");  // a button's text, or "close"
  QTest::addColumn<QMessageBox::Icon>("icon");
  QTest::addColumn<QString>("defaultButton");
  QTest::addColumn<int>("returned");

  QTest::newRow("error, OK") << 0x10u << "OK" << QMessageBox::Critical << "OK" << IDOK;
  QTest::newRow("error, closed") << 0x10u << "close" << QMessageBox::Critical << "OK" << IDOK;
  QTest::newRow("information, OK") << 0x40u << "OK" << QMessageBox::Information << "OK" << IDOK;
  QTest::newRow("question, Yes") << 0x134u << "Yes" << QMessageBox::Warning << "No" << IDYES;
  QTest::newRow("question, No") << 0x134u << "No" << QMessageBox::Warning << "No" << IDNO;
  QTest::newRow("question, closed") << 0x134u << "close" << QMessageBox::Warning << "No" << IDNO;
}

void TestMessageBox::styleSetsIconButtonsAndAnswer() {
  QFETCH(unsigned, style);
  QFETCH(QString, answer);
  QFETCH(QMessageBox::Icon, icon);
  QFETCH(QString, defaultButton);
  QFETCH(int, returned);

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

  QCOMPARE(showMessageBox(&owner, "Saved!", {}, "Caption", style), returned);
  QCOMPARE(answerer.boxes().size(), 1);
  const SeenBox& seen = answerer.boxes().first();
  QCOMPARE(seen.caption, QString("Caption"));
  QCOMPARE(seen.icon, icon);
  QCOMPARE(seen.defaultButton, defaultButton);
  QCOMPARE(seen.owner, &owner);
  QVERIFY(answerer.unexpected().isEmpty());
}

void TestMessageBox::textIsShownAsItStands_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("shown");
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
  showMessageBox(nullptr, text.toStdString(), {}, "Caption", MB_OK | MB_ICONERROR);
  QCOMPARE(answerer.boxes().size(), 1);
  QCOMPARE(answerer.boxes().first().text, shown);
}

void TestMessageBox::errorBoxEndsWithAFullStopOnlyAfterLetters_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter") << "Access denied"
                          << "Access denied.";
  QTest::newRow("quote") << "Invalid data type for 'InstallPath'"
                         << "Invalid data type for 'InstallPath'";
  QTest::newRow("full stop") << "Done."
                             << "Done.";
  QTest::newRow("exclamation mark") << "Stop!"
                                    << "Stop!";
  QTest::newRow("slash sorts after '.'") << "in /tmp/"
                                         << "in /tmp/.";
  QTest::newRow("digit") << "code 5"
                         << "code 5.";
}

void TestMessageBox::errorBoxEndsWithAFullStopOnlyAfterLetters() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  ModalAnswerer answerer;
  answerer.answerBox(QMessageBox::Ok);
  showErrorBox(message.toStdString());
  QCOMPARE(answerer.boxes().size(), 1);
  const SeenBox& seen = answerer.boxes().first();
  QCOMPARE(seen.text, shown);
  QCOMPARE(seen.caption, QString("Morvane HDR Editor"));
  QCOMPARE(seen.icon, QMessageBox::Critical);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
