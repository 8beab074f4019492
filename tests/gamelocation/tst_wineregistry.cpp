// The reader of Wine's registry files: the line forms, escapes and value
// types Wine writes, and what it makes of lines it cannot parse.
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QtTest>

#include <array>

#include "gamelocation/WineRegistry.h"

using namespace mhe;

namespace {

constexpr std::string_view kMorvane = "Software\\Skarvel\\Morvane";

std::optional<WineRegistry> parse(const QByteArray& text, std::span<const std::string_view> keys,
                                  std::span<const std::string_view> values = {}) {
  return parseWineRegistry(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), keys, values);
}

QByteArray registryFile(const QByteArray& body) { return "WINE REGISTRY Version 2\n" + body; }

// The types whose data is UTF-16 text; 6 is a symbolic link's target.
bool isTextType(std::uint32_t type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ || type == 6;
}

// String data shown as its UTF-16 units ("C:\Games\0"), other data as hex
// bytes ("2a 00 00 00").
QString dataText(const WineValue& value) {
  QString text;
  if (isTextType(value.type) && value.data.size() % 2 == 0) {
    for (std::size_t i = 0; i < value.data.size(); i += 2) {
      const auto unit = static_cast<unsigned>(value.data[i] | (value.data[i + 1] << 8));
      if (unit == 0) {
        text += "\\0";
      } else if (unit >= 0x20 && unit < 0x7f) {
        text += QChar(static_cast<char16_t>(unit));
      } else {
        text += QStringLiteral("\\x{%1}").arg(unit, 0, 16);
      }
    }
    return text;
  }
  for (const std::uint8_t byte : value.data) text += QStringLiteral("%1 ").arg(byte, 2, 16, QChar('0'));
  return text.trimmed();
}

// What a registry file says of one value, as one line of text.
QString outcome(const std::optional<WineRegistry>& registry, std::string_view valueName) {
  if (!registry) return "not a registry file";
  const WineKey& key = registry->keys.at(0);
  if (!key.exists) return "key missing";
  const WineValue* value = key.findValue(valueName);
  if (value == nullptr) return "value missing";
  if (!value->readable) return "unreadable";
  return QStringLiteral("type %1: %2").arg(value->type).arg(dataText(*value));
}

// The same, with the data given by its size alone.
QString sizeOutcome(const std::optional<WineRegistry>& registry, std::string_view valueName) {
  const QString said = outcome(registry, valueName);
  if (!said.startsWith("type")) return said;
  const WineValue* value = registry->keys.at(0).findValue(valueName);
  return QStringLiteral("type %1, %2 bytes").arg(value->type).arg(value->data.size());
}

}  // namespace

class TestWineRegistry : public QObject {
  Q_OBJECT

 private slots:
  void readsValues_data();
  void readsValues();
  void readsArchitecture_data();
  void readsArchitecture();
  void readsFileWrittenByWine();
  void unreadableFileIsNoRegistry();
  void keepsWhatAPathNeeds_data();
  void keepsWhatAPathNeeds();
  void readsUpTo64MiB_data();
  void readsUpTo64MiB();
  void findsTheKeyWhereverABlockEnds();

 private:
  QString writtenToFile(const QByteArray& text);
  QTemporaryDir dir_;
};

void TestWineRegistry::readsValues_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QByteArray>("valueName");
  QTest::addColumn<QString>("expected");

  const QByteArray key = "[Software\\\\Skarvel\\\\Morvane] 1797151550\n#time=1dd8ade5324e96a\n";
  const auto row = [&](const char* name, const QByteArray& body, const char* expected) {
    QTest::newRow(name) << registryFile(key + body) << QByteArray("InstallPath") << QString(expected);
  };

  // The file's first line.
  QTest::newRow("no version line") << QByteArray(key + "\"InstallPath\"=\"x\"\n") << QByteArray("InstallPath")
                                   << "not a registry file";
  QTest::newRow("other version") << "WINE REGISTRY Version 1\n" + key + "\"InstallPath\"=\"x\"\n"
                                 << QByteArray("InstallPath") << "not a registry file";
  QTest::newRow("byte order mark") << "\xef\xbb\xbfWINE REGISTRY Version 2\n" + key + "\"InstallPath\"=\"x\"\n"
                                   << QByteArray("InstallPath") << "not a registry file";
  QTest::newRow("empty file") << QByteArray() << QByteArray("InstallPath") << "not a registry file";
  QTest::newRow("CRLF line ends")
      << QByteArray(
             "WINE REGISTRY Version 2\r\n\r\n[Software\\\\Skarvel\\\\Morvane] 1\r\n\"InstallPath\"=\"C:\\\\G\"\r\n")
      << QByteArray("InstallPath") << "type 1: C:\\G\\0";

  // The value forms Wine writes.
  row("string", "\"InstallPath\"=\"C:\\\\Games\\\\Morvane\"\n", "type 1: C:\\Games\\Morvane\\0");
  row("empty string", "\"InstallPath\"=\"\"\n", "type 1: \\0");
  row("str: string", "\"InstallPath\"=str:\"x\"\n", "type 1: x\\0");
  row("expandable string", "\"InstallPath\"=str(2):\"%ProgramFiles%\\\\M\"\n", "type 2: %ProgramFiles%\\M\\0");
  row("multi-string", "\"InstallPath\"=str(7):\"a\\0b\\0\"\n", "type 7: a\\0b\\0\\0");
  row("dword", "\"InstallPath\"=dword:0000002a\n", "type 4: 2a 00 00 00");
  row("binary", "\"InstallPath\"=hex:00,ff,10\n", "type 3: 00 ff 10");
  row("binary over three lines", "\"InstallPath\"=hex:01,02,\\\n  03,\\\n  04\n", "type 3: 01 02 03 04");
  row("string as hex(1)", "\"InstallPath\"=hex(1):43,00,3a,00,00,00\n", "type 1: C:\\0");
  row("hex(2) with no data", "\"InstallPath\"=hex(2):\n", "type 2: ");
  row("other type as hex(N)", "\"InstallPath\"=hex(ffff0007):01\n", "type 4294901767: 01");

  // Escapes in strings: \x takes up to four hex digits, octal up to three,
  // any other escaped character stands for itself; bytes above 0x7f are UTF-8.
  row("escapes", "\"InstallPath\"=\"\\\\\\\"\\n\\r\\t\\x00e9\\x41z\\xq\\101\\7\\q\"\n",
      "type 1: \\\"\\x{a}\\x{d}\\x{9}\\x{e9}AzxqA\\x{7}q\\0");
  row("UTF-8 and a stray byte", "\"InstallPath\"=\"Caf\xc3\xa9\xff!\"\n", "type 1: Caf\\x{e9}!\\0");
  row("four-byte UTF-8", "\"InstallPath\"=\"\xf0\x9f\x8e\xae\"\n", "type 1: \\x{d83c}\\x{dfae}\\0");

  // Names.
  row("value name in other case", "\"iNSTALLpATH\"=\"x\"\n", "type 1: x\\0");
  row("spaces around =", "  \"InstallPath\" =  \"x\"\n", "type 1: x\\0");
  QTest::newRow("key name in other case, doubled separator")
      << registryFile("[sOFTWARE\\\\\\\\skarvel\\\\MORVANE\\\\] 1\n\"InstallPath\"=\"x\"\n")
      << QByteArray("InstallPath") << "type 1: x\\0";
  QTest::newRow("escaped quote in a value name")
      << registryFile(key + "\"Install\\\"Path\"=\"x\"\n") << QByteArray("Install\"Path") << "type 1: x\\0";
  QTest::newRow("default value") << registryFile(key + "@=\"d\"\n") << QByteArray("") << "type 1: d\\0";
  QTest::newRow("only a key below it") << registryFile(
                                              "[Software\\\\Skarvel\\\\Morvane\\\\Sub] 1\n\"InstallPath\"=\"x\"\n")
                                       << QByteArray("InstallPath") << "value missing";
  QTest::newRow("other key") << registryFile("[Software\\\\Skarvel\\\\Morvane2] 1\n\"InstallPath\"=\"x\"\n")
                             << QByteArray("InstallPath") << "key missing";
  QTest::newRow("key after other keys, after spaces")
      << registryFile("[Other] 1\n\"InstallPath\"=\"no\"\n \t[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"x\"\n")
      << QByteArray("InstallPath") << "type 1: x\\0";
  QTest::newRow("key's name in another key's value")
      << registryFile("[Other] 1\n@=\"[Software\\\\Skarvel\\\\Morvane]\"\n\"InstallPath\"=\"x\"\n")
      << QByteArray("InstallPath") << "key missing";
  QTest::newRow("key name starting with a separator")
      << registryFile("[\\\\Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"x\"\n") << QByteArray("InstallPath")
      << "key missing";
  QTest::newRow("key in two blocks") << registryFile(key + "\"A\"=\"a\"\n\n[Other] 1\n\"InstallPath\"=\"no\"\n\n" +
                                                     key + "\"InstallPath\"=\"x\"\n")
                                     << QByteArray("InstallPath") << "type 1: x\\0";
  row("later line replaces earlier", "\"InstallPath\"=\"x\"\n\"installpath\"=dword:1\n", "type 4: 01 00 00 00");

  // Lines Wine cannot parse.
  row("comments and stray lines", "; comment\nstray text\n#class=\"c\"\n\"InstallPath\"=\"x\"\n", "type 1: x\\0");
  row("value name without closing quote", "\"InstallPath=\"x\n", "value missing");
  row("value without =", "\"InstallPath\" \"x\"\n", "value missing");
  QTest::newRow("values after a malformed key line")
      << registryFile(key + "[Software\\\\Skarvel\\\\Broken\n\"InstallPath\"=\"x\"\n") << QByteArray("InstallPath")
      << "value missing";
  row("string without closing quote", "\"InstallPath\"=\"C:\\\\Games\n", "unreadable");
  row("string cut by a NUL byte", QByteArray("\"InstallPath\"=\"ab\0c\"\n", 21), "unreadable");
  row("unknown data tag", "\"InstallPath\"=foo\n", "unreadable");
  row("broken hex(1) string", "\"InstallPath\"=hex(1):43,00,zz\n", "unreadable");
  row("hex byte over ff", "\"InstallPath\"=hex:100\n", "unreadable");
  row("hex( without ):", "\"InstallPath\"=hex(1:43,00\n", "unreadable");
  row("continuation cut off by the end", "\"InstallPath\"=hex(1):43,00,\\\n", "unreadable");
  row("continuation into a line that is none", "\"InstallPath\"=hex:01,\\\n\"Next\"=\"x\"\n", "unreadable");
  QTest::newRow("a line taken as continuation is not read again")
      << registryFile(key + "\"InstallPath\"=hex:01,\\\n\"Next\"=\"x\"\n") << QByteArray("Next") << "value missing";
}

void TestWineRegistry::readsValues() {
  QFETCH(QByteArray, file);
  QFETCH(QByteArray, valueName);
  QFETCH(QString, expected);
  const std::array keys{kMorvane};
  const std::array values{std::string_view(valueName.constData(), static_cast<std::size_t>(valueName.size()))};
  const std::optional<WineRegistry> registry = parse(file, keys, values);
  QCOMPARE(outcome(registry, valueName.toStdString()), expected);

  // A file reads as its text does.
  const std::optional<WineRegistry> fromFile = readWineRegistry(writtenToFile(file).toStdString(), keys, values);
  QCOMPARE(outcome(fromFile, valueName.toStdString()), expected);
}

void TestWineRegistry::readsArchitecture_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("expected");

  const QByteArray key = "\n[Software\\\\Skarvel\\\\Morvane] 1\n";
  QTest::newRow("none") << registryFile(key) << "win32";
  QTest::newRow("win32") << registryFile("#arch=win32\n" + key) << "win32";
  QTest::newRow("win64") << registryFile(";; comment\n\n#arch=win64\n" + key) << "win64";
  QTest::newRow("win64, CRLF") << QByteArray("WINE REGISTRY Version 2\r\n#arch=win64\r\n") << "win64";
  QTest::newRow("unknown architecture") << registryFile("#arch=win128\n" + key) << "not a registry file";
  QTest::newRow("contradicting lines") << registryFile("#arch=win32\n#arch=win64\n" + key) << "not a registry file";
  QTest::newRow("after a key it is an option of the key") << registryFile(key + "#arch=win64\n") << "win32";
}

void TestWineRegistry::readsArchitecture() {
  QFETCH(QByteArray, file);
  QFETCH(QString, expected);
  const std::array keys{kMorvane};
  const std::optional<WineRegistry> registry = parse(file, keys);
  QCOMPARE(registry ? QString(registry->win64 ? "win64" : "win32") : QString("not a registry file"), expected);
}

// A system.reg that Wine itself wrote (see tests/data/README.md).
void TestWineRegistry::readsFileWrittenByWine() {
  const std::array keys{kMorvane, std::string_view("Software\\Skarvel\\Other Types"),
                        std::string_view("Software\\Wow6432Node\\Skarvel\\Thirty-two"),
                        std::string_view("Software\\Wow6432Node\\Wine\\Ports"), std::string_view("Software\\Skarvel")};
  const std::array<std::string_view, 6> values{"InstallPath",     "Count", "Expandable",
                                               "Quoted \"name\"", "Blob",  "SymbolicLinkValue"};
  const std::optional<WineRegistry> registry = readWineRegistry(MHE_TEST_DATA "/wine-system.reg", keys, values);
  QVERIFY(registry);
  QVERIFY(registry->win64);
  const auto value = [&](std::size_t key, std::string_view name) {
    const WineValue* found = registry->keys.at(key).findValue(name);
    return found && found->readable ? QStringLiteral("type %1: %2").arg(found->type).arg(dataText(*found))
                                    : QString("missing or unreadable");
  };
  QCOMPARE(value(0, "InstallPath"), "type 1: C:\\Games\\Morvane\\0");
  QCOMPARE(value(1, "Count"), "type 4: 2a 00 00 00");
  QCOMPARE(value(1, "Expandable"), "type 2: %ProgramFiles%\\Morvane\\0");
  QCOMPARE(value(1, "Quoted \"name\""), "type 1: Caf\\x{e9} \\ back\\0");
  QString blob;
  for (int byte = 0; byte < 0x30; ++byte) blob += QStringLiteral("%1 ").arg(byte, 2, 16, QChar('0'));
  QCOMPARE(value(1, "Blob"), "type 3: " + blob.trimmed());
  QCOMPARE(value(2, "InstallPath"), "type 1: D:\\Elsewhere\\0");
  QCOMPARE(value(3, "SymbolicLinkValue"), "type 6: \\REGISTRY\\MACHINE\\Software\\Wine\\Ports");
  QVERIFY(registry->keys.at(4).exists);  // only keys below it are written
  QCOMPARE(registry->keys.at(4).values.size(), std::size_t{0});
}

void TestWineRegistry::unreadableFileIsNoRegistry() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::array keys{kMorvane};
  QVERIFY(!readWineRegistry(dir.filePath("missing.reg").toStdString(), keys, {}));
  QVERIFY(!readWineRegistry(dir.path().toStdString(), keys, {}));  // a folder
  // Neither blocks: a FIFO with no writer, a link to a device without end.
  const QByteArray fifo = QFile::encodeName(dir.filePath("fifo.reg"));
  QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
  QVERIFY(!readWineRegistry(fifo.toStdString(), keys, {}));
  QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.reg")));
  QVERIFY(!readWineRegistry(dir.filePath("zero.reg").toStdString(), keys, {}));
}

// However long a line, a value or the text, the reader keeps no more than a
// path needs, and only the value asked for.
void TestWineRegistry::keepsWhatAPathNeeds_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("expected");

  const QByteArray key = "[Software\\\\Skarvel\\\\Morvane] 1\n";
  const auto row = [&](const char* name, const QByteArray& body, const char* expected) {
    QTest::newRow(name) << registryFile(key + body) << QString(expected);
  };
  const auto installPath = [](const QByteArray& data) { return "\"InstallPath\"=" + data + "\n"; };
  const auto string = [](const QByteArray& unit, int units) { return "\"" + unit.repeated(units) + "\""; };
  // hex(1) data of `bytes` bytes, 25 to a line as Wine writes them.
  const auto hexLines = [](int bytes) {
    QByteArray hex = "hex(1):";
    for (int i = 0; i < bytes; ++i) {
      hex += i % 2 == 0 ? "61" : "00";
      if (i + 1 < bytes) hex += i % 25 == 24 ? ",\\\n  " : ",";
    }
    return hex;
  };
  const QByteArray record = installPath("\"C:\\\\G\"");  // 10 bytes of data

  // The longest path Windows knows is 32,767 UTF-16 units.
  row("the longest path", installPath(string("a", 32767)), "type 1, 65536 bytes");
  row("the longest path, every unit escaped", installPath(string("\\x00e9", 32767)), "type 1, 65536 bytes");
  row("the longest path in hex lines", installPath(hexLines(65536)), "type 1, 65536 bytes");
  row("one unit longer", installPath(string("a", 32768)), "value missing");
  row("one byte longer in hex lines", installPath(hexLines(65537)), "value missing");
  row("a line longer than one that holds a path", installPath(string("\\x00e9", 50000)), "value missing");
  row("too long after a value that fits", record + installPath(string("a", 32768)), "value missing");

  // Lines before the record.
  // The record's line starts 10 bytes before the end of the first 64 KiB
  // and of the first 256 KiB, where the reader's blocks may end.
  for (const qsizetype boundary : {64 * 1024, 256 * 1024}) {
    const qsizetype padding = boundary - 10 - registryFile(key).size() - 2;
    QTest::newRow(qPrintable(QStringLiteral("record across %1 KiB").arg(boundary / 1024)))
        << registryFile(key + ";" + QByteArray(padding, 'x') + "\n" + record) << QString("type 1, 10 bytes");
  }
  row("record after a line of 1 MiB", ";" + QByteArray(1 << 20, 'x') + "\n" + record, "type 1, 10 bytes");
  row("record after 1 MiB of NUL bytes", QByteArray(1 << 20, '\0') + "\n" + record, "type 1, 10 bytes");
  QByteArray otherValues;
  for (int i = 0; i < 100000; ++i) otherValues += "\"v" + QByteArray::number(i) + "\"=\"x\"\n";
  row("record after 100,000 other values", otherValues + record, "type 1, 10 bytes");
}

void TestWineRegistry::keepsWhatAPathNeeds() {
  QFETCH(QByteArray, file);
  QFETCH(QString, expected);
  const std::array keys{kMorvane};
  const std::array values{std::string_view("InstallPath")};
  const std::optional<WineRegistry> registry = parse(file, keys, values);
  QCOMPARE(sizeOutcome(registry, "InstallPath"), expected);
  QVERIFY(registry->keys.at(0).values.size() <= 1);
}

// A record at the very end of a 64 MiB file is found; a longer file is not
// read at all, and a longer text is no registry file even with the record
// first. The files are sparse and take no disk.
void TestWineRegistry::readsUpTo64MiB_data() {
  QTest::addColumn<bool>("inMemory");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QString>("expected");
  constexpr qint64 kLimit = 64 * 1024 * 1024;
  QTest::newRow("file of 64 MiB, record last") << false << kLimit << "type 1, 10 bytes";
  QTest::newRow("file one byte longer") << false << kLimit + 1 << "not a registry file";
  QTest::newRow("text one byte longer, record first") << true << kLimit + 1 << "not a registry file";
}

void TestWineRegistry::readsUpTo64MiB() {
  QFETCH(bool, inMemory);
  QFETCH(qint64, size);
  QFETCH(QString, expected);
  const QByteArray record = "\n[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"C:\\\\G\"\n";
  const std::array keys{kMorvane};
  const std::array values{std::string_view("InstallPath")};
  std::optional<WineRegistry> registry;
  if (inMemory) {
    QByteArray text = registryFile(record);
    text.resize(size, '\0');
    registry = parse(text, keys, values);
  } else {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("system.reg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(registryFile("")) > 0 && file.resize(size - record.size()));
    QVERIFY(file.seek(size - record.size()) && file.write(record) == record.size());
    file.close();
    registry = readWineRegistry(file.fileName().toStdString(), keys, values);
  }
  QCOMPARE(sizeOutcome(registry, "InstallPath"), expected);
}

QString TestWineRegistry::writtenToFile(const QByteArray& text) {
  const QString path = dir_.filePath("system.reg");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) qFatal("cannot write");
  return path;
}

// After another key, lines are passed over a block (256 KiB) at a time up
// to the key's line, found wherever it stands against a block's end, also
// with spaces before its '['.
void TestWineRegistry::findsTheKeyWhereverABlockEnds() {
  constexpr qsizetype kBlock = 256 * 1024;
  const QByteArray start = registryFile("[Other] 1\n;");
  const QByteArray record = "[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"C:\\\\G\"\n";
  const std::array keys{kMorvane};
  const std::array values{std::string_view("InstallPath")};
  for (const qsizetype spaces : {0, 3}) {
    for (qsizetype at = kBlock - 40; at <= kBlock + 2; ++at) {  // where the key line's '[' stands
      const QByteArray text =
          start + QByteArray(at - spaces - 1 - start.size(), 'x') + "\n" + QByteArray(spaces, ' ') + record;
      const QString where = QStringLiteral("'[' at %1, %2 spaces before").arg(at).arg(spaces);
      QVERIFY2(sizeOutcome(parse(text, keys, values), "InstallPath") == "type 1, 10 bytes", qPrintable(where));
      const std::optional<WineRegistry> fromFile = readWineRegistry(writtenToFile(text).toStdString(), keys, values);
      QVERIFY2(sizeOutcome(fromFile, "InstallPath") == "type 1, 10 bytes", qPrintable(where));
    }
  }
}

QTEST_GUILESS_MAIN(TestWineRegistry)
#include "tst_wineregistry.moc"
