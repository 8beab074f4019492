// The game's installation record as the 32-bit game sees it in the Wine
// prefix: which key is opened, and what reading a value as text gives.
#include <QtTest>

#include <array>

#include "platform/Registry.h"
#include "tests/support/TempWinePrefix.h"

using namespace mhe;

namespace {

// The key path with single backslashes, as a program asks for it; the system.reg bodies below
// spell each backslash twice, because Wine's registry text escapes it.
constexpr std::string_view kMorvane = "Software\\Skarvel\\Morvane";

// What opening the key and reading "InstallPath" as text gives, as one line.
QString readInstallPath() {
  // The value names passed when opening the key; only "InstallPath" is ever read here, so the list
  // holds just that one.
  const std::array<std::string_view, 1> values{"InstallPath"};
  // An empty optional means no usable key. The last test shows this holds both for a key absent
  // from the file and for a system.reg that cannot be used at all.
  const std::optional<RegistryKey> key = RegistryKey::openLocalMachineReadOnly(kMorvane, values);
  // Each exit gives its own label, so a table row can tell a missing key from a missing value and
  // from a failed read. valueExists is asked only once a key has opened.
  if (!key) return "no key";
  if (!key->valueExists("InstallPath")) return "no value";
  const RegistryText read = key->readString("InstallPath");
  // When error holds a message, the text is not looked at; the message is kept whole so rows can
  // compare it exactly.
  if (read.error) return "error: " + QString::fromStdString(*read.error);
  return "text: " + QString::fromStdString(read.text);
}

}  // namespace

// Each private slot runs as a test function, and readsInstallPath_data supplies the rows that
// readsInstallPath fetches by column name.
class TestRegistry : public QObject {
  Q_OBJECT

 private slots:
  void readsInstallPath_data();
  void readsInstallPath();
  void unusableSystemRegIsNoKey();
};

void TestRegistry::readsInstallPath_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("expected");

  // The number after the bracket follows the key name as in Wine's files. key32 is the same key
  // under Wow6432Node, used by the rows about 32-bit views.
  const QByteArray key = "[Software\\\\Skarvel\\\\Morvane] 1\n";
  const QByteArray key32 = "[Software\\\\Wow6432Node\\\\Skarvel\\\\Morvane] 1\n";
  const QByteArray win64 = "#arch=win64\n\n";
  // Every row built this way has the same key line and differs only in how the InstallPath data is
  // written.
  const auto row = [&](const char* name, const QByteArray& value, const char* expected) {
    QTest::newRow(name) << key + "\"InstallPath\"=" + value + "\n" << QString(expected);
  };
  const QString invalidType = "error: Invalid data type for 'InstallPath'";
  const QString failedData = "error: Failed to get data for 'InstallPath'";

  QTest::newRow("key missing") << QByteArray("[Software\\\\Skarvel] 1\n\"InstallPath\"=\"C:\\\\G\"\n") << "no key";
  QTest::newRow("value missing") << key + "\"Install\"=\"C:\\\\G\"\n"
                                 << "no value";

  row("string", "\"C:\\\\Games\\\\Morvane\"", "text: C:\\Games\\Morvane");
  row("expandable string taken literally", "str(2):\"%ProgramFiles%\\\\Morvane\"", "text: %ProgramFiles%\\Morvane");
  row("empty string", "\"\"", "text: ");
  row("text ends at the first NUL", "\"C:\\\\G\\0ames\"", "text: C:\\G");
  row("non-ASCII in UTF-8", "\"C:\\\\Caf\\xe9\"", "text: C:\\Caf\xc3\xa9");
  // The expected text shows hex(1) data read as two-byte units even when the data has no closing
  // zero unit.
  row("string as hex(1) without closing NUL", "hex(1):43,00,3a,00", "text: C:");
  row("NUL before an odd byte", "hex(1):43,00,00,00,41", "text: C");

  // No data gives empty text whatever the type.
  row("hex(1) with no data", "hex(1):", "text: ");
  row("binary with no data", "hex:", "text: ");
  row("dword-typed with no data", "hex(4):", "text: ");

  // Data of these types that has content is refused with one message. The rows above show the same
  // types with no data still give empty text.
  QTest::newRow("dword") << key + "\"InstallPath\"=dword:00000001\n" << invalidType;
  QTest::newRow("multi-string") << key + "\"InstallPath\"=str(7):\"C:\\\\G\\0\"\n" << invalidType;
  QTest::newRow("binary") << key + "\"InstallPath\"=hex:43,00\n" << invalidType;

  // Malformed text data gives the second message rather than empty or cut text.
  row("half a character", "hex(1):43,00,41", failedData.toUtf8().constData());
  row("lone surrogate", "hex(1):00,d8,41,00,00,00", failedData.toUtf8().constData());
  row("broken hex(1) string", "hex(1):43,00,zz", failedData.toUtf8().constData());
  row("cut-off continuation", "hex(1):43,00,\\", failedData.toUtf8().constData());
  row("string without closing quote", "\"C:\\\\Games", failedData.toUtf8().constData());

  // The 32-bit view of a 64-bit prefix comes first.
  QTest::newRow("win64: 32-bit view first")
      << win64 + key + "\"InstallPath\"=\"C:\\\\64\"\n\n" + key32 + "\"InstallPath\"=\"C:\\\\32\"\n"
      << "text: C:\\32";
  QTest::newRow("win64: key itself when no 32-bit view") << win64 + key + "\"InstallPath\"=\"C:\\\\64\"\n"
                                                         << "text: C:\\64";
  QTest::newRow("win64: 32-bit view without the value, the key itself read")
      << win64 + key + "\"InstallPath\"=\"C:\\\\64\"\n\n" + key32 + "\"Other\"=\"x\"\n"
      << "text: C:\\64";
  QTest::newRow("win64: neither view with the value")
      << win64 + key + "\"Other\"=\"y\"\n\n" + key32 + "\"Other\"=\"x\"\n"
      << "no value";
  // Without the win64 line, Wow6432Node is never consulted, so a key that exists only there reads
  // as no key.
  QTest::newRow("win32: no 32-bit view apart from the key")
      << key32 + "\"InstallPath\"=\"C:\\\\32\"\n\n" + key + "\"InstallPath\"=\"C:\\\\G\"\n"
      << "text: C:\\G";
  QTest::newRow("win32: only under Wow6432Node") << key32 + "\"InstallPath\"=\"C:\\\\32\"\n"
                                                 << "no key";
}

void TestRegistry::readsInstallPath() {
  QFETCH(QByteArray, body);
  QFETCH(QString, expected);
  TempWinePrefix prefix;
  prefix.writeSystemReg(body.toStdString());
  QCOMPARE(readInstallPath(), expected);
}

// Three unusable states of system.reg each count as no key rather than as an error: no file, a
// file in another export format, and a folder at its path.
void TestRegistry::unusableSystemRegIsNoKey() {
  TempWinePrefix prefix;
  QCOMPARE(readInstallPath(), "no key");  // none at all
  writeBytes(prefix.systemReg(),
             "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Skarvel\\Morvane]\n\"InstallPath\"=\"C:\\\\G\"\n");
  QCOMPARE(readInstallPath(), "no key");  // another format
  // The file has to go before a folder can be created at the same path.
  QVERIFY(std::filesystem::remove(prefix.systemReg()));
  QVERIFY(std::filesystem::create_directory(prefix.systemReg()));
  QCOMPARE(readInstallPath(), "no key");  // a folder in its place
}

// The moc output is included because the Q_OBJECT class is declared in this .cpp rather than in a
// header.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
