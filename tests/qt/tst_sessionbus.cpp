// The session bus address the program starts with: left as it is when there
// is a bus to reach, "disabled:" when D-Bus would otherwise autolaunch one.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "qt/SessionBus.h"

class TestSessionBus : public QObject {
  Q_OBJECT

 private slots:
  void addressAtStart_data();
  void addressAtStart();
};

void TestSessionBus::addressAtStart_data() {
  QTest::addColumn<QByteArray>("address");  // "unset" for none
  QTest::addColumn<bool>("userBus");        // a socket at $XDG_RUNTIME_DIR/bus
  QTest::addColumn<QByteArray>("expected");

  QTest::newRow("an address is given") << QByteArray("unix:path=/run/user/1000/bus") << false
                                       << QByteArray("unix:path=/run/user/1000/bus");
  QTest::newRow("no address, a user bus") << QByteArray("unset") << true << QByteArray("unset");
  QTest::newRow("no address, no user bus") << QByteArray("unset") << false << QByteArray("disabled:");
}

void TestSessionBus::addressAtStart() {
  QFETCH(QByteArray, address);
  QFETCH(bool, userBus);
  QFETCH(QByteArray, expected);

  QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  int socketFd = -1;
  if (userBus) {
    socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un place{};
    place.sun_family = AF_UNIX;
    const QByteArray path = runtime.filePath("bus").toLocal8Bit();
    qstrncpy(place.sun_path, path.constData(), sizeof place.sun_path);
    QCOMPARE(bind(socketFd, reinterpret_cast<const sockaddr*>(&place), sizeof place), 0);
  }
  if (address == "unset") {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  } else {
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
  }

  mhe::stopSessionBusAutolaunch();

  QCOMPARE(
      qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ? qgetenv("DBUS_SESSION_BUS_ADDRESS") : QByteArray("unset"),
      expected);
  if (socketFd >= 0) close(socketFd);
}

QTEST_APPLESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
