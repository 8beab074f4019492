// Reading the game launchers' files: only small regular files are read, and
// each reader takes the one setting it needs from its format, or nothing from
// a text that is not well-formed.
#include <sys/stat.h>

#include <QtTest>

#include "gamelocation/LauncherFiles.h"
#include "gamelocation/SmallFile.h"

namespace {

QStringList toQt(const std::vector<std::string>& paths) {
  QStringList list;
  for (const std::string& path : paths) list << QString::fromStdString(path);
  return list;
}

QString toQt(const std::optional<std::string>& path) { return path ? QString::fromStdString(*path) : "nothing"; }

std::string_view viewOf(const QByteArray& text) { return {text.constData(), static_cast<std::size_t>(text.size())}; }

}  // namespace

class TestLauncherFiles : public QObject {
  Q_OBJECT

 private slots:
  void readsSmallRegularFilesOnly_data();
  void readsSmallRegularFilesOnly();
  void steamLibraryPaths_data();
  void steamLibraryPaths();
  void lutrisPrefix_data();
  void lutrisPrefix();
  void heroicWinePrefixes_data();
  void heroicWinePrefixes();
};

void TestLauncherFiles::readsSmallRegularFilesOnly_data() {
  QTest::addColumn<QString>("entry");  // what stands at the path
  QTest::addColumn<QString>("expected");

  QTest::newRow("empty file") << "file:"
                              << "";
  QTest::newRow("file at the limit") << "file:0123456789abcdef"
                                     << "0123456789abcdef";
  QTest::newRow("file one byte over") << "file:0123456789abcdefg"
                                      << "nothing";
  QTest::newRow("link to a file") << "link:0123"
                                  << "0123";
  QTest::newRow("folder") << "folder"
                          << "nothing";
  QTest::newRow("FIFO without a writer") << "fifo"
                                         << "nothing";
  QTest::newRow("device") << "device"
                          << "nothing";
  QTest::newRow("nothing there") << "missing"
                                 << "nothing";
}

void TestLauncherFiles::readsSmallRegularFilesOnly() {
  QFETCH(QString, entry);
  QFETCH(QString, expected);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("entry");
  const auto write = [](const QString& file, const QString& text) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(text.toUtf8()), text.size());
  };
  if (entry.startsWith("file:")) {
    write(path, entry.mid(5));
  } else if (entry.startsWith("link:")) {
    write(dir.filePath("target"), entry.mid(5));
    QVERIFY(QFile::link(dir.filePath("target"), path));
  } else if (entry == "folder") {
    QVERIFY(QDir(dir.path()).mkdir("entry"));
  } else if (entry == "fifo") {
    QCOMPARE(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
  } else if (entry == "device") {
    QVERIFY(QFile::link("/dev/zero", path));
  }
  QCOMPARE(toQt(mhe::readSmallFile(path.toStdString(), 16)), expected);
}

void TestLauncherFiles::steamLibraryPaths_data() {
  QTest::addColumn<QByteArray>("vdf");
  QTest::addColumn<QStringList>("expected");

  QTest::newRow("as Steam writes it") << QByteArray(
                                             "\"libraryfolders\"\n{\n"
                                             "\t\"0\"\n\t{\n"
                                             "\t\t\"path\"\t\t\"/home/me/.local/share/Steam\"\n"
                                             "\t\t\"label\"\t\t\"\"\n"
                                             "\t\t\"contentid\"\t\t\"5283745093847\"\n"
                                             "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"391659280\"\n\t\t}\n"
                                             "\t}\n"
                                             "\t\"1\"\n\t{\n"
                                             "\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n"
                                             "\t\t\"apps\"\n\t\t{\n\t\t}\n"
                                             "\t}\n}\n")
                                      << QStringList{"/home/me/.local/share/Steam", "/mnt/games/SteamLibrary"};
  QTest::newRow("any case, bare strings, comments")
      << QByteArray("// written by hand\nlibraryfolders { 0 { PATH /mnt/a // the first\n } }") << QStringList{"/mnt/a"};
  QTest::newRow("escapes") << QByteArray(R"("libraryfolders" { "0" { "path" "/mnt/a \"b\" c\\d" } })")
                           << QStringList{"/mnt/a \"b\" c\\d"};
  QTest::newRow("a block named path is no path") << QByteArray(R"("libraryfolders" { "path" { } })") << QStringList{};
  QTest::newRow("empty") << QByteArray() << QStringList{};

  // Malformed: nothing, not even the path before the fault.
  const QByteArray good = R"("libraryfolders" { "0" { "path" "/mnt/a" } )";
  QTest::newRow("string left open") << good + R"("1" { "path" "/mnt/b } })" << QStringList{};
  QTest::newRow("block left open") << good << QStringList{};
  QTest::newRow("a brace too many") << good + "} }" << QStringList{};
  QTest::newRow("key without value at the end") << good + "} \"key\"" << QStringList{};
  QTest::newRow("key without value in a block") << good + "\"1\" { \"path\" } }" << QStringList{};
}

void TestLauncherFiles::steamLibraryPaths() {
  QFETCH(QByteArray, vdf);
  QFETCH(QStringList, expected);
  QStringList found;
  mhe::forEachSteamLibraryPath(viewOf(vdf), [&found](const std::string& path) { found << QString::fromStdString(path); });
  QCOMPARE(found, expected);
}

void TestLauncherFiles::lutrisPrefix_data() {
  QTest::addColumn<QByteArray>("yaml");
  QTest::addColumn<QString>("expected");

  const auto row = [](const char* name, const QByteArray& prefixLine, const QString& expected) {
    QTest::newRow(name) << "game:\n  exe: /g/Morvane.exe\n  prefix: " + prefixLine + "\n  working_dir: /g\n"
                        << expected;
  };
  QTest::newRow("as Lutris writes it")
      << QByteArray(
             "game:\n  exe: /home/me/Games/morvane/drive_c/Games/Morvane/Morvane.exe\n"
             "  prefix: /home/me/Games/morvane\n  working_dir: /home/me/Games/morvane/drive_c/Games/Morvane\n"
             "system: {}\nwine:\n  version: lutris-7.2-2-x86_64\n")
      << "/home/me/Games/morvane";
  row("kept as written", "~/Games/morvane", "~/Games/morvane");
  row("plain, then a comment", "/g/a b # the prefix", "/g/a b");
  row("plain holding '#'", "/g/a#b", "/g/a#b");
  row("single-quoted", "'/g/it''s # here' # comment", "/g/it's # here");
  row("double-quoted with escapes", R"("/g/Caf\xE9 \u00e9 \U0001F600 \"q\" \\ \/")",
      "/g/Caf\u00e9 \u00e9 \U0001F600 \"q\" \\ /");
  row("plain over two lines", "/g/a long\n    name", "/g/a long name");
  row("single-quoted over two lines", "'/g/a long\n    name'", "/g/a long name");
  row("double-quoted, line break escaped", "\"/g/a\\\n    b\"", "/g/ab");
  QTest::newRow("CRLF line ends") << QByteArray("game:\r\n  prefix: /g/p\r\n") << "/g/p";
  QTest::newRow("game section after another")
      << QByteArray("system:\n  prefix: /wrong\ngame:\n  prefix: /g/right\n") << "/g/right";
  QTest::newRow("deeper key is not the game's")
      << QByteArray("game:\n  exe: a\n  launch_configs:\n  - name: b\n    prefix: /g/nested\n") << "nothing";
  QTest::newRow("no game section") << QByteArray("wine:\n  prefix: /g/p\n") << "nothing";
  QTest::newRow("game section in flow style") << QByteArray("game: {prefix: /g/p}\n") << "nothing";

  row("null", "~", "nothing");
  row("empty", "", "nothing");
  row("quote left open", "\"/g/p", "nothing");
  row("text after the closing quote", "'/g/p' x", "nothing");
  row("escaped NUL", R"("/g/\0p")", "nothing");
  row("lone surrogate", R"("/g/\ud800")", "nothing");
  row("unknown escape", R"("/g/\q")", "nothing");
  row("escape cut short", R"("/g/\x4")", "nothing");
  row("a list", "[/g/p]", "nothing");
}

void TestLauncherFiles::lutrisPrefix() {
  QFETCH(QByteArray, yaml);
  QFETCH(QString, expected);
  QCOMPARE(toQt(mhe::lutrisPrefix(viewOf(yaml))), expected);
}

void TestLauncherFiles::heroicWinePrefixes_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QStringList>("expected");

  QTest::newRow("as Heroic writes it") << QByteArray(R"({
  "Morvane": {
    "autoInstallDxvk": true,
    "winePrefix": "/home/me/Games/Heroic/Prefixes/default/Morvane",
    "wineVersion": { "bin": "/usr/bin/wine", "name": "Wine Default", "type": "wine" }
  },
  "version": "v0",
  "explicit": true
})") << QStringList{"/home/me/Games/Heroic/Prefixes/default/Morvane"};
  QTest::newRow("two games, escapes") << QByteArray(R"({"a": {"winePrefix": "~/A"}, "b": {"winePrefix": "/B\u00e9"}})")
                                      << QStringList{"~/A", "/B\u00e9"};
  QTest::newRow("winePrefix not text") << QByteArray(R"({"a": {"winePrefix": 1}})") << QStringList{};
  QTest::newRow("an array") << QByteArray(R"([{"winePrefix": "/A"}])") << QStringList{};
  QTest::newRow("cut short") << QByteArray(R"({"a": {"winePrefix": "/A"})") << QStringList{};
  QTest::newRow("not UTF-8") << QByteArray("{\"a\": {\"winePrefix\": \"/A\xff\"}}") << QStringList{};
  QTest::newRow("nested half a million deep") << QByteArray(500000, '[') << QStringList{};
  // Deeper than 64 is none of Heroic's; brackets in strings do not count.
  const auto nested = [](int depth) {
    return R"({"a": {"winePrefix": "/A[{\"[", "b": )" + QByteArray(depth - 2, '[') + QByteArray(depth - 2, ']') + "}}";
  };
  QTest::newRow("nested 64 deep") << nested(64) << QStringList{"/A[{\"["};
  QTest::newRow("nested 65 deep") << nested(65) << QStringList{};
}

void TestLauncherFiles::heroicWinePrefixes() {
  QFETCH(QByteArray, json);
  QFETCH(QStringList, expected);
  QCOMPARE(toQt(mhe::heroicWinePrefixes(viewOf(json))), expected);
}

QTEST_GUILESS_MAIN(TestLauncherFiles)
#include "tst_launcherfiles.moc"
