// The command-line program morvane-hdr, run as a user runs it, on header
// files in a temporary folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/Editor.h"
#include "tests/cli/RunProgram.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/PlainEditorView.h"
#include "tests/support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using Path = std::filesystem::path;
using Texts = std::vector<std::string>;

const std::string kFixture = "fixture.hdr";
const std::string kGood = "good.hdr";

// Runs the program in folder, where the fixtures are, so that file names in
// its output are the bare names.
RunResult run(const Path& folder, const Texts& arguments, const std::string& input = {},
              const Texts& environment = {}) {
  Texts command{MORVANE_HDR};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runProgram(command, folder, input, environment);
}

Texts operator+(Texts texts, const Texts& more) {
  texts.insert(texts.end(), more.begin(), more.end());
  return texts;
}

// Bytes written in hexadecimal, "04 00 ff"; and back.
std::string fromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += hex[i] == ' ' ? 1u : 2u)
    if (hex[i] != ' ') bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}
std::string toHex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!hex.empty()) hex += ' ';
    hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  }
  return hex;
}

// The twelve known bytes 0-7 and 96-99, as a row writes them.
std::string twelve(const char* hex) { return fromHex(hex); }

// The fields that the twelve known bytes stand for.
mhe::LevelHeader fieldsIn(const std::string& known) {
  std::string bytes(100, '\0');
  bytes.replace(0, 8, known.substr(0, 8));
  bytes.replace(96, 4, known.substr(8, 4));
  return fieldsOf(bytes);
}

// A header of size bytes: random bytes with the twelve known ones put in,
// as far as the file reaches.
std::string header(const std::string& known, std::size_t size, std::uint32_t seed = 1) {
  return withFields(randomBytes(size, seed), fieldsIn(known));
}

// What a file holds after a save that wrote the twelve known bytes.
std::string saved(const std::string& before, const std::string& known) { return afterSave(before, fieldsIn(known)); }

std::string bytesOf(const Path& path) { return readBytes(path).value_or(""); }

// Blast, Hut, map texture "3", object bank "2", no switch: nothing that a
// save would change.
const char* const kPlainFields = "04 00 00 00 02 00 00 00 03 03 00 00";

// Everything the window does not keep: spells 0x00040007 (Blast and the
// unowned bits 0, 1 and 18), buildings 0x00014008 (Boat House from bit 14,
// Ballon Hut from bit 16, the unowned bit 3), map texture 40 and object bank
// code 7 (no entry: both show as "1"), switches 0x0005 (Fog of War and the
// unowned bit 2).
const char* const kOddFields = "07 00 04 00 08 40 01 00 28 07 05 00";

// A file's modification time, in nanoseconds; set far in the past before a
// command, so that any write shows.
constexpr std::int64_t kOld = std::int64_t{1000000000} * 1000000000;

std::int64_t modified(const Path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return -1;
  return std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
}

void makeOld(const Path& path) {
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The array that show --json printed; null when it is no JSON.
Json jsonOf(const std::string& text) { return Json::parse(text, nullptr, false); }

// The "file" of each object.
Texts fileNames(const Json& objects) {
  Texts names;
  for (const Json& object : objects) names.push_back(object.value("file", ""));
  return names;
}

// Every key of a JSON object, nested ones as "saving.unownedBits.spells", in
// sorted order.
Texts keyPaths(const Json& object, const std::string& prefix = {}) {
  Texts paths;
  for (const auto& [key, value] : object.items()) {
    paths.push_back(prefix + key);
    if (value.is_object()) paths = paths + keyPaths(value, prefix + key + ".");
  }
  return paths;
}

const Texts kErrorKeys = {"error", "error.reason", "error.text", "file"};

const Texts kJsonKeys = {"buildings",
                         "fields",
                         "fields.buildings",
                         "fields.mapTexture",
                         "fields.miscFlags",
                         "fields.objectBank",
                         "fields.spells",
                         "file",
                         "mapTexture",
                         "objectBank",
                         "saving",
                         "saving.changesFields",
                         "saving.mapTextureWithoutEntry",
                         "saving.objectBankWithoutEntry",
                         "saving.readFromSecondBit",
                         "saving.sizeAfter",
                         "saving.sizeNot616",
                         "saving.unownedBits",
                         "saving.unownedBits.buildings",
                         "saving.unownedBits.spells",
                         "saving.unownedBits.switches",
                         "size",
                         "spells",
                         "switches"};

// Whether every key of expected is in actual with the same value; nested
// objects are compared the same way.
testing::AssertionResult holds(const Json& actual, const Json& expected) {
  for (const auto& [key, value] : expected.items()) {
    const Json found = actual.contains(key) ? actual[key] : Json();
    if (value.is_object() && found.is_object()) {
      if (testing::AssertionResult inner = holds(found, value); !inner) return inner << " in " << key;
    } else if (found != value) {
      return testing::AssertionFailure() << key << " is " << found.dump() << ", expected " << value.dump();
    }
  }
  return testing::AssertionSuccess();
}

// The lines of a text, without empty ones.
Texts lines(const std::string& text) {
  Texts all;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) all.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return all;
}

bool contains(const Texts& texts, const std::string& text) { return std::ranges::find(texts, text) != texts.end(); }

std::size_t tickIndex(const std::string& control) {
  for (std::size_t i = 0; i < mhe::kTickCount; ++i)
    if (control == mhe::kTicks[i].control) return i;
  throw std::invalid_argument("no check box " + control);
}

// The bits of a field that some check box reads.
std::uint32_t ownedBits(mhe::Field field) {
  std::uint32_t bits = 0;
  for (const mhe::TickBit& tick : mhe::kTicks)
    if (tick.field == field) bits |= tick.readMask;
  return bits;
}

// A test's name from a row's description: letters and digits only.
std::string testName(const std::string& what) {
  std::string name;
  for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

template <typename Row>
std::string rowName(const testing::TestParamInfo<Row>& row) {
  return testName(row.param.what);
}

// A row as a failure names it: by what it is.
template <typename Row>
requires requires(const Row& row) { row.what; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

// A fresh folder for every test.
class Cli : public testing::Test {
 protected:
  TempFolder folder_;
  Path path(const std::string& name) const { return folder_.path() / name; }
  RunResult run(const Texts& arguments, const std::string& input = {}, const Texts& environment = {}) const {
    return ::run(folder_.path(), arguments, input, environment);
  }
  // The names in the folder, sorted.
  Texts entries() const {
    Texts names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
  }
};

template <typename Row>
class CliRows : public Cli, public testing::WithParamInterface<Row> {};

// ---- The command line

struct CommandLineRow {
  const char* what;
  Texts arguments;
  int exitCode;
  std::string out;     // the start of what is printed
  std::string errors;  // the start of the first line on stderr
};

const std::string kVersionLine = "morvane-hdr (Morvane HDR Editor) " MHE_VERSION "\n";

const CommandLineRow kCommandLines[] = {
    {"help", {"--help"}, 0, "Usage: morvane-hdr show [--json | --table | --csv] [-r] FILE|FOLDER...", ""},
    {"help, shortened", {"show", "--he"}, 0, "Usage: ", ""},
    {"help after a command", {"set", "--on", "x", "-h"}, 0, "Usage: ", ""},
    {"version", {"--version"}, 0, kVersionLine, ""},
    {"version, short", {"apply", "-V"}, 0, kVersionLine, ""},
    {"version, shortened", {"--vers"}, 0, kVersionLine, ""},
    {"nothing", {}, 2, "", "morvane-hdr: no command given"},
    {"unknown command",
     {"fix", "a.hdr"},
     2,
     "",
     "morvane-hdr: unknown command 'fix'; the commands are show, set, apply and names"},
    {"a command misspelt", {"shwo", "a.hdr"}, 2, "", "morvane-hdr: unknown command 'shwo'; did you mean 'show'?"},
    {"no file", {"show", "--json"}, 2, "", "morvane-hdr: no file given"},
    {"an option of set for show", {"show", "--on", "hut", "a.hdr"}, 2, "", "morvane-hdr: unknown option '--on'"},
    {"an option misspelt",
     {"set", "--dyr-run", "--on", "hut", "a.hdr"},
     2,
     "",
     "morvane-hdr: unknown option '--dyr-run'; did you mean '--dry-run'?"},
    {"an ambiguous beginning",
     {"set", "--o", "hut", "a.hdr"},
     2,
     "",
     "morvane-hdr: option '--o' is ambiguous; it could be '--on', '--off', '--object-bank', '--only-named'"},
    {"an unknown letter",
     {"set", "-nx", "a.hdr"},
     2,
     "",
     "morvane-hdr: unknown option '-x'; the short options are -n, -q, -r, -h and -V"},
    {"a name misspelt",
     {"set", "--on", "vulcano", "a.hdr"},
     2,
     "",
     "morvane-hdr: no spell, building or switch is named 'vulcano'; did you mean 'Volcano'?"},
    {"nothing to change",
     {"set", "a.hdr"},
     2,
     "",
     "morvane-hdr: set has nothing to change: add --on NAME, --off NAME, --map-texture LABEL, --object-bank LABEL or "
     "--from FILE, or --normalise"},
    {"two forms", {"show", "--table", "--csv", "a.hdr"}, 2, "", "morvane-hdr: give one of --json, --table and --csv"},
    {"a value for a switch", {"show", "--json=yes", "a.hdr"}, 2, "", "morvane-hdr: --json takes no value"},
    {"no value", {"set", "a.hdr", "--on"}, 2, "", "morvane-hdr: --on needs a value"},
    {"on and off",
     {"set", "--on", "Hut", "--off=chkHut", "a.hdr"},
     2,
     "",
     "morvane-hdr: Hut is named by both --on and --off"},
    {"two map textures",
     {"set", "--map-texture", "1", "--map-texture", "2", "a.hdr"},
     2,
     "",
     "morvane-hdr: two different map textures are asked for"},
    {"no such map texture",
     {"set", "--map-texture", "!", "a.hdr"},
     2,
     "",
     "morvane-hdr: '!' is no map texture; the map textures are: 0 1 2 3"},
    {"no such object bank",
     {"set", "--object-bank", "0", "a.hdr"},
     2,
     "",
     "morvane-hdr: '0' is no object bank; the object banks are: 1 2 3 4 5"},
    {"two files to copy from",
     {"set", "--from", "a.hdr", "--from=b.hdr", "c.hdr"},
     2,
     "",
     "morvane-hdr: two different --from files are given"},
    {"an empty backup suffix",
     {"set", "--suffix=", "--on=hut", "a.hdr"},
     2,
     "",
     "morvane-hdr: the backup suffix of --suffix is empty"},
    {"a backup suffix with a folder",
     {"apply", "--suffix", "/../x", "a.json"},
     2,
     "",
     "morvane-hdr: the backup suffix of --suffix holds a / or \\"},
    {"a suffix where a control goes",
     {"set", "--on=hut", "--backup=.orig", "a.hdr"},
     2,
     "",
     "morvane-hdr: '.orig' is no backup control for --backup; the controls are 'none', 'off', 'simple', 'never', "
     "'existing', 'nil', 'numbered', 't' (a suffix is given with --suffix=SUFFIX)"},
    {"an ambiguous control",
     {"set", "--on=hut", "--backup=n", "a.hdr"},
     2,
     "",
     "morvane-hdr: 'n' is no backup control for --backup"},
    {"only named and normalised",
     {"apply", "--only", "--norm", "a.json"},
     2,
     "",
     "morvane-hdr: --only-named and --normalise ask for opposites"},
    {"a backup control apart",
     {"set", "--on=hut", "--backup", "simple", "a.hdr"},
     1,
     "",
     "morvane-hdr: simple: Cannot Open File: No such file."},
    {"no document", {"apply", "--dry-run"}, 2, "", "morvane-hdr: no JSON document given"},
    {"two documents", {"apply", "a.json", "b.json"}, 2, "", "morvane-hdr: apply takes one JSON document"},
    {"a file for names", {"names", "a.hdr"}, 2, "", "morvane-hdr: names takes no argument ('a.hdr')"},
    {"quiet is for changes", {"show", "--quiet", "a.hdr"}, 2, "", "morvane-hdr: unknown option '--quiet'"},
    {"a control character echoed", {"fix\x1b[2J"}, 2, "", "morvane-hdr: unknown command 'fix\\x1B[2J'"},
};

using CommandLines = CliRows<CommandLineRow>;

// A wrong command line reads and writes nothing and says how to get help.
TEST_P(CommandLines, ExitAndSay) {
  const CommandLineRow& row = GetParam();

  const RunResult result = run(row.arguments);

  EXPECT_EQ(result.exitCode, row.exitCode);
  EXPECT_EQ(result.out.substr(0, row.out.size()), row.out);
  EXPECT_EQ(result.errors.substr(0, row.errors.size()), row.errors);
  if (row.exitCode == 2) {
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.errors.ends_with("\nTry 'morvane-hdr --help'.\n")) << result.errors;
  }
  // The version in GNU's form: the program, the package's version of three
  // parts, the copyright and the licence.
  if (row.out.starts_with("morvane-hdr ")) {
    EXPECT_TRUE(
        std::regex_search(result.out, std::regex("^morvane-hdr \\(Morvane HDR Editor\\) \\d+\\.\\d+\\.\\d+\nCopyright "
                                                 "\\(C\\) \\d{4} [^\n]*\nLicense MIT: "
                                                 "<https://opensource.org/licenses/MIT>\\.\n")))
        << result.out;
  }
  // Help shows three examples and where the manual is.
  if (row.out.starts_with("Usage: ")) {
    std::size_t examples = 0;
    for (std::size_t at = result.out.find("\n  morvane-hdr "); at != std::string::npos;
         at = result.out.find("\n  morvane-hdr ", at + 1))
      ++examples;
    EXPECT_EQ(examples, 3u);
    EXPECT_NE(result.out.find("\nFull documentation: man morvane-hdr\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, CommandLines, testing::ValuesIn(kCommandLines), rowName<CommandLineRow>);

// ---- show

enum class Kind { File, Fifo, Missing };

struct ShowRow {
  const char* what;
  Kind kind;
  std::string bytes;
  Json json;          // keys that must have these values
  Texts plain;        // lines that must be in the plain form
  std::string error;  // what stderr says, for a file not read
};

const Json kNothingChanges{{"changesFields", false},
                           {"unownedBits", {{"spells", 0}, {"buildings", 0}, {"switches", 0}}},
                           {"readFromSecondBit", Json::array()},
                           {"mapTextureWithoutEntry", false},
                           {"objectBankWithoutEntry", false}};

Texts indentedSavingNotes() {
  const Texts notes{
      "spell bits 0x00040003 belong to no check box; saving clears them",
      "building bits 0x00000008 belong to no check box; saving clears them",
      "switch bits 0x0004 belong to no check box; saving clears them",
      "Boat House is read from bit 14; saving clears it and sets bit 13",
      "Ballon Hut is read from bit 16; saving clears it and sets bit 15",
      "map texture 40 has no entry; it shows as \"1\" and saving writes 1",
      "object bank code 7 has no entry; it shows as \"1\" and saving writes code 0",
  };
  Texts indented{"  saving in the window:"};
  for (const std::string& note : notes) indented.push_back("    " + note);
  return indented;
}

ShowRow failedShow(const char* what, Kind kind, const std::string& reason) {
  return {what, kind,
          "",   {{"file", kFixture}, {"error", {{"text", "Cannot Open File"}, {"reason", reason}}}},
          {},   "morvane-hdr: " + kFixture + ": Cannot Open File: " + reason + "\n"};
}

const ShowRow kShows[] = {
    {"plain",
     Kind::File,
     header(twelve("04 01 00 00 02 00 00 00 23 06 01 00"), 616),
     {{"file", kFixture},
      {"size", 616},
      {"spells", {"Blast", "Fire Storm"}},
      {"buildings", {"Hut"}},
      {"switches", {"Fog of War"}},
      {"mapTexture", "Z"},
      {"objectBank", "5"},
      {"fields", {{"spells", 0x104}, {"buildings", 2}, {"mapTexture", 35}, {"objectBank", 6}, {"miscFlags", 1}}},
      {"saving", kNothingChanges}},
     {kFixture, "  size: 616 bytes", "  spells: Blast, Fire Storm", "  buildings: Hut", "  switches: Fog of War",
      "  map texture: Z", "  object bank: 5", "  saving in the window changes nothing"},
     ""},
    {"every change a save makes",
     Kind::File,
     header(twelve("07 00 04 00 08 40 01 00 28 07 05 00"), 616),
     {{"spells", {"Blast"}},
      {"buildings", {"Boat House", "Ballon Hut"}},
      {"switches", {"Fog of War"}},
      {"mapTexture", "1"},
      {"objectBank", "1"},
      {"saving",
       {{"changesFields", true},
        {"unownedBits", {{"spells", 0x40003}, {"buildings", 0x8}, {"switches", 0x4}}},
        {"readFromSecondBit", {"Boat House", "Ballon Hut"}},
        {"mapTextureWithoutEntry", true},
        {"objectBankWithoutEntry", true},
        {"sizeNot616", false},
        {"sizeAfter", 616}}}},
     indentedSavingNotes(),
     ""},
    // Bytes 97 to 99 lie beyond the end and read as 0.
    {"short",
     Kind::File,
     header(twelve("04 00 00 00 02 00 00 00 23 06 03 00"), 97),
     {{"size", 97},
      {"mapTexture", "Z"},
      {"objectBank", "1"},
      {"switches", Json::array()},
      {"saving", {{"changesFields", false}, {"sizeNot616", true}, {"sizeAfter", 100}}}},
     {"  size: 97 bytes", "  switches: none", "  object bank: 1",
      "    the size is 97 bytes, not 616; the window asks before opening it",
      "    saving makes the file 100 bytes long"},
     ""},
    {"long",
     Kind::File,
     header(twelve(kPlainFields), 700),
     {{"size", 700}, {"saving", {{"changesFields", false}, {"sizeNot616", true}, {"sizeAfter", 700}}}},
     {"  size: 700 bytes", "    the size is 700 bytes, not 616; the window asks before opening it"},
     ""},
    failedShow("fifo", Kind::Fifo, "It is not a regular file."),
    failedShow("missing", Kind::Missing, "No such file."),
};

using Show = CliRows<ShowRow>;

// Each fixture is shown before a good file, which is shown whatever became
// of the fixture. A file not read is an object with the error in JSON.
TEST_P(Show, FixtureThenAGoodFile) {
  const ShowRow& row = GetParam();
  const std::string good = header(twelve(kPlainFields), 616, 2);
  writeBytes(path(kGood), good);
  if (row.kind == Kind::File) writeBytes(path(kFixture), row.bytes);
  if (row.kind == Kind::Fifo) {
    ASSERT_EQ(mkfifo(path(kFixture).c_str(), 0666), 0);
  }
  const bool read = row.kind == Kind::File;

  // Another program holding the good file, even for writing, does not keep
  // show out: show reads each file as it stands, without a lock.
  LockHolder writer(path(kGood).string(), F_WRLCK);
  ASSERT_TRUE(writer.locked());
  const RunResult asJson = run({"show", "--json", kFixture, kGood});
  const RunResult asText = run({"show", kFixture, kGood});

  for (const RunResult& result : {asJson, asText}) {
    EXPECT_EQ(result.exitCode, read ? 0 : 1);
    EXPECT_EQ(result.errors, row.error);
  }
  const Json objects = jsonOf(asJson.out);
  ASSERT_TRUE(objects.is_array()) << asJson.out;
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(keyPaths(objects.front()), read ? kJsonKeys : kErrorKeys);
  EXPECT_EQ(keyPaths(objects.back()), kJsonKeys);
  EXPECT_TRUE(holds(objects.back(), {{"file", kGood}, {"size", 616}, {"spells", {"Blast"}}}));
  EXPECT_TRUE(holds(objects.front(), row.json));

  const Texts printed = lines(asText.out);
  for (const std::string& line : row.plain) EXPECT_TRUE(contains(printed, line)) << line << "\nnot in\n" << asText.out;
  EXPECT_TRUE(contains(printed, kGood));
  EXPECT_TRUE(contains(printed, "  saving in the window changes nothing"));

  if (read) {
    EXPECT_EQ(bytesOf(path(kFixture)), row.bytes);
  }
  EXPECT_EQ(bytesOf(path(kGood)), good);
}

INSTANTIATE_TEST_SUITE_P(Cli, Show, testing::ValuesIn(kShows), rowName<ShowRow>);

// ---- set

struct SetRow {
  const char* what;
  Texts options;
  std::size_t size;
  int exitCode;
  std::string written;  // the twelve bytes; none when the file must stay as it was
  Texts out;            // every line printed
  Texts errors;         // what the lines on stderr say
};

const std::string kFireStorm = twelve("04 01 00 00 02 00 00 00 03 03 00 00");
const Texts kFireStormOn{"fixture.hdr: written", "  Fire Storm: off -> on"};

const SetRow kSets[] = {
    {"caption", {"--on", "Fire Storm"}, 616, 0, kFireStorm, kFireStormOn, {}},
    {"caption in lower case, no blank", {"--on", "firestorm"}, 616, 0, kFireStorm, kFireStormOn, {}},
    {"caption with punctuation", {"--on", "FIRE-storm"}, 616, 0, kFireStorm, kFireStormOn, {}},
    {"control name", {"--on", "chkFireStorm"}, 616, 0, kFireStorm, kFireStormOn, {}},
    {"beginning of a caption",
     {"--on=ghost army"},
     616,
     0,
     twelve("04 02 00 00 02 00 00 00 03 03 00 00"),
     {"fixture.hdr: written", "  Ghost Army (multiplayer): off -> on"},
     {}},
    {"off, switch on, both lists",
     {"--off", "blast", "--on", "Fog of War", "--map-texture", "z", "--object-bank", "5"},
     616,
     0,
     twelve("00 00 00 00 02 00 00 00 23 06 01 00"),
     {"fixture.hdr: written", "  Blast: on -> off", "  Fog of War: off -> on", "  map texture: 3 -> Z",
      "  object bank: 2 -> 5"},
     {}},
    {"normalise alone, nothing to normalise", {"--normalise"}, 616, 0, "", {"fixture.hdr: unchanged"}, {}},
    {"asked for what the file holds",
     {"--on", "Blast", "--object-bank", "2"},
     616,
     0,
     "",
     {"fixture.hdr: unchanged"},
     {}},
    {"quiet", {"--quiet", "--on", "Fire Storm"}, 616, 0, kFireStorm, {}, {}},
    {"unknown name",
     {"--on", "Meteor"},
     616,
     2,
     "",
     {},
     {"no spell, building or switch is named 'Meteor'; the names are:", "  chkBlast                   Blast",
      "  chkFireStorm               Fire Storm", "  chkGodMode                 God Mode"}},
    {"ambiguous name",
     {"--off", "fire"},
     616,
     2,
     "",
     {},
     {"'fire' could name any of:\n"
      "  chkFireStorm               Fire Storm\n"
      "  chkFireWarriorTrainingHut  Fire Warrior Training Hut\n"
      "Try"}},
    {"dry run",
     {"--dry-run", "--on", "volcano"},
     616,
     0,
     "",
     {"fixture.hdr: not written (dry run)", "  Volcano: off -> on"},
     {}},
    {"dry run, shortened",
     {"--dry", "--on", "volcano"},
     616,
     0,
     "",
     {"fixture.hdr: not written (dry run)", "  Volcano: off -> on"},
     {}},
    {"-n and -q together", {"-nq", "--on", "volcano"}, 616, 0, "", {}, {}},
    {"size refused",
     {"--on", "volcano"},
     615,
     1,
     "",
     {},
     {"morvane-hdr: fixture.hdr: skipped: the size is 615 bytes, not 616 (--any-size changes it all the same)\n"}},
    {"size accepted",
     {"--on", "volcano", "--any-size"},
     615,
     0,
     twelve("04 00 01 00 02 00 00 00 03 03 00 00"),
     {"fixture.hdr: written", "  Volcano: off -> on"},
     {}},
    // The size matters only to a file that would be written.
    {"size of a file that stays as it is",
     {"--map-texture", "0", "--object-bank", "1"},
     50,
     0,
     "",
     {"fixture.hdr: unchanged"},
     {}},
    {"short file normalised grows, though no field changes",
     {"--any-size", "--normalise"},
     50,
     0,
     twelve("04 00 00 00 02 00 00 00 00 00 00 00"),
     {"fixture.hdr: written", "  size: 50 bytes -> 100 bytes"},
     {}},
};

using Set = CliRows<SetRow>;

// Each row sets a header of Blast, Hut, map texture "3" and object bank "2"
// in random surroundings; only the twelve bytes may change, and a file that
// keeps them is not written at all.
TEST_P(Set, APlainHeader) {
  const SetRow& row = GetParam();
  const std::string before = header(twelve(kPlainFields), row.size);
  writeBytes(path(kFixture), before);
  makeOld(path(kFixture));

  const RunResult result = run(Texts{"set"} + row.options + Texts{kFixture});

  EXPECT_EQ(result.exitCode, row.exitCode);
  EXPECT_EQ(lines(result.out), row.out);
  for (const std::string& error : row.errors) EXPECT_NE(result.errors.find(error), std::string::npos) << result.errors;
  if (row.errors.empty()) {
    EXPECT_EQ(result.errors, "");
  }
  EXPECT_EQ(toHex(bytesOf(path(kFixture))), toHex(row.written.empty() ? before : saved(before, row.written)));
  if (row.written.empty()) {
    EXPECT_EQ(modified(path(kFixture)), kOld);
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, Set, testing::ValuesIn(kSets), rowName<SetRow>);

struct LockRow {
  const char* what;
  short lockType;
};

const LockRow kLocks[] = {{"another program reads the middle file", F_RDLCK},
                          {"another program writes the middle file", F_WRLCK}};

using SetPastALock = CliRows<LockRow>;

TEST_P(SetPastALock, GoesOn) {
  const Texts names{"a.hdr", "b.hdr", "c.hdr"};
  const std::string before = header(twelve(kPlainFields), 616);
  for (const std::string& name : names) writeBytes(path(name), before);
  RunResult result;
  {
    LockHolder other(path("b.hdr").string(), GetParam().lockType);
    ASSERT_TRUE(other.locked());
    result = run(Texts{"set", "--on", "Volcano"} + names);
  }

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors,
            "morvane-hdr: b.hdr: Cannot Open File: The file is locked by another program.\n"
            "3 files: 2 written, 0 unchanged, 0 skipped, 1 failed\n");
  EXPECT_EQ(lines(result.out),
            (Texts{"a.hdr: written", "  Volcano: off -> on", "c.hdr: written", "  Volcano: off -> on"}));
  const std::string volcanoOn = saved(before, twelve("04 00 01 00 02 00 00 00 03 03 00 00"));
  EXPECT_EQ(bytesOf(path("a.hdr")), volcanoOn);
  EXPECT_EQ(bytesOf(path("b.hdr")), before);
  EXPECT_EQ(bytesOf(path("c.hdr")), volcanoOn);
}

INSTANTIATE_TEST_SUITE_P(Cli, SetPastALock, testing::ValuesIn(kLocks), rowName<LockRow>);

struct WindowRow {
  const char* what;
  std::uint32_t seed;
  Texts on;  // control names
  Texts off;
  int mapTexture;  // an entry, or -1 to leave the list alone
  int objectBank;
};

Texts everyControl() {
  Texts all;
  for (const mhe::TickBit& tick : mhe::kTicks) all.emplace_back(tick.control);
  return all;
}

const WindowRow kWindowRows[] = {
    {"nothing changed", 11, {}, {}, -1, -1},
    {"ticks and lists", 12, {"chkVolcano", "chkGodMode", "chkTemple"}, {"chkBlast", "chkFogOfWar"}, 35, 3},
    {"buildings of two bits", 13, {"chkBallonHut"}, {"chkBoatHouse"}, 0, 0},
    {"everything on", 14, everyControl(), {}, 10, 4},
};

using SetAsTheWindow = CliRows<WindowRow>;

// Two copies of one random file: the window's Open, ticks and Save through
// the editor core on one, `set --normalise` on the other. Both end byte for
// byte the same, and only the twelve known bytes differ from the original.
TEST_P(SetAsTheWindow, WritesWhatTheWindowWrites) {
  const WindowRow& row = GetParam();
  const std::string original = randomBytes(616, row.seed);
  writeBytes(path("window.hdr"), original);
  writeBytes(path("cli.hdr"), original);

  PlainEditorView window;
  mhe::Editor editor(window);
  editor.openPickedFile(path("window.hdr").string());
  for (const std::string& control : row.on) window.setChecked(tickIndex(control), true);
  for (const std::string& control : row.off) window.setChecked(tickIndex(control), false);
  if (row.mapTexture >= 0) window.setSelection(mhe::List::MapTexture, row.mapTexture);
  if (row.objectBank >= 0) window.setSelection(mhe::List::ObjectBank, row.objectBank);
  editor.save();
  ASSERT_EQ(window.messageTexts(), Texts{"Saved!"});

  Texts options{"set", "--normalise"};
  for (const std::string& control : row.on) options = options + Texts{"--on", mhe::kTicks[tickIndex(control)].caption};
  for (const std::string& control : row.off) options = options + Texts{"--off", control};
  if (row.mapTexture >= 0)
    options = options + Texts{"--map-texture", mhe::entryLabel(mhe::List::MapTexture, row.mapTexture)};
  if (row.objectBank >= 0)
    options = options + Texts{"--object-bank", mhe::entryLabel(mhe::List::ObjectBank, row.objectBank)};
  const RunResult result = run(options + Texts{"cli.hdr"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;

  const std::string bySet = bytesOf(path("cli.hdr"));
  EXPECT_EQ(toHex(bySet), toHex(bytesOf(path("window.hdr"))));
  ASSERT_EQ(bySet.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i)
    if ((i >= 8 && i < 96) || i >= 100) {
      EXPECT_EQ(bySet[i], original[i]) << "byte " << i;
    }
  EXPECT_NE(bySet, original);  // random bytes always carry something a save clears
}

INSTANTIATE_TEST_SUITE_P(Cli, SetAsTheWindow, testing::ValuesIn(kWindowRows), rowName<WindowRow>);

// set looks at each file first without a lock, then opens it for writing
// once and reads, checks and writes it through that one handle, so no other
// file can take its place between the read and the write. Another program that writes the file in place meanwhile (here just
// before set reads it again to check it) is seen, and nothing is written.
TEST_F(Cli, SetHoldsTheFileFromReadToWrite) {
  const std::string before = header(twelve(kPlainFields), 616);
  const std::string other = randomBytes(616, 9);
  writeBytes(path("other.bin"), other);
  for (const bool changedMeanwhile : {false, true}) {
    SCOPED_TRACE(changedMeanwhile ? "changed meanwhile" : "left alone");
    writeBytes(path("a.hdr"), before);
    std::filesystem::remove(path("opens.log"));
    const char* const asan = std::getenv("ASAN_OPTIONS");
    Texts environment{"LD_PRELOAD=" SET_SHIM,
                      // Under AddressSanitizer the shim comes before its runtime.
                      "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0",
                      "MHE_OPEN_LOG=" + path("opens.log").string()};
    if (changedMeanwhile) environment.push_back("MHE_OTHER_LEVEL=" + path("other.bin").string());

    const RunResult result = run({"set", "--on", "Volcano", "a.hdr"}, "", environment);

    EXPECT_EQ(bytesOf(path("opens.log")), "a.hdr r\na.hdr rw\n");
    if (changedMeanwhile) {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.errors,
                "morvane-hdr: a.hdr: Cannot Write File: The file was changed by another program since it was read; "
                "nothing was written.\n");
      EXPECT_EQ(bytesOf(path("a.hdr")), other);
    } else {
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(bytesOf(path("a.hdr")), saved(before, twelve("04 00 01 00 02 00 00 00 03 03 00 00")));
    }
  }
}

struct FormatRow {
  const char* what;
  Texts options;
  int exitCode;
  std::string written;  // the twelve bytes; none when the file must stay as it was
  Texts out;            // lines that must be printed
};

const FormatRow kFormatRows[] = {
    // By default a ticked box gets its bit, an unticked one loses every bit
    // it is read from, a picked entry writes its value; nothing else changes.
    {"tick",
     {"--on", "Volcano"},
     0,
     twelve("07 00 05 00 08 40 01 00 28 07 05 00"),
     {"odd.hdr: written", "  Volcano: off -> on"}},
    {"tick, only named asked for",
     {"--only-named", "--on", "Volcano"},
     0,
     twelve("07 00 05 00 08 40 01 00 28 07 05 00"),
     {"odd.hdr: written", "  Volcano: off -> on"}},
    {"untick a building read from its second bit",
     {"--off", "Boat House"},
     0,
     twelve("07 00 04 00 08 00 01 00 28 07 05 00"),
     {"  Boat House: on (bit 14) -> off"}},
    {"tick a building read from its second bit: the bit gained is told",
     {"--on", "Boat House"},
     0,
     twelve("07 00 04 00 08 60 01 00 28 07 05 00"),
     {"odd.hdr: written", "  Boat House: on (bit 14) -> on (bits 13, 14)"}},
    {"untick and pick",
     {"--off", "ballon hut", "--off", "fog of war", "--map-texture", "z", "--object-bank", "5"},
     0,
     twelve("07 00 04 00 08 40 00 00 23 06 04 00"),
     {"  Ballon Hut: on (bit 16) -> off", "  Fog of War: on -> off", "  map texture: value 40 (no entry) -> Z",
      "  object bank: code 7 (no entry) -> 5"}},
    {"already as named", {"--on", "Fog of War", "--off", "God Mode"}, 0, "", {"odd.hdr: unchanged"}},
    {"a picked entry is written though it shows already",
     {"--object-bank", "1"},
     0,
     twelve("07 00 04 00 08 40 01 00 28 00 05 00"),
     {"  object bank: code 7 (no entry) -> 1"}},
    // --normalise: saved as the window saves, each changed bit told.
    {"normalise alone",
     {"--normalise"},
     0,
     twelve("04 00 00 00 00 A0 00 00 01 00 01 00"),
     {"odd.hdr: written", "  spell bits of no check box: 0x00040003 -> 0x00000000", "  Boat House: on (bit 14) -> on",
      "  Ballon Hut: on (bit 16) -> on", "  building bits of no check box: 0x00000008 -> 0x00000000",
      "  switch bits of no check box: 0x0004 -> 0x0000", "  map texture: value 40 (no entry) -> 1",
      "  object bank: code 7 (no entry) -> 1"}},
    {"normalise and a tick",
     {"--normalise", "--off", "Boat House"},
     0,
     twelve("04 00 00 00 00 80 00 00 01 00 01 00"),
     {"  Boat House: on (bit 14) -> off"}},
    // --from: every tick and pick of plain.hdr, as the window shows them.
    {"from",
     {"--from", "plain.hdr"},
     0,
     twelve("07 00 04 00 0A 00 00 00 03 03 04 00"),
     {"  Hut: off -> on", "  Boat House: on (bit 14) -> off", "  Ballon Hut: on (bit 16) -> off",
      "  Fog of War: on -> off", "  map texture: value 40 (no entry) -> 3", "  object bank: code 7 (no entry) -> 2"}},
    {"from, named options on top",
     {"--on", "Volcano", "--from=plain.hdr", "--off", "hut", "--map-texture", "Z"},
     0,
     twelve("07 00 05 00 08 00 00 00 23 03 04 00"),
     {"  Volcano: off -> on"}},
    {"from, normalised",
     {"--from", "plain.hdr", "--normalise"},
     0,
     twelve(kPlainFields),
     {"  Hut: off -> on", "  Boat House: on (bit 14) -> off"}},
    {"from a file that cannot be read", {"--from", "missing.hdr", "--on", "Volcano"}, 1, "", {}},
};

using SetByTheFormatsRules = CliRows<FormatRow>;

// odd.hdr holds bits and values the window does not keep, in random
// surroundings; plain.hdr the settings to copy. Only the twelve bytes of
// odd.hdr may change, exactly as the row says.
TEST_P(SetByTheFormatsRules, AnOddHeader) {
  const FormatRow& row = GetParam();
  const std::string before = header(twelve(kOddFields), 616, 3);
  writeBytes(path("odd.hdr"), before);
  writeBytes(path("plain.hdr"), header(twelve(kPlainFields), 616, 4));
  makeOld(path("odd.hdr"));

  const RunResult result = run(Texts{"set"} + row.options + Texts{"odd.hdr"});

  EXPECT_EQ(result.exitCode, row.exitCode);
  const Texts printed = lines(result.out);
  for (const std::string& line : row.out) EXPECT_TRUE(contains(printed, line)) << line << "\nnot in\n" << result.out;
  if (row.exitCode != 0) {
    EXPECT_EQ(result.errors, "morvane-hdr: missing.hdr: Cannot Open File: No such file. Nothing was written.\n");
  }
  EXPECT_EQ(toHex(bytesOf(path("odd.hdr"))), toHex(row.written.empty() ? before : saved(before, row.written)));
  if (row.written.empty()) {
    EXPECT_EQ(modified(path("odd.hdr")), kOld);
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, SetByTheFormatsRules, testing::ValuesIn(kFormatRows), rowName<FormatRow>);

// ---- Files and folders

struct FolderRow {
  const char* what;
  Texts arguments;
  Texts files;  // in order; for a failure the argument
  int exitCode;
};

const Texts kLevels{"Levels/a.hdr", "Levels/b.Hdr", "Levels/LEVEL05.HDR", "Levels/lnk.hdr"};

const FolderRow kFolderRows[] = {
    {"a folder: its .hdr files in any case, in name order", {"Levels"}, kLevels, 0},
    {"a folder ending in a separator", {"Levels/"}, kLevels, 0},
    {"recursive: the files, then the folders; no link to a folder",
     {"-r", "Levels"},
     kLevels + Texts{"Levels/sub/c.hdr", "Levels/sub/deeper/d.HDR", "Levels/x.hdr/y.hdr"},
     0},
    {"files and folders in the order given",
     {"Levels/sub/c.hdr", "empty", "--recursive", "Levels/sub"},
     {"Levels/sub/c.hdr", "Levels/sub/c.hdr", "Levels/sub/deeper/d.HDR"},
     0},
    {"a folder without a header file: told, and no file at all fails", {"empty"}, {}, 1},
    {"a missing file", {"Levels/missing.hdr", "Levels/a.hdr"}, {"Levels/missing.hdr", "Levels/a.hdr"}, 1},
    // The shell expands patterns on Linux; one it passes on is a file name.
    {"a star is part of a name", {"Levels/*.hdr"}, {"Levels/*.hdr"}, 1},
};

using Folders = CliRows<FolderRow>;

// show and set find the same files, in the same order.
TEST_P(Folders, ShowAndSetFindTheSameFiles) {
  const FolderRow& row = GetParam();
  const std::string bytes = header(twelve(kPlainFields), 616);
  for (const char* name : {"Levels/sub/deeper", "Levels/x.hdr", "empty"})
    std::filesystem::create_directories(path(name));
  for (const char* name :
       {"Levels/a.hdr", "Levels/b.Hdr", "Levels/LEVEL05.HDR", "Levels/.hidden.hdr", "Levels/notes.txt", "Levels/hdr",
        "Levels/sub/c.hdr", "Levels/sub/deeper/d.HDR", "Levels/x.hdr/y.hdr"})
    writeBytes(path(name), bytes);
  std::filesystem::create_directory_symlink("sub", path("Levels/link"));
  std::filesystem::create_symlink("sub/c.hdr", path("Levels/lnk.hdr"));

  const RunResult shown = run(Texts{"show", "--json"} + row.arguments);
  const RunResult set = run(Texts{"set", "--dry-run", "--on", "Volcano"} + row.arguments);

  EXPECT_EQ(shown.exitCode, row.exitCode);
  EXPECT_EQ(set.exitCode, row.exitCode);
  const Json objects = jsonOf(shown.out);
  EXPECT_EQ(fileNames(objects), row.files);
  Texts read;
  for (const Json& object : objects)
    if (!object.contains("error")) read.push_back(object["file"].get<std::string>());
  Texts setFiles;
  const std::string dryRun = ": not written (dry run)";
  for (const std::string& line : lines(set.out))
    if (line.ends_with(dryRun)) setFiles.push_back(line.substr(0, line.size() - dryRun.size()));
  EXPECT_EQ(setFiles, read);
  // set sums up several files too.
  Texts summaries;
  Texts setErrors;
  for (const std::string& line : lines(set.errors)) {
    if (std::regex_search(line, std::regex("^\\d+ files: "))) summaries.push_back(line);
    if (line.starts_with("morvane-hdr: ")) setErrors.push_back(line);
  }
  EXPECT_EQ(summaries.size(), row.files.size() > 1 ? 1u : 0u);
  EXPECT_EQ(setErrors, lines(shown.errors));
  if (contains(row.arguments, "empty")) {
    EXPECT_NE(shown.errors.find("morvane-hdr: empty: No Header File: "), std::string::npos) << shown.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, Folders, testing::ValuesIn(kFolderRows), rowName<FolderRow>);

// ---- Backups

// What stands at a.hdr~ before a run.
enum class Before { Nothing, File, Link, Folder, Numbered /* a.hdr.~1~ and a.hdr.~7~ */ };

struct BackupRow {
  const char* what;
  Texts arguments;
  std::string document;  // doc.json, for apply
  Before before;
  std::string aBackup;  // the backup of a.hdr, or none when it is not written ("a.hdr": written with no backup)
  std::string bBackup;
  std::string error;
};

const Texts kVolcano{"set", "--on", "Volcano", "a.hdr", "b.hdr"};

const BackupRow kBackupRows[] = {
    {"--backup: numbered", kVolcano + Texts{"--backup"}, "", Before::Nothing, "a.hdr.~1~", "b.hdr.~1~", ""},
    {"numbered: after the highest number, replacing none", kVolcano + Texts{"--backup"}, "", Before::Numbered,
     "a.hdr.~8~", "b.hdr.~1~", ""},
    {"existing: numbered where there are numbered backups", kVolcano + Texts{"--backup=existing"}, "", Before::Numbered,
     "a.hdr.~8~", "b.hdr~", ""},
    {"a suffix alone: existing, with the suffix", kVolcano + Texts{"--suffix=.orig"}, "", Before::Nothing, "a.hdr.orig",
     "b.hdr.orig", ""},
    {"simple replaces an older backup, as asked", kVolcano + Texts{"--backup=simple"}, "", Before::File, "a.hdr~",
     "b.hdr~", ""},
    {"a link at the backup's name is replaced, not followed", kVolcano + Texts{"--backup=never"}, "", Before::Link,
     "a.hdr~", "b.hdr~", ""},
    {"none", kVolcano + Texts{"--backup=none", "--suffix=.x"}, "", Before::Nothing, "a.hdr", "b.hdr", ""},
    {"files that do not change are not copied",
     {"set", "--on", "Blast", "--backup", "a.hdr", "b.hdr"},
     "",
     Before::Nothing,
     "",
     "",
     ""},
    {"a dry run copies nothing",
     {"set", "--on", "Volcano", "--backup", "--dry-run", "a.hdr"},
     "",
     Before::Nothing,
     "",
     "",
     ""},
    {"a file named twice is copied before its first write",
     {"apply", "--backup", "doc.json"},
     R"([{"file": "a.hdr", "spells": ["Blast", "Volcano"]}, {"file": "./a.hdr", "mapTexture": "Z"},
         {"file": "b.hdr", "switches": ["God Mode"]}])",
     Before::Nothing,
     "a.hdr.~1~",
     "b.hdr.~1~",
     ""},
    {"a backup that cannot be made: that file is not written", kVolcano + Texts{"--backup=simple"}, "", Before::Folder,
     "", "b.hdr~", "morvane-hdr: a.hdr: not written: no backup can be made: It is a folder, not a file.\n"},
};

using Backup = CliRows<BackupRow>;

// a.hdr and b.hdr hold Blast, Hut, "3" and "2" in random surroundings. A
// file written has a backup of what it held before, with its permissions
// and times; nothing else is left in the folder.
TEST_P(Backup, CopiesAsideBeforeTheFirstWrite) {
  const BackupRow& row = GetParam();
  using std::filesystem::perms;
  const std::string a = header(twelve(kPlainFields), 616, 5);
  const std::string b = header(twelve(kPlainFields), 616, 6);
  writeBytes(path("a.hdr"), a);
  writeBytes(path("b.hdr"), b);
  std::filesystem::permissions(path("a.hdr"), perms::owner_read | perms::owner_write | perms::group_read);
  makeOld(path("a.hdr"));
  writeBytes(path("doc.json"), row.document);
  writeBytes(path("other"), "another file");
  std::set<std::string> expected{"a.hdr", "b.hdr", "doc.json", "other"};
  if (row.before == Before::File) writeBytes(path("a.hdr~"), "an older backup");
  if (row.before == Before::Link) std::filesystem::create_symlink("other", path("a.hdr~"));
  if (row.before == Before::Folder) {
    std::filesystem::create_directory(path("a.hdr~"));
    writeBytes(path("a.hdr~/inside"), "a file");
  }
  if (row.before == Before::Numbered) {
    writeBytes(path("a.hdr.~1~"), "the first backup");
    writeBytes(path("a.hdr.~7~"), "the seventh backup");
    expected.insert({"a.hdr.~1~", "a.hdr.~7~"});
  } else if (row.before != Before::Nothing) {
    expected.insert("a.hdr~");
  }
  for (const std::string& backup : {row.aBackup, row.bBackup})
    if (!backup.empty()) expected.insert(backup);

  const RunResult result = run(row.arguments);

  EXPECT_EQ(result.exitCode, row.error.empty() ? 0 : 1);
  EXPECT_EQ(std::regex_replace(result.errors, std::regex("\\d+ files: .*\n$"), ""), row.error);
  EXPECT_EQ(bytesOf(path("a.hdr")) != a, !row.aBackup.empty());
  EXPECT_EQ(bytesOf(path("b.hdr")) != b, !row.bBackup.empty());
  for (const auto& [backup, original] : {std::pair{row.aBackup, a}, std::pair{row.bBackup, b}}) {
    if (backup.empty() || backup.ends_with(".hdr")) continue;
    EXPECT_FALSE(std::filesystem::is_symlink(path(backup)));
    EXPECT_EQ(bytesOf(path(backup)), original);
    EXPECT_EQ(std::filesystem::status(path(backup)).permissions(),
              std::filesystem::status(path(backup.starts_with('a') ? "a.hdr" : "b.hdr")).permissions());
  }
  if (!row.aBackup.empty() && row.aBackup != "a.hdr") {
    EXPECT_EQ(modified(path(row.aBackup)), kOld);
  }
  if (row.before == Before::Numbered) {
    EXPECT_EQ(bytesOf(path("a.hdr.~7~")), "the seventh backup");
  }
  EXPECT_EQ(bytesOf(path("other")), "another file");
  EXPECT_EQ(entries(), Texts(expected.begin(), expected.end()));
}

INSTANTIATE_TEST_SUITE_P(Cli, Backup, testing::ValuesIn(kBackupRows), rowName<BackupRow>);

// Two runs with --backup, each a chore of its own: the first run's backup,
// the original, survives the second, and a name as long as the system
// allows gets its backups too.
struct NameRow {
  const char* what;
  std::string name;
};

const NameRow kTwoRunNames[] = {
    {"a name", "level01.hdr"},
    {"a name as long as allowed, with the backup's number", std::string(251 - 4, 'a') + ".hdr"}};

using BackupsOfTwoRuns = CliRows<NameRow>;

TEST_P(BackupsOfTwoRuns, KeepTheFirstRunsBackup) {
  const std::string& name = GetParam().name;
  const std::string original = header(twelve(kPlainFields), 616, 7);
  writeBytes(path(name), original);

  const RunResult first = run({"set", "--backup", "--on", "Volcano", name});
  const std::string afterFirst = bytesOf(path(name));
  const RunResult second = run({"set", "--backup", "--map-texture", "Z", name});

  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_TRUE(second.out.ends_with("  backup: " + name + ".~2~\n")) << second.out;
  EXPECT_EQ(bytesOf(path(name + ".~1~")), original);
  EXPECT_EQ(bytesOf(path(name + ".~2~")), afterFirst);
  EXPECT_EQ(entries().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cli, BackupsOfTwoRuns, testing::ValuesIn(kTwoRunNames), rowName<NameRow>);

struct EnvironmentRow {
  const char* what;
  std::string variable;  // NAME=value
  std::string option;
  int exitCode;
  std::string backup;  // or the start of the usage error
};

const EnvironmentRow kEnvironmentRows[] = {
    {"VERSION_CONTROL for a bare --backup", "VERSION_CONTROL=simple", "--backup", 0, "a.hdr~"},
    {"a control given wins", "VERSION_CONTROL=never", "--backup=numbered", 0, "a.hdr.~1~"},
    {"SIMPLE_BACKUP_SUFFIX", "SIMPLE_BACKUP_SUFFIX=.bak", "--backup=simple", 0, "a.hdr.bak"},
    {"no such control", "VERSION_CONTROL=sometimes", "--backup", 2,
     "morvane-hdr: 'sometimes' is no backup control for VERSION_CONTROL"},
};

using BackupsByTheEnvironment = CliRows<EnvironmentRow>;

// The environment variables GNU cp reads for backups.
TEST_P(BackupsByTheEnvironment, AsGnuCpReadsThem) {
  const EnvironmentRow& row = GetParam();
  const std::string original = header(twelve(kPlainFields), 616, 10);
  writeBytes(path("a.hdr"), original);

  const RunResult result = run({"set", "--on", "Volcano", row.option, "a.hdr"}, "", {row.variable});

  EXPECT_EQ(result.exitCode, row.exitCode);
  if (row.exitCode == 0) {
    EXPECT_EQ(bytesOf(path(row.backup)), original);
    EXPECT_EQ(entries().size(), 2u);
  } else {
    EXPECT_TRUE(result.errors.starts_with(row.backup)) << result.errors;
    EXPECT_EQ(bytesOf(path("a.hdr")), original);
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, BackupsByTheEnvironment, testing::ValuesIn(kEnvironmentRows), rowName<EnvironmentRow>);

// ---- --from

enum class Source { File, Folder, Fifo };

struct FromRow {
  const char* what;
  Source kind;
  std::size_t size;
  bool anySize;
  std::string error;  // none: the target takes the source's settings
};

const FromRow kFromRows[] = {
    {"empty", Source::File, 0, false,
     "source.hdr: the size is 0 bytes, not 616: no header to copy from (--any-size reads it as the window does). "
     "Nothing was written."},
    {"50 bytes", Source::File, 50, false, "source.hdr: the size is 50 bytes, not 616"},
    {"700 bytes", Source::File, 700, false, "source.hdr: the size is 700 bytes, not 616"},
    {"a folder", Source::Folder, 0, false, "source.hdr: Cannot Open File: "},
    {"a FIFO", Source::Fifo, 0, true, "source.hdr: Cannot Open File: "},
    {"50 bytes, any size: read as the window reads it", Source::File, 50, true, ""},
};

using FromRefuses = CliRows<FromRow>;

// A --from source that is no 616-byte header is refused, and no file is
// written; a FIFO's writer is not waited for.
TEST_P(FromRefuses, WhatIsNoHeader) {
  const FromRow& row = GetParam();
  const std::string target = header(twelve(kOddFields), 616, 8);
  writeBytes(path("target.hdr"), target);
  const std::string source = header(twelve("00 01 00 00 10 00 00 00 05 04 02 00"), row.size, 9);
  if (row.kind == Source::File) writeBytes(path("source.hdr"), source);
  if (row.kind == Source::Folder) std::filesystem::create_directory(path("source.hdr"));
  if (row.kind == Source::Fifo) {
    ASSERT_EQ(mkfifo(path("source.hdr").c_str(), 0600), 0);
  }

  const RunResult result =
      run(Texts{"set", "--from", "source.hdr"} + (row.anySize ? Texts{"--any-size"} : Texts{}) + Texts{"target.hdr"});

  if (!row.error.empty()) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.starts_with("morvane-hdr: " + row.error)) << result.errors;
    EXPECT_EQ(bytesOf(path("target.hdr")), target);
    return;
  }
  // The first 50 bytes hold the spells and buildings; the rest reads as 0.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(toHex(bytesOf(path("target.hdr"))), toHex(saved(target, twelve("03 01 04 00 18 00 00 00 00 00 04 00"))));
}

INSTANTIATE_TEST_SUITE_P(Cli, FromRefuses, testing::ValuesIn(kFromRows), rowName<FromRow>);

// ---- Reports and apply

// show --json of a folder of headers of any size, applied back, finds every
// file as it is and writes none, with or without --any-size; a read-only
// file too, as nothing is to be written into it.
TEST_F(Cli, RoundTripOfAnySize) {
  std::filesystem::create_directory(path("Levels"));
  const Texts names{"Levels/empty.hdr", "Levels/short.hdr", "Levels/long.hdr", "Levels/plain.hdr"};
  const std::size_t sizes[] = {0, 50, 700, 616};
  for (std::size_t i = 0; i < names.size(); ++i) {
    writeBytes(path(names[i]), header(twelve(kOddFields), sizes[i], 20 + static_cast<std::uint32_t>(i)));
    makeOld(path(names[i]));
  }
  std::filesystem::permissions(path("Levels/plain.hdr"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const RunResult shown = run({"show", "--json", "Levels"});
  ASSERT_EQ(shown.exitCode, 0);

  const RunResult applied = run({"apply", "--json", "-"}, shown.out);

  EXPECT_EQ(applied.exitCode, 0);
  EXPECT_EQ(applied.errors, "4 files: 0 written, 4 unchanged, 0 skipped, 0 failed\n");
  Texts outcomes;
  for (const std::string& line : lines(applied.out)) outcomes.push_back(jsonOf(line).value("outcome", ""));
  EXPECT_EQ(outcomes, Texts(4, "unchanged"));
  for (const std::string& name : names) EXPECT_EQ(modified(path(name)), kOld) << name;
}

struct ReportRow {
  const char* what;
  Texts options;
  Texts out;            // lines on stdout
  std::string summary;  // the last line on stderr, if any
};

const std::string kWrittenJson =
    R"j({"file":"a.hdr","outcome":"written","changes":[{"name":"Volcano","before":"off","after":"on"}]})j";
const std::string kUnchangedJson = R"j({"file":"b.hdr","outcome":"unchanged","changes":[]})j";
const std::string kSkippedJson =
    R"j({"file":"c.hdr","outcome":"skipped","changes":[],"error":"skipped: the size is 615 bytes, not 616 (--any-size changes it all the same)"})j";
const std::string kFailedJson =
    R"j({"file":"d.hdr","outcome":"failed","changes":[],"error":"Cannot Open File: No such file."})j";

const ReportRow kReportRows[] = {
    {"text",
     {},
     {"a.hdr: written", "  Volcano: off -> on", "b.hdr: unchanged"},
     "4 files: 1 written, 1 unchanged, 1 skipped, 1 failed"},
    {"quiet: failures and skips alone", {"-q"}, {}, ""},
    {"json: one object a file",
     {"--json"},
     {kWrittenJson, kUnchangedJson, kSkippedJson, kFailedJson},
     "4 files: 1 written, 1 unchanged, 1 skipped, 1 failed"},
    {"json, dry run",
     {"--json", "-n"},
     {std::regex_replace(kWrittenJson, std::regex("\"written\""), "\"would-write\""), kUnchangedJson, kSkippedJson,
      kFailedJson},
     "4 files: 1 would be written, 1 unchanged, 1 skipped, 1 failed"},
    {"json, quiet", {"--json", "--quiet"}, {kSkippedJson, kFailedJson}, ""},
};

using ReportsOfManyFiles = CliRows<ReportRow>;

// Four files, one of each outcome: a report a file, skips and failures on
// stderr, and the sum of them all.
TEST_P(ReportsOfManyFiles, OneOfEachOutcome) {
  const ReportRow& row = GetParam();
  writeBytes(path("a.hdr"), header(twelve(kPlainFields), 616, 30));
  writeBytes(path("b.hdr"), header(twelve("04 00 01 00 02 00 00 00 03 03 00 00"), 616, 31));
  writeBytes(path("c.hdr"), header(twelve(kPlainFields), 615, 32));

  const RunResult result =
      run(Texts{"set", "--on", "Volcano"} + row.options + Texts{"a.hdr", "b.hdr", "c.hdr", "d.hdr"});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(lines(result.out), row.out);
  Texts errors{"morvane-hdr: c.hdr: skipped: the size is 615 bytes, not 616 (--any-size changes it all the same)",
               "morvane-hdr: d.hdr: Cannot Open File: No such file."};
  if (!row.summary.empty()) errors.push_back(row.summary);
  EXPECT_EQ(lines(result.errors), errors);
}

INSTANTIATE_TEST_SUITE_P(Cli, ReportsOfManyFiles, testing::ValuesIn(kReportRows), rowName<ReportRow>);

std::string fromBase64(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string::npos) break;  // "=" and after
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return bytes;
}

// show --json of a folder of random headers, applied as it is, writes
// nothing; edited, it changes what was edited and nothing else.
TEST_F(Cli, ApplyRoundTrip) {
  std::filesystem::create_directories(path("Levels/sub"));
  Texts names;
  for (int i = 0; i < 10; ++i) names.push_back("Levels/level0" + std::to_string(i) + ".hdr");
  names = names + Texts{"Levels/LEVEL10.HDR", "Levels/sub/level11.hdr", "Levels/line\nand \x1b[1mbold\x1b[0m.hdr",
                        "Levels/not UTF-8 \xff\xfe.hdr"};
  std::map<std::string, std::string> bytes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    bytes[names[i]] = randomBytes(616, 100 + static_cast<std::uint32_t>(i));
    writeBytes(path(names[i]), bytes[names[i]]);
    makeOld(path(names[i]));
  }
  const auto unchangedExcept = [&](const Texts& changed) {
    for (const std::string& name : names) {
      if (contains(changed, name)) continue;
      EXPECT_EQ(bytesOf(path(name)), bytes[name]) << name;
      EXPECT_EQ(modified(path(name)), kOld) << name;
    }
  };

  const RunResult shown = run({"show", "--json", "-r", "Levels"});
  ASSERT_EQ(shown.exitCode, 0);
  writeBytes(path("levels.json"), shown.out);
  Json objects = jsonOf(shown.out);
  ASSERT_EQ(objects.size(), names.size());

  const RunResult applied = run({"apply", "levels.json"});
  EXPECT_EQ(applied.exitCode, 0);
  const std::string count = std::to_string(names.size());
  EXPECT_EQ(applied.errors, count + " files: 0 written, " + count + " unchanged, 0 skipped, 0 failed\n");
  EXPECT_EQ(lines(applied.out).size(), names.size());
  for (const std::string& line : lines(applied.out)) EXPECT_TRUE(line.ends_with(": unchanged")) << line;
  unchangedExcept({});

  // Edited: no spell in the file whose name is not UTF-8 (named by its
  // bytes), another map texture in level03.hdr; the rest as it was, fed
  // through standard input.
  Json notUtf8;
  Json level03;
  for (Json& object : objects) {
    if (object.contains("fileBytes")) {
      object["spells"] = Json::array();
      notUtf8 = object;
    }
    if (object["file"] == "Levels/level03.hdr") {
      object["mapTexture"] = object["mapTexture"] == "Z" ? "0" : "Z";
      level03 = object;
    }
  }
  ASSERT_TRUE(notUtf8.is_object());
  EXPECT_EQ(fromBase64(notUtf8["fileBytes"].get<std::string>()), names.back());
  const RunResult edited = run({"apply", "--only-named", "-"}, objects.dump());
  EXPECT_EQ(edited.exitCode, 0);
  EXPECT_EQ(edited.errors,
            count + " files: 2 written, " + std::to_string(names.size() - 2) + " unchanged, 0 skipped, 0 failed\n");

  unchangedExcept({names.back(), "Levels/level03.hdr"});
  std::string notUtf8Expected = bytes[names.back()];
  const std::uint32_t notOwned = ~ownedBits(mhe::Field::Spells);
  for (std::size_t i = 0; i < 4; ++i)
    notUtf8Expected[i] = static_cast<char>(static_cast<std::uint32_t>(notUtf8Expected[i]) & (notOwned >> (8 * i)));
  EXPECT_EQ(toHex(bytesOf(path(names.back()))), toHex(notUtf8Expected));
  std::string level03Expected = bytes["Levels/level03.hdr"];
  level03Expected[96] = static_cast<char>(level03["mapTexture"] == "Z" ? 35 : 0);
  EXPECT_EQ(toHex(bytesOf(path("Levels/level03.hdr"))), toHex(level03Expected));
}

struct DocumentRow {
  const char* what;
  std::string document;
  Texts errors;
};

// Each follows an object that would change a.hdr.
const DocumentRow kInvalidDocuments[] = {
    {"not JSON", R"({"file": "b.hdr",)", {"doc.json: object 2 (b.hdr): not JSON: parse error at line 2, column 18: "}},
    {"not an object", "7", {"doc.json: object 2: expected an object, found a number"}},
    {"unknown key", R"({"file": "b.hdr", "spels": []})", {"doc.json: object 2 (b.hdr): unknown key \"spels\""}},
    {"unknown name",
     R"({"file": "b.hdr", "spells": ["Blast", "Meteor"]})",
     {"doc.json: object 2 (b.hdr): \"spells\": no spell is named 'Meteor'"}},
    {"name of another group",
     R"({"file": "b.hdr", "spells": ["Hut"]})",
     {"doc.json: object 2 (b.hdr): \"spells\": 'Hut' is a building, not a spell"}},
    {"a name for many",
     R"({"file": "b.hdr", "buildings": ["b"]})",
     {"doc.json: object 2 (b.hdr): \"buildings\": 'b' could name any of Boat House, Ballon Hut"}},
    {"not an array",
     R"({"file": "b.hdr", "switches": "Fog of War"})",
     {"doc.json: object 2 (b.hdr): \"switches\": expected an array of names, found a string"}},
    {"not a name",
     R"({"file": "b.hdr", "switches": [true]})",
     {"doc.json: object 2 (b.hdr): \"switches\": item 1 is a boolean, not a name"}},
    {"a number for a label",
     R"({"file": "b.hdr", "objectBank": 3, "mapTexture": "!"})",
     {"doc.json: object 2 (b.hdr): \"objectBank\": expected a label, found a number",
      "doc.json: object 2 (b.hdr): \"mapTexture\": '!' is no map texture; the map textures are: 0 1 2 3 4 5 6 7 8 9 "
      "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"}},
    {"no file", R"({"spells": []})", {"doc.json: object 2: no \"file\" names the file"}},
    {"a file that is no string", R"({"file": null})", {"doc.json: object 2: \"file\": expected a string, found null"}},
    {"a NUL in a name",
     R"({"file": "b.hdr\u0000.txt"})",
     {"doc.json: object 2 (b.hdr\\x00.txt): \"file\": the name holds a NUL character"}},
    {"bytes not base64", R"({"fileBytes": "Yi5oZHI"})", {"doc.json: object 2: \"fileBytes\": not base64"}},
    {"bytes of another name",
     R"({"file": "b.hdr", "fileBytes": "Yy5oZHI="})",
     {"doc.json: object 2 (b.hdr): \"file\" and \"fileBytes\" name different files"}},
    {"the whole not an array", "", {"doc.json: expected an array of objects, found an object"}},
};

using ApplyRefusesAnInvalidDocument = CliRows<DocumentRow>;

// Nothing is read or written when any part of the document is wrong.
TEST_P(ApplyRefusesAnInvalidDocument, WritesNothing) {
  const DocumentRow& row = GetParam();
  const std::string a = header(twelve(kPlainFields), 616, 7);
  writeBytes(path("a.hdr"), a);
  makeOld(path("a.hdr"));
  const std::string first = R"({"file": "a.hdr", "switches": ["God Mode"]})";
  writeBytes(path("doc.json"), row.document.empty() ? first : "[" + first + ",\n" + row.document + "]");

  const RunResult result = run({"apply", "doc.json"});

  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  Texts expected;
  for (const std::string& error : row.errors) expected.push_back("morvane-hdr: " + error);
  expected.push_back("morvane-hdr: doc.json: nothing was applied");
  const Texts printed = lines(result.errors);
  ASSERT_EQ(printed.size(), expected.size()) << result.errors;
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(printed[i].starts_with(expected[i])) << printed[i];
  EXPECT_EQ(bytesOf(path("a.hdr")), a);
  EXPECT_EQ(modified(path("a.hdr")), kOld);

  const RunResult missing = run({"apply", "missing.json"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.errors, "morvane-hdr: missing.json: cannot be read: No such file.\n");
}

INSTANTIATE_TEST_SUITE_P(Cli, ApplyRefusesAnInvalidDocument, testing::ValuesIn(kInvalidDocuments),
                         rowName<DocumentRow>);

// Each would change a.hdr; the errors each follow "doc.json: ".
std::vector<DocumentRow> hostileDocuments() {
  const std::string changesA = R"({"file": "a.hdr", "switches": ["God Mode"])";
  const std::string nul(1, '\0');
  std::string unknownKeys = R"([{"file": "a.hdr")";
  Texts unknownKeyErrors;
  for (int i = 1; i <= 100; ++i) {
    unknownKeys += R"(, "key)" + std::to_string(i) + R"(": 0)";
    unknownKeyErrors.push_back("object 1 (a.hdr): unknown key \"key" + std::to_string(i) + "\"");
  }
  return {
      {"a number out of range",
       "[" + changesA + R"(, "mapTexture": 1e999}])",
       {"object 1 (a.hdr): \"mapTexture\": the number 1e999 is out of range"}},
      {"a number out of range where nothing is read",
       "[" + changesA + R"(, "fields": {"spells": -1e400}}])",
       {"object 1 (a.hdr): \"fields\": the number -1e400 is out of range"}},
      {"a key twice",
       "[" + changesA + R"(, "switches": []}])",
       {"object 1 (a.hdr): \"switches\": the key is given twice"}},
      {"a NUL after the document", "[" + changesA + "}]" + nul + "[]", {"not JSON: a NUL byte at byte offset 45"}},
      {"a NUL in a name",
       R"([{"file": "a.hdr", "switches": ["God)" + nul + R"( Mode"]}])",
       {"object 1 (a.hdr): \"switches\": not JSON: a NUL byte at byte offset 36"}},
      {"a byte after the document",
       "[" + changesA + "}] x",
       {"not JSON: parse error at line 1, column 47: syntax error while parsing value - invalid literal"}},
      {"a second document", "[" + changesA + "}]\n[]", {"not JSON: parse error at line 2, column 1: "}},
      {"nested deeper than show writes",
       "[" + changesA + R"(, "fields": {"a": {"b": {}}}}])",
       {"object 1 (a.hdr): \"fields\": nested deeper than 4 levels"}},
      {"nested in a list",
       R"([{"file": "a.hdr", "switches": [["God Mode", [[]]]]}])",
       {"object 1 (a.hdr): \"switches\": item 1 is an array, not a name",
        "object 1 (a.hdr): \"switches\": nested deeper than 4 levels"}},
      {"line ends without end",
       "[" + std::string(70000, '\n') + "]",
       {"not JSON: more than 65536 line ends and tabs without a string or number between them, at byte offset 65537"}},
      {"larger than 16 MiB",
       "[" + changesA + "}" + std::string(16 << 20, ' ') + "]",
       {"larger than 16 MiB, the most a document may hold"}},
      // The 101st is a label that is no map texture's.
      {"more than 100 faults", unknownKeys + R"(, "mapTexture": "!"}])",
       unknownKeyErrors + Texts{"object 1 (a.hdr): more faults follow; the reading stopped after 100"}},
  };
}

using ApplyRefusesAHostileDocument = CliRows<DocumentRow>;

// A document that no editor or script writes for apply is refused whole,
// with where the fault is, and nothing is written.
TEST_P(ApplyRefusesAHostileDocument, WritesNothing) {
  const DocumentRow& row = GetParam();
  const std::string a = header(twelve(kPlainFields), 616, 7);
  writeBytes(path("a.hdr"), a);
  makeOld(path("a.hdr"));
  writeBytes(path("doc.json"), row.document);

  const RunResult result = run({"apply", "doc.json"});

  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  const Texts printed = lines(result.errors);
  ASSERT_EQ(printed.size(), row.errors.size() + 1) << result.errors;
  for (std::size_t i = 0; i < row.errors.size(); ++i)
    EXPECT_TRUE(printed[i].starts_with("morvane-hdr: doc.json: " + row.errors[i])) << printed[i];
  EXPECT_EQ(printed.back(), "morvane-hdr: doc.json: nothing was applied");
  EXPECT_EQ(bytesOf(path("a.hdr")), a);
  EXPECT_EQ(modified(path("a.hdr")), kOld);
}

INSTANTIATE_TEST_SUITE_P(Cli, ApplyRefusesAHostileDocument, testing::ValuesIn(hostileDocuments()),
                         rowName<DocumentRow>);

struct EndlessRow {
  const char* what;
  std::string command;  // for sh, after "morvane-hdr="
  Texts errors;
};

const EndlessRow kEndlessInputs[] = {
    {"zeros", R"("$morvane_hdr" apply /dev/zero)", {"/dev/zero: not JSON: a NUL byte at byte offset 0"}},
    {"opening brackets",
     R"(yes '[' | "$morvane_hdr" apply -)",
     {"standard input: object 1: expected an object, found an array",
      "standard input: object 1: nested deeper than 4 levels"}},
    {"blanks",
     R"(yes '' | tr '\n' ' ' | "$morvane_hdr" apply -)",
     {"standard input: larger than 16 MiB, the most a document may hold"}},
    {"objects",
     R"((echo '['; yes '{"file": "a.hdr"},') | "$morvane_hdr" apply -)",
     {"standard input: larger than 16 MiB, the most a document may hold"}},
};

using ApplyReadsEndlessInput = CliRows<EndlessRow>;

// Input without end is read up to the most a document may hold, and the
// document in it up to its first fault.
TEST_P(ApplyReadsEndlessInput, Boundedly) {
  const EndlessRow& row = GetParam();

  const RunResult result = runProgram({"sh", "-c", "morvane_hdr='" MORVANE_HDR "'; " + row.command}, folder_.path());

  EXPECT_EQ(result.exitCode, 2);
  Texts expected;
  for (const std::string& error : row.errors) expected.push_back("morvane-hdr: " + error);
  expected.push_back("morvane-hdr: " + row.errors.front().substr(0, row.errors.front().find(':')) +
                     ": nothing was applied");
  EXPECT_EQ(lines(result.errors), expected);
}

INSTANTIATE_TEST_SUITE_P(Cli, ApplyReadsEndlessInput, testing::ValuesIn(kEndlessInputs), rowName<EndlessRow>);

// ---- names

// Every tick with its group, control name and caption, every label.
TEST_F(Cli, Names) {
  const RunResult plain = run({"names"});
  const RunResult json = run({"names", "--json"});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(json.exitCode, 0);

  Json names = jsonOf(json.out);
  const Json& ticks = names["ticks"];
  ASSERT_EQ(ticks.size(), mhe::kTickCount);
  Texts printedTicks;
  for (std::size_t i = 0; i < mhe::kTickCount; ++i) {
    const std::string group = i < mhe::kSpellGroup.ticks.size()                                      ? "spells"
                              : i < mhe::kSpellGroup.ticks.size() + mhe::kBuildingGroup.ticks.size() ? "buildings"
                                                                                                     : "switches";
    EXPECT_EQ(ticks[i],
              (Json{{"group", group}, {"control", mhe::kTicks[i].control}, {"caption", mhe::kTicks[i].caption}}));
    std::string control = mhe::kTicks[i].control;
    control.resize(std::max<std::size_t>(control.size(), 26), ' ');
    printedTicks.push_back("  " + control + " " + mhe::kTicks[i].caption);
  }
  EXPECT_EQ(names["mapTextures"].size(), 36u);
  EXPECT_EQ(names["mapTextures"][10], "A");
  EXPECT_EQ(names["objectBanks"], (Json{"1", "2", "3", "4", "5"}));

  const Texts printed = lines(plain.out);
  for (const std::string& line : printedTicks) EXPECT_TRUE(contains(printed, line)) << line;
  const auto at = [&](const std::string& line) { return std::ranges::find(printed, line) - printed.begin(); };
  EXPECT_EQ(at("buildings:"), at(printedTicks[mhe::kSpellGroup.ticks.size()]) - 1);
  EXPECT_TRUE(
      contains(printed, "map textures: 0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"));
  EXPECT_TRUE(contains(printed, "object banks: 1 2 3 4 5"));
}

// ---- File names

struct EscapeRow {
  const char* what;
  std::string name;
  std::string shown;
};

const EscapeRow kEscapes[] = {
    {"controls", "new\nline, \x1b[31mred\x1b[0m, \u009b2J.hdr", "new\\nline, \\x1B[31mred\\x1B[0m, \\xC2\\x9B2J.hdr"},
    // Else the name would print as the escape of another.
    {"a backslash", "back\\x41.hdr", "back\\\\x41.hdr"},
    // Else the rest of the line would print right to left: "level.rdh".
    {"a right-to-left override", "level\u202Erdh.hdr", "level\\xE2\\x80\\xAErdh.hdr"},
    {"marks, embeddings and isolates", "a\u200Eb\u200Fc\u202Ad\u202Ce\u2066f\u2069\u061C.hdr",
     "a\\xE2\\x80\\x8Eb\\xE2\\x80\\x8Fc\\xE2\\x80\\xAAd\\xE2\\x80\\xACe\\xE2\\x81\\xA6f\\xE2\\x81\\xA9\\xD8\\x9C.hdr"},
    {"letters of any script", "επίπεδο ١.hdr", "επίπεδο ١.hdr"},
};

using FileNamesAreEscaped = CliRows<EscapeRow>;

// A name with control characters is one line that cannot steer the
// terminal, in every line that names it, and no two names print alike; JSON
// holds it exactly.
TEST_P(FileNamesAreEscaped, InEveryLineThatNamesThem) {
  const EscapeRow& row = GetParam();
  writeBytes(path(row.name), header(twelve(kPlainFields), 616));

  const RunResult plain = run({"show", row.name, "tab\there.hdr"});
  const RunResult set = run({"set", "--dry-run", "--on", "Volcano", row.name});
  const RunResult json = run({"show", "--json", row.name});
  const RunResult table = run({"show", "--table", row.name});

  ASSERT_FALSE(lines(plain.out).empty());
  EXPECT_EQ(lines(plain.out).front(), row.shown);
  EXPECT_EQ(plain.errors, "morvane-hdr: tab\\there.hdr: Cannot Open File: No such file.\n");
  ASSERT_FALSE(lines(set.out).empty());
  EXPECT_EQ(lines(set.out).front(), row.shown + ": not written (dry run)");
  EXPECT_EQ(fileNames(jsonOf(json.out)), Texts{row.name});
  ASSERT_FALSE(lines(table.out).empty());
  EXPECT_TRUE(lines(table.out).back().starts_with(row.shown + "  ")) << table.out;
}

INSTANTIATE_TEST_SUITE_P(Cli, FileNamesAreEscaped, testing::ValuesIn(kEscapes), rowName<EscapeRow>);

// ---- Surveys

// The fields of each CSV record (RFC 4180), and whether every record ends in
// CR LF.
std::vector<Texts> csvRecords(const std::string& text, bool& crlf) {
  std::vector<Texts> records;
  Texts record;
  std::string field;
  bool quoted = false;
  crlf = text.ends_with("\r\n");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += c;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      record.push_back(std::exchange(field, {}));
    } else if (!quoted && c == '\n') {
      crlf &= field.ends_with('\r');
      if (field.ends_with('\r')) field.pop_back();
      record.push_back(std::exchange(field, {}));
      records.push_back(std::exchange(record, {}));
    } else {
      field += c;
    }
  }
  return records;
}

std::string trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The cells of each table line, cut where the header's columns begin.
std::vector<Texts> tableRows(const std::string& text) {
  const Texts all = lines(text);
  if (all.empty()) return {};
  const std::string& head = all.front();
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 2; i < head.size(); ++i)
    if (head[i] != ' ' && head[i - 1] == ' ' && head[i - 2] == ' ') starts.push_back(i);
  std::vector<Texts> rows;
  for (const std::string& line : all) {
    Texts cells;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : line.size();
      // Every cell but the last is followed by two blanks at least.
      if (i + 1 < starts.size() && line.substr(end - 2, 2) != "  ") ADD_FAILURE() << "not aligned: " << line;
      cells.push_back(trimmed(line.substr(starts[i], end - starts[i])));
    }
    if (line.ends_with(' ')) ADD_FAILURE() << "a blank at the end: " << line;
    rows.push_back(cells);
  }
  return rows;
}

// show --table and --csv give each file's name, size, ticks and picks as
// show --json does, one line or record a file under a header; a file that
// cannot be read is the line on stderr alone.
TEST_F(Cli, Surveys) {
  writeBytes(path("a.hdr"), header(twelve("04 01 00 00 02 00 00 00 23 06 01 00"), 616, 1));
  writeBytes(path("b \"quoted\", and long name.hdr"), header(twelve(kOddFields), 616, 2));
  writeBytes(path("c.hdr"), header(twelve("00 00 00 00 00 00 00 00 00 00 00 00"), 97, 3));
  const Texts files{"a.hdr", "b \"quoted\", and long name.hdr", "missing.hdr", "c.hdr"};

  const RunResult json = run(Texts{"show", "--json"} + files);
  const RunResult table = run(Texts{"show", "--table"} + files);
  const RunResult csv = run(Texts{"show", "--csv"} + files);

  std::vector<Texts> expected{{"file", "size", "spells", "buildings", "switches", "map texture", "object bank"}};
  for (const Json& object : jsonOf(json.out)) {
    if (object.contains("error")) continue;
    Texts row{object["file"].get<std::string>(), std::to_string(object["size"].get<int>())};
    for (const char* group : {"spells", "buildings", "switches"}) {
      std::string captions;
      for (const Json& caption : object[group]) captions += (captions.empty() ? "" : ", ") + caption.get<std::string>();
      row.push_back(captions.empty() ? "none" : captions);
    }
    row.push_back(object["mapTexture"].get<std::string>());
    row.push_back(object["objectBank"].get<std::string>());
    expected.push_back(row);
  }
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(expected[3], (Texts{"c.hdr", "97", "none", "none", "none", "0", "1"}));

  bool crlf = false;
  EXPECT_EQ(tableRows(table.out), expected);
  EXPECT_EQ(csvRecords(csv.out, crlf), expected);
  EXPECT_TRUE(crlf);
  for (const RunResult& result : {table, csv}) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "morvane-hdr: missing.hdr: Cannot Open File: No such file.\n");
  }
}

}  // namespace
