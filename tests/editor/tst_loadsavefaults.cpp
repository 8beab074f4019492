// Load and save when the file calls really fail: the driver runs under
// libfiu's fiu-run with a failure point enabled (and the errno it sets), or
// with our own pwrite() that stops half-way.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/HeaderFiles.h"

namespace {

const QString kUntouchedView = "view: 000000000000000000000000000 -1 -1";

struct Run {
  QStringList output;
  QByteArray fileAfter;
};

}  // namespace

class TestLoadSaveFaults : public QObject {
  Q_OBJECT

 private slots:
  void driverWithoutFault();
  void failingCalls_data();
  void failingCalls();

 private:
  // Runs the driver on a fresh file holding fixture; an empty fiu command
  // list runs it with no fault at all.
  Run runDriver(const QString& operation, const QStringList& fiuCommands, bool shortWrite, const QByteArray& fixture);

  QTemporaryDir dir_;
  const QByteArray fixture_ = randomBytes(616, 2);
};

Run TestLoadSaveFaults::runDriver(const QString& operation, const QStringList& fiuCommands, bool shortWrite,
                                  const QByteArray& fixture) {
  const QString file = dir_.filePath("level.hdr");
  writeBytes(file, fixture);

  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (shortWrite) environment.insert("LD_PRELOAD", SHORT_WRITE_SHIM);
  process.setProcessEnvironment(environment);
  if (fiuCommands.isEmpty()) {
    process.start(LOADSAVE_DRIVER, {operation, file});
  } else {
    QStringList arguments{"-x", "-f", ""};  // no remote control pipes
    for (const QString& command : fiuCommands) arguments << "-c" << command;
    process.start(FIU_RUN, arguments << LOADSAVE_DRIVER << operation << file);
  }
  process.waitForFinished();
  QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    qWarning() << "driver failed:" << process.readAllStandardError();
  return {output.replace(file, "<path>").split('\n', Qt::SkipEmptyParts), readBytes(file)};
}

// The runs without a fault that the cases below compare with.
void TestLoadSaveFaults::driverWithoutFault() {
  const Run load = runDriver("load", {}, false, fixture_);
  QCOMPARE(load.output.size(), 4);
  QVERIFY(load.output[0].startsWith("event: cbMapTextureChange"));
  QVERIFY(load.output[1].startsWith("event: cbObjectBankChange"));
  QCOMPARE(load.output[2], "current: <path>");
  QVERIFY(load.output[3] != kUntouchedView);

  const Run save = runDriver("save", {}, false, fixture_);
  QCOMPARE(save.output, (QStringList{"message 0x40: Saved!", "current: <path>"}));
  QCOMPARE(save.fileAfter, afterSave(fixture_, QByteArray::fromHex("54 55 09 00"
                                                                   "50 81 00 00"
                                                                   "23 06 02 00")));
}

void TestLoadSaveFaults::failingCalls_data() {
  QTest::addColumn<QString>("operation");
  QTest::addColumn<QStringList>("fiuCommands");
  QTest::addColumn<bool>("shortWrite");
  // What the user sees; empty when it must be what a run without the fault shows.
  QTest::addColumn<QStringList>("output");
  QTest::addColumn<bool>("fileUntouched");
  QTest::addColumn<int>("size");  // of the file; 616 unless the row says

  const QStringList asWithoutFault;
  const QString cannotOpen = R"(message 0x10: Cannot Open File "level.hdr" !)";
  const QString cannotRead = R"(message 0x10: Cannot Read File "level.hdr" !)";
  const QString cannotWrite = R"(message 0x10: Cannot Write File "level.hdr" !)";

  QTest::newRow("load: open fails (EACCES)")
      << "load" << QStringList{"enable name=posix/io/oc/open,failinfo=13"} << false
      << QStringList{cannotOpen, "reason: Permission denied.", "current: ", kUntouchedView} << true << 616;
  QTest::newRow("load: pread fails (EIO)")
      << "load" << QStringList{"enable name=posix/io/rw/pread,failinfo=5"} << false
      << QStringList{cannotRead, "reason: Input/output error.", "current: ", kUntouchedView} << true << 616;
  QTest::newRow("load: pread interrupted once (EINTR)")
      << "load" << QStringList{"enable name=posix/io/rw/pread,failinfo=4,onetime"} << false << asWithoutFault << true
      << 616;
  QTest::newRow("load: every pread short")
      << "load" << QStringList{"enable name=posix/io/rw/pread/reduce"} << false << asWithoutFault << true << 616;
  // Everything was read before; closing a file that was only read loses nothing.
  QTest::newRow("load: close fails (EIO)")
      << "load" << QStringList{"enable name=posix/io/oc/close,failinfo=5"} << false << asWithoutFault << true << 616;

  QTest::newRow("save: open fails (EACCES)")
      << "save" << QStringList{"enable name=posix/io/oc/open,failinfo=13"} << false
      << QStringList{cannotOpen, "reason: Permission denied.", "current: <path>"} << true << 616;
  QTest::newRow("save: pwrite fails (ENOSPC)")
      << "save" << QStringList{"enable name=posix/io/rw/pwrite,failinfo=28"} << false
      << QStringList{cannotWrite, "reason: No space left on the disk.", "current: <path>"} << true << 616;
  // What was written before the failure is written back.
  QTest::newRow("save: pwrite short, then the disk is full")
      << "save" << QStringList{} << true
      << QStringList{cannotWrite, "reason: No space left on the disk.", "current: <path>"} << true << 616;
  // ... and a short file that grew is cut back to its length.
  QTest::newRow("save: pwrite short, then the disk is full, 30-byte file")
      << "save" << QStringList{} << true
      << QStringList{cannotWrite, "reason: No space left on the disk.", "current: <path>"} << true << 30;
  QTest::newRow("save: pwrite interrupted once (EINTR)")
      << "save" << QStringList{"enable name=posix/io/rw/pwrite,failinfo=4,onetime"} << false << asWithoutFault << false
      << 616;
  QTest::newRow("save: every pwrite short")
      << "save" << QStringList{"enable name=posix/io/rw/pwrite/reduce"} << false << asWithoutFault << false << 616;
  QTest::newRow("save: fdatasync fails (EIO)")
      << "save" << QStringList{"enable name=posix/io/sync/fdatasync,failinfo=5"} << false
      << QStringList{cannotWrite, "reason: Input/output error.", "current: <path>"} << true << 616;
  // The bytes were on disk before the close failed.
  QTest::newRow("save: close fails (EIO)")
      << "save" << QStringList{"enable name=posix/io/oc/close,failinfo=5"} << false
      << QStringList{cannotWrite, "reason: Input/output error.", "current: <path>"} << false << 616;
}

void TestLoadSaveFaults::failingCalls() {
  QFETCH(QString, operation);
  QFETCH(QStringList, fiuCommands);
  QFETCH(bool, shortWrite);
  QFETCH(QStringList, output);
  QFETCH(bool, fileUntouched);
  QFETCH(int, size);

  const QByteArray fixture = fixture_.left(size);
  const Run clean = runDriver(operation, {}, false, fixture);
  const Run faulty = runDriver(operation, fiuCommands, shortWrite, fixture);

  if (output.isEmpty()) {
    QCOMPARE(faulty.output, clean.output);
    QCOMPARE(faulty.fileAfter, clean.fileAfter);
  } else {
    QCOMPARE(faulty.output, output);
  }
  if (fileUntouched) QCOMPARE(faulty.fileAfter, fixture);
}

QTEST_APPLESS_MAIN(TestLoadSaveFaults)
#include "tst_loadsavefaults.moc"
