// The built program as the desktop starts it: with no display it says so and
// fails; whatever arguments it is given, it reads none.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>


class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void withoutADisplayItSaysSoInOneLine();
  void argumentsAreNotRead();

 private:
  static QProcessEnvironment environment(const QString& platform);
  QTemporaryDir emptyWinePrefix;
};

QProcessEnvironment TestStartup::environment(const QString& platform) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", platform);
  return env;
}

void TestStartup::withoutADisplayItSaysSoInOneLine() {
  QProcess program;
  QProcessEnvironment env = environment("xcb");
  env.insert("WINEPREFIX", emptyWinePrefix.path());
  program.setProcessEnvironment(env);
  program.start(PROGRAM, {});
  QVERIFY(program.waitForFinished(30000));

  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
  QVERIFY(program.exitCode() != 0);
  const QString said = QString::fromLocal8Bit(program.readAllStandardError());
  QCOMPARE(said.count('\n'), 1);
  QVERIFY2(said.endsWith('\n') && said.contains("display"), qPrintable(said));
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// Qt would act on these (another platform, its help text, an unknown style);
// the program passes them to nobody and starts as usual.
void TestStartup::argumentsAreNotRead() {
  QProcess program;
  QProcessEnvironment env = environment("offscreen");
  env.insert("WINEPREFIX", emptyWinePrefix.path());
  program.setProcessEnvironment(env);
  program.start(PROGRAM, {"-platform", "xcb", "--help", "-reverse", "level.hdr"});
  QVERIFY(program.waitForStarted());
  QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
  program.kill();
  program.waitForFinished();
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
