// The Wine prefixes searched for the game, built as home folders in a
// temporary folder: which are searched and in what order, and the folder the
// editor starts in when the game's installation record is in one of them.
#include <sys/stat.h>

#include <QtTest>

#include "editor/StartFolder.h"
#include "platform/WinePrefixes.h"

namespace {

// One thing in a home folder made for a test. In paths and texts, "<home>"
// stands for the home folder's path.
struct HomeEntry {
  enum Kind { Prefix, File, Link, Fifo };
  Kind kind;
  QString path;        // below the home folder
  QByteArray content;  // a prefix's system.reg (none when empty), a file's text, a link's target
};
using Home = QList<HomeEntry>;

// A Wine prefix whose drive C holds Games/Morvane/Levels.
HomeEntry prefix(const QString& path, const QByteArray& systemReg = {}) { return {HomeEntry::Prefix, path, systemReg}; }
HomeEntry file(const QString& path, const QByteArray& text) { return {HomeEntry::File, path, text}; }
HomeEntry linkAt(const QString& path, const QByteArray& target) { return {HomeEntry::Link, path, target}; }
HomeEntry fifo(const QString& path) { return {HomeEntry::Fifo, path, {}}; }

QByteArray systemReg(const QByteArray& body) {
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n" + body;
}

const QByteArray kRecord = systemReg(
    "[Software\\\\Skarvel\\\\Morvane] 1797151550\n#time=1dd8ade5a62887c\n"
    "\"InstallPath\"=\"C:\\\\Games\\\\Morvane\"\n");
const QByteArray kRecordWin64 = systemReg(
    "#arch=win64\n\n[Software\\\\Wow6432Node\\\\Skarvel\\\\Morvane] 1797151550\n"
    "\"InstallPath\"=\"C:\\\\Games\\\\Morvane\"\n");
const QByteArray kKeyWithoutInstallPath = systemReg("[Software\\\\Skarvel\\\\Morvane] 1797151550\n\"Version\"=\"2\"\n");
const QByteArray kWrongType =
    systemReg("[Software\\\\Skarvel\\\\Morvane] 1797151550\n\"InstallPath\"=dword:00000001\n");
const QByteArray kOtherKeys = systemReg("[Software\\\\Wine] 1797151550\n\"Version\"=\"8.0\"\n");

QByteArray lutrisGame(const QByteArray& prefixText) {
  return "game:\n  exe: Morvane.exe\n  prefix: " + prefixText + "\nwine:\n  version: lutris-7.2\n";
}
QByteArray steamLibraries(const QByteArray& paths) { return "\"libraryfolders\"\n{\n" + paths + "}\n"; }
QByteArray steamLibrary(int number, const QByteArray& path) {
  return "\t\"" + QByteArray::number(number) + "\"\n\t{\n\t\t\"path\"\t\t\"" + path + "\"\n\t}\n";
}
QByteArray heroicGame(const QByteArray& winePrefix) {
  return "{\n  \"Morvane\": {\n    \"winePrefix\": \"" + winePrefix + "\"\n  },\n  \"version\": \"v0\"\n}\n";
}

// A home folder in a temporary folder.
class TempHome {
 public:
  explicit TempHome(const Home& entries) {
    if (!dir_.isValid()) qFatal("cannot make a temporary folder");
    for (const HomeEntry& entry : entries) make(entry);
  }

  QString path() const { return QDir(dir_.path()).canonicalPath(); }

  QString below(const QString& relative) const { return path() + "/" + relative; }

 private:
  QByteArray withHome(QByteArray text) const { return text.replace("<home>", path().toLocal8Bit()); }

  void make(const HomeEntry& entry) const {
    const QString at = below(entry.path);
    if (!QDir().mkpath(QFileInfo(at).path())) qFatal("cannot make the folder of %s", qPrintable(at));
    switch (entry.kind) {
      case HomeEntry::Prefix: makePrefix(at, entry.content); break;
      case HomeEntry::File: write(at, withHome(entry.content)); break;
      case HomeEntry::Link:
        if (!QFile::link(QString::fromLocal8Bit(withHome(entry.content)), at)) qFatal("cannot link %s", qPrintable(at));
        break;
      case HomeEntry::Fifo:
        if (mkfifo(at.toLocal8Bit().constData(), 0600) != 0) qFatal("cannot make the FIFO %s", qPrintable(at));
        break;
    }
  }

  // As Wine lays a prefix out: dosdevices/c: links to drive_c.
  static void makePrefix(const QString& at, const QByteArray& systemReg) {
    if (!QDir(at).mkpath("dosdevices") || !QDir(at).mkpath("drive_c/Games/Morvane/Levels") ||
        !QFile::link("../drive_c", at + "/dosdevices/c:")) {
      qFatal("cannot make the prefix %s", qPrintable(at));
    }
    if (!systemReg.isEmpty()) write(at + "/system.reg", systemReg);
  }

  static void write(const QString& path, const QByteArray& text) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) qFatal("cannot write %s", qPrintable(path));
  }

  QTemporaryDir dir_;
};

// Restores an environment variable when it goes out of scope.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
  ~SavedVariable() { had_ ? qputenv(name_, value_) : qunsetenv(name_); }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray value_;
};

}  // namespace

Q_DECLARE_METATYPE(Home)

class TestWinePrefixes : public QObject {
  Q_OBJECT

 private slots:
  void listsPrefixes_data();
  void listsPrefixes();
  void startsInLevelsFolder_data();
  void startsInLevelsFolder();

 private:
  QString exeFolder_ = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
};

void TestWinePrefixes::listsPrefixes_data() {
  QTest::addColumn<Home>("home");
  QTest::addColumn<QString>("homeVariable");  // "<home>" for the home folder
  QTest::addColumn<QString>("winePrefixVariable");
  QTest::addColumn<QStringList>("expected");  // below the home folder

  const Home everyLauncher{
      prefix(".wine"),
      // Steam: the root's own library, a second one, the root linked from ~/.steam/steam, the Flatpak root
      prefix(".local/share/Steam/steamapps/compatdata/20/pfx"),
      prefix(".local/share/Steam/steamapps/compatdata/100/pfx"),
      file(".local/share/Steam/steamapps/libraryfolders.vdf",
           steamLibraries(steamLibrary(0, "<home>/.local/share/Steam") + steamLibrary(1, "<home>/Games/SteamLibrary"))),
      prefix("Games/SteamLibrary/steamapps/compatdata/7/pfx"),
      linkAt(".steam/steam", "<home>/.local/share/Steam"),
      prefix(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/3/pfx"),
      // Lutris: "~", "$HOME", a prefix listed before, one that does not exist
      file(".config/lutris/games/morvane-1700000000.yml", lutrisGame("~/Games/morvane")),
      file(".local/share/lutris/games/old-1600000000.yml", lutrisGame("$HOME/Games/old")),
      file(".config/lutris/games/twice-1700000001.yml", lutrisGame("<home>/.wine")),
      file(".config/lutris/games/gone-1700000002.yml", lutrisGame("~/Games/gone")),
      prefix("Games/morvane"),
      prefix("Games/old"),
      // Heroic: a relative path, the default prefixes, one made by Proton
      file(".config/heroic/GamesConfig/Morvane.json", heroicGame("Games/Heroic/Elsewhere")),
      prefix("Games/Heroic/Elsewhere"),
      prefix("Games/Heroic/Prefixes/default/Morvane"),
      prefix("Games/Heroic/Prefixes/default/Proton/pfx"),
      // Bottles, also the Flatpak build
      prefix(".local/share/bottles/bottles/Morvane"),
      prefix(".var/app/com.usebottles.bottles/data/bottles/bottles/Games"),
      // PlayOnLinux; hidden entries are left out
      prefix(".PlayOnLinux/wineprefix/Morvane"),
      prefix(".PlayOnLinux/wineprefix/.hidden"),
  };
  QTest::newRow("every launcher, in order")
      << everyLauncher << "<home>"
      << ""
      << QStringList{
             ".wine",
             ".local/share/Steam/steamapps/compatdata/100/pfx",
             ".local/share/Steam/steamapps/compatdata/20/pfx",
             ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/3/pfx",
             "Games/SteamLibrary/steamapps/compatdata/7/pfx",
             "Games/morvane",
             "Games/old",
             "Games/Heroic/Elsewhere",
             "Games/Heroic/Prefixes/default/Morvane",
             "Games/Heroic/Prefixes/default/Proton/pfx",
             ".local/share/bottles/bottles/Morvane",
             ".var/app/com.usebottles.bottles/data/bottles/bottles/Games",
             ".PlayOnLinux/wineprefix/Morvane",
         };

  const Home plain{prefix(".wine"), prefix("custom")};
  QTest::newRow("WINEPREFIX alone") << plain << "<home>"
                                    << "<home>/custom" << QStringList{"custom"};
  QTest::newRow("WINEPREFIX names no folder") << plain << "<home>"
                                              << "<home>/missing" << QStringList{};
  QTest::newRow("relative WINEPREFIX is not used") << plain << "<home>"
                                                   << "custom" << QStringList{".wine"};
  QTest::newRow("no HOME") << plain << ""
                           << "" << QStringList{};
  QTest::newRow("relative HOME") << plain << "home"
                                 << "" << QStringList{};
}

void TestWinePrefixes::listsPrefixes() {
  QFETCH(Home, home);
  QFETCH(QString, homeVariable);
  QFETCH(QString, winePrefixVariable);
  QFETCH(QStringList, expected);
  const TempHome made(home);
  const mhe::PrefixEnvironment environment{homeVariable.replace("<home>", made.path()).toStdString(),
                                           winePrefixVariable.replace("<home>", made.path()).toStdString()};
  QStringList found;
  for (const std::string& folder : mhe::winePrefixes(environment)) {
    found << QString::fromStdString(folder).remove(made.path() + "/");
  }
  QCOMPARE(found, expected);
}

void TestWinePrefixes::startsInLevelsFolder_data() {
  QTest::addColumn<Home>("home");
  QTest::addColumn<QString>("winePrefixVariable");  // below the home folder; empty for none
  QTest::addColumn<QString>("expectedPrefix");      // whose Levels folder becomes current; "exe" for none
  QTest::addColumn<QString>("expectedError");

  const QString compatData = ".local/share/Steam/steamapps/compatdata";
  const auto row = [](const char* name, const Home& home, const QString& expected, const QString& error = {}) {
    QTest::newRow(name) << home << QString() << expected << error;
  };

  row("plain ~/.wine", {prefix(".wine", kRecord)}, ".wine");
  row("second Steam library",
      {prefix(compatData + "/220/pfx", kOtherKeys),
       file(".local/share/Steam/steamapps/libraryfolders.vdf", steamLibraries(steamLibrary(1, "<home>/Library"))),
       prefix("Library/steamapps/compatdata/1250/pfx", kRecord)},
      "Library/steamapps/compatdata/1250/pfx");
  row("Flatpak Steam",
      {prefix(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/9/pfx", kRecord)},
      ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/9/pfx");
  row("Lutris prefix with ~",
      {file(".config/lutris/games/morvane-1700000000.yml", lutrisGame("~/Games/morvane")),
       prefix("Games/morvane", kRecord)},
      "Games/morvane");
  row("Heroic",
      {file(".config/heroic/GamesConfig/Morvane.json", heroicGame("<home>/Games/Heroic/Prefixes/default/Morvane")),
       prefix("Games/Heroic/Prefixes/default/Morvane", kRecord)},
      "Games/Heroic/Prefixes/default/Morvane");
  row("Bottles", {prefix(".local/share/bottles/bottles/Morvane", kRecord)}, ".local/share/bottles/bottles/Morvane");
  row("record in the 32-bit view of a 64-bit prefix", {prefix(".PlayOnLinux/wineprefix/Morvane", kRecordWin64)},
      ".PlayOnLinux/wineprefix/Morvane");
  row("two prefixes hold a record: the earlier one",
      {prefix(compatData + "/20/pfx", kRecord), prefix(compatData + "/100/pfx", kRecord),
       prefix(".local/share/bottles/bottles/Morvane", kRecord)},
      compatData + "/100/pfx");
  row("a record without InstallPath is passed over",
      {prefix(".wine", kKeyWithoutInstallPath), prefix(".local/share/bottles/bottles/Morvane", kRecord)},
      ".local/share/bottles/bottles/Morvane");
  row("InstallPath of the wrong type decides",
      {prefix(".wine", kWrongType), prefix(".local/share/bottles/bottles/Morvane", kRecord)}, "exe",
      "Invalid data type for 'InstallPath'");
  // Each broken file names a prefix with a record: reading any of them would
  // start the editor there instead.
  row("broken launcher files are passed over",
      {file(".steam/steam/steamapps/libraryfolders.vdf",
            steamLibraries(steamLibrary(1, "<home>/Huge")) + QByteArray(2 << 20, ' ')),
       prefix("Huge/steamapps/compatdata/1/pfx", kRecord),
       file(".local/share/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\" { \"1\" { \"path\" \"<home>/Unclosed\" }"),
       prefix("Unclosed/steamapps/compatdata/1/pfx", kRecord), fifo(".config/lutris/games/fifo.yml"),
       file(".config/lutris/games/open-quote.yml", lutrisGame("\"~/Games/quote")), prefix("Games/quote", kRecord),
       linkAt(".config/heroic/GamesConfig/device.json", "/dev/zero"),
       file(".config/heroic/GamesConfig/cut.json", heroicGame("<home>/Games/cut").chopped(3)),
       prefix("Games/cut", kRecord), file(".config/heroic/GamesConfig/deep.json", QByteArray(500000, '[')),
       prefix(".PlayOnLinux/wineprefix/Morvane", kRecord)},
      ".PlayOnLinux/wineprefix/Morvane");
  QTest::newRow("WINEPREFIX alone") << Home{prefix(".wine", kRecord), prefix("custom", kOtherKeys)} << "custom"
                                    << "exe" << QString();
}

void TestWinePrefixes::startsInLevelsFolder() {
  QFETCH(Home, home);
  QFETCH(QString, winePrefixVariable);
  QFETCH(QString, expectedPrefix);
  QFETCH(QString, expectedError);
  const TempHome made(home);
  const SavedVariable savedHome("HOME");
  const SavedVariable savedPrefix("WINEPREFIX");
  qputenv("HOME", made.path().toLocal8Bit());
  winePrefixVariable.isEmpty() ? qunsetenv("WINEPREFIX")
                               : qputenv("WINEPREFIX", made.below(winePrefixVariable).toLocal8Bit());
  const mhe::StartFolder start = mhe::chooseStartFolder();
  const QString current = QDir(QString::fromStdString(start.folder)).canonicalPath();

  QCOMPARE(start.message ? QString::fromStdString(start.message->text) : QString(), expectedError);
  QCOMPARE(current, expectedPrefix == "exe"
                        ? exeFolder_
                        : QDir(made.below(expectedPrefix) + "/drive_c/Games/Morvane/Levels").canonicalPath());
}

QTEST_GUILESS_MAIN(TestWinePrefixes)
#include "tst_wineprefixes.moc"
