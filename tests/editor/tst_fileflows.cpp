// The editor's file commands over real files, with a plain view: Open with
// the size question, paths that are no header file, Save only over the bytes
// that were opened (a file changed, replaced, shortened or taken away since
// is left alone), and Reset and Close. Built for Linux, Windows and WebAssembly (under Node, over the
// page's stand-in); the rows that need locks, file modes, FIFOs or links run on Linux only and are marked so.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "editor/Editor.h"
#include "tests/support/PlainEditorView.h"
#include "tests/support/FileChanges.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

#ifdef __linux__
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/AsUserNobody.h"
#include "tests/support/LockHolder.h"
#endif

using namespace mhe;

namespace {

using Texts = std::vector<std::string>;
using Path = std::filesystem::path;

const std::string kSaved = "Saved!";
const std::string kSizeWarning = "Warning: File Size Mismatch!\nDo you want continue?";
const std::string kCannotOpen = "Cannot Open File \"level.hdr\" !";
const std::string kCannotWrite = "Cannot Write File \"level.hdr\" !";

// Another program's lock on the file while the command runs (Linux).
enum class Lock { None, Reader, Writer };

// Everything below a folder, links not followed: a file's bytes, or what
// else an entry is. A FIFO is never opened.
std::map<std::string, std::string> contentsOf(const Path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = utf8(entry.path().lexically_relative(folder));
    if (entry.is_symlink()) {
      contents[name] = "link to " + utf8(std::filesystem::read_symlink(entry.path()));
    } else if (entry.is_directory()) {
      contents[name] = "folder";
    } else if (entry.is_regular_file()) {
      contents[name] = readBytes(entry.path()).value_or("unreadable");
    } else {
      contents[name] = "other";
    }
  }
  return contents;
}

// A test's name from a row's description: letters and digits only.
std::string testName(const std::string& what) {
  std::string name;
  for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class FileFlows : public testing::Test {
 protected:
  TempFolder folder_;
  Path file_ = folder_ / "level.hdr";
  PlainEditorView view_;
  Editor editor_{view_};

  void SetUp() override { view_.settings = earlierSettings(); }

  // Runs a command while another program holds the lock, and as user
  // "nobody" when asNobody says so (Linux).
  template <typename Command>
  void run(Command command, [[maybe_unused]] Lock lock, [[maybe_unused]] bool asNobody) {
#ifdef __linux__
    std::optional<LockHolder> other;
    if (lock != Lock::None) {
      other.emplace(utf8(file_), lock == Lock::Reader ? F_RDLCK : F_WRLCK);
      ASSERT_TRUE(other->locked());
    }
    std::optional<AsUserNobody> nobody;
    if (asNobody) nobody.emplace();
#endif
    command();
  }

  // Everyone may look into the folder, for the rows run as "nobody".
  void letEveryoneIn() {
    using std::filesystem::perms;
    std::filesystem::permissions(folder_.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                     perms::others_read | perms::others_exec);
  }

  // The file opened as a user's Open leaves it, with every size accepted,
  // and the settings then edited.
  void openAndEdit(const Path& path) {
    view_.questionAnswer = Answer::Yes;
    editor_.openPickedFile(utf8(path));
    ASSERT_EQ(editor_.openPath(), utf8(path));
    view_.settings = editedSettings();
    view_.messages.clear();
  }
};

// ---- Open

// What the editor is given to open. Each function makes it in the folder and
// returns its path.
using MakePath = Path (*)(const TempFolder& folder);

template <std::size_t size>
Path headerOfSize(const TempFolder& folder) {
  writeBytes(folder / "level.hdr", headerFixture(size));
  return folder / "level.hdr";
}

struct OpenFlow {
  const char* what;
  MakePath make;
  Answer sizeAnswer;
  Texts texts;         // the messages shown, in order
  std::string reason;  // beneath the last one
  bool opens;
  Lock lock = Lock::None;
  bool asNobody = false;
};

const OpenFlow kOpenFlows[] = {
    {"616 bytes", headerOfSize<616>, Answer::No, {}, "", true},
    // A size other than 616 bytes asks first; No leaves no file open.
    {"615 bytes, Yes", headerOfSize<615>, Answer::Yes, {kSizeWarning}, "", true},
    {"615 bytes, No", headerOfSize<615>, Answer::No, {kSizeWarning}, "", false},
    {"617 bytes, Yes", headerOfSize<617>, Answer::Yes, {kSizeWarning}, "", true},
    {"617 bytes, No", headerOfSize<617>, Answer::No, {kSizeWarning}, "", false},
    {"empty, Yes", headerOfSize<0>, Answer::Yes, {kSizeWarning}, "", true},
    {"empty, No", headerOfSize<0>, Answer::No, {kSizeWarning}, "", false},
    {"97 bytes, Yes", headerOfSize<97>, Answer::Yes, {kSizeWarning}, "", true},
    {"97 bytes, No", headerOfSize<97>, Answer::No, {kSizeWarning}, "", false},
    {"99 bytes, Yes", headerOfSize<99>, Answer::Yes, {kSizeWarning}, "", true},
    {"99 bytes, No", headerOfSize<99>, Answer::No, {kSizeWarning}, "", false},
    // Paths that are no header file open neither, say why, and nothing is
    // made in their place.
    {"missing",
     [](const TempFolder& folder) { return folder / "level.hdr"; },
     Answer::Yes,
     {kCannotOpen},
     "No such file.",
     false},
    {"in a missing folder",
     [](const TempFolder& folder) { return folder / "missing" / "level.hdr"; },
     Answer::Yes,
     {kCannotOpen},
     "No such file.",
     false},
    {"a folder",
     [](const TempFolder& folder) {
       std::filesystem::create_directory(folder / "level.hdr");
       return folder / "level.hdr";
     },
     Answer::Yes,
     {kCannotOpen},
     "It is a folder, not a file.",
     false},
#ifdef __linux__  // Linux only: FIFOs, devices, locks and file modes
    // None of these blocks: a FIFO without a writer would hang a plain open.
    {"a FIFO",
     [](const TempFolder& folder) {
       mkfifo(utf8(folder / "level.hdr").c_str(), 0666);
       return folder / "level.hdr";
     },
     Answer::Yes,
     {kCannotOpen},
     "It is not a regular file.",
     false},
    {"a link to a device",
     [](const TempFolder& folder) {
       std::filesystem::create_symlink("/dev/null", folder / "level.hdr");
       return folder / "level.hdr";
     },
     Answer::Yes,
     {kCannotOpen},
     "It is not a regular file.",
     false},
    {"a link that leads to itself",
     [](const TempFolder& folder) {
       std::filesystem::create_symlink(folder / "other.hdr", folder / "level.hdr");
       std::filesystem::create_symlink(folder / "level.hdr", folder / "other.hdr");
       return folder / "level.hdr";
     },
     Answer::Yes,
     {kCannotOpen},
     "Too many levels of symbolic links.",
     false},
    {"a name too long",
     [](const TempFolder& folder) { return folder / (std::string(300, 'n') + ".hdr"); },
     Answer::Yes,
     {"Cannot Open File \"" + std::string(300, 'n') + ".hdr\" !"},
     "The name is too long.",
     false},
    {"beside a reader", headerOfSize<616>, Answer::No, {}, "", true, Lock::Reader},
    {"beside a writer",
     headerOfSize<616>,
     Answer::No,
     {kCannotOpen},
     "The file is locked by another program.",
     false,
     Lock::Writer},
    // The refusal is for the file's mode and nothing else: the same user
    // reads a file it may read.
    {"unreadable",
     [](const TempFolder& folder) {
       headerOfSize<616>(folder);
       std::filesystem::permissions(folder / "level.hdr", std::filesystem::perms::owner_write);
       return folder / "level.hdr";
     },
     Answer::No,
     {kCannotOpen},
     "Permission denied.",
     false,
     Lock::None,
     true},
    {"read-only",
     [](const TempFolder& folder) {
       headerOfSize<616>(folder);
       std::filesystem::permissions(folder / "level.hdr", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
       return folder / "level.hdr";
     },
     Answer::No,
     {},
     "",
     true,
     Lock::None,
     true},
#endif
};

class OpenFlows : public FileFlows, public testing::WithParamInterface<OpenFlow> {};

// A file that opens shows its fields, its name and both previews; one that
// does not leaves no file open and the controls as they were. Opening never
// makes, changes or removes anything.
TEST_P(OpenFlows, Open) {
  const OpenFlow& flow = GetParam();
  letEveryoneIn();
  const Path path = flow.make(folder_);
  const std::map<std::string, std::string> before = contentsOf(folder_.path());
  std::error_code noStatus;  // a link loop or a name too long has none
  const std::optional<std::string> bytes =
      std::filesystem::is_regular_file(path, noStatus) ? readBytes(path) : std::nullopt;  // a FIFO is never opened
  view_.questionAnswer = flow.sizeAnswer;

  run([&] { editor_.openPickedFile(utf8(path)); }, flow.lock, flow.asNobody);

  EXPECT_EQ(view_.messageTexts(), flow.texts);
  if (!flow.texts.empty()) {
    const ShownMessage& last = view_.messages.back();
    EXPECT_EQ(last.detail, flow.reason);
    EXPECT_EQ(last.icon, flow.texts.back() == kSizeWarning ? Icon::Warning : Icon::Error);
  }
  if (flow.opens) {
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(view_.settings, decodeHeader(fieldsOf(*bytes)));
    EXPECT_EQ(editor_.openPath(), utf8(path));
    EXPECT_EQ(view_.fileName, utf8(path.filename()));
    // Both previews follow their list, the map texture's first.
    const LevelSettings& shown = view_.settings;
    EXPECT_EQ(view_.previewEvents,
              (Texts{std::string("t__ ") + previewPicture(List::MapTexture, shown.selection(List::MapTexture))->name,
                     std::string("o__ ") + previewPicture(List::ObjectBank, shown.selection(List::ObjectBank))->name}));
  } else {
    EXPECT_EQ(view_.settings, earlierSettings());
    EXPECT_EQ(editor_.openPath(), "");
    EXPECT_EQ(view_.fileName, "");
    EXPECT_EQ(view_.previewEvents, Texts{});
    editor_.save();  // with no file open: nothing
    EXPECT_EQ(view_.messageTexts(), flow.texts);
  }
  EXPECT_EQ(contentsOf(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(FileFlows, OpenFlows, testing::ValuesIn(kOpenFlows),
                         [](const testing::TestParamInfo<OpenFlow>& row) { return testName(row.param.what); });

// A size question names no file and defaults to No.
TEST_F(FileFlows, TheSizeQuestion) {
  writeBytes(file_, headerFixture(615));
  editor_.openPickedFile(utf8(file_));
  ASSERT_EQ(view_.messages.size(), 1u);
  EXPECT_EQ(view_.messages[0], (ShownMessage{kSizeWarning, "", Buttons::YesNo, Icon::Warning, Answer::No}));
}

// ---- Save

// What happens to the opened path before Save. `spare` is a folder for the
// other files a change needs.
using Change = void (*)(const Path& file, const Path& spare);

struct SaveFlow {
  const char* what;
  std::size_t size;  // the file's size when it was opened
  Change change;     // nullptr: nothing happens
  std::string text;  // the message Save shows
  std::string reason;
  Lock lock = Lock::None;
  bool asNobody = false;
};

const SaveFlow kSaveFlows[] = {
    {"616 bytes", 616, nullptr, kSaved, ""},
    {"700 bytes", 700, nullptr, kSaved, ""},
    // A file shorter than the fields grows to hold them, with zeros between.
    {"empty", 0, nullptr, kSaved, ""},
    {"50 bytes", 50, nullptr, kSaved, ""},
    {"99 bytes", 99, nullptr, kSaved, ""},
    {"deleted", 616, [](const Path& file, const Path&) { std::filesystem::remove(file); }, kCannotOpen,
     "No such file."},
    {"replaced by a folder", 616,
     [](const Path& file, const Path&) {
       std::filesystem::remove(file);
       std::filesystem::create_directory(file);
     },
     kCannotOpen, "It is a folder, not a file."},
#ifdef __linux__  // Linux only: links, FIFOs, locks and file modes
    {"moved away, a link to another file in its place", 616,
     [](const Path& file, const Path& spare) {
       std::filesystem::rename(file, spare / "level.hdr");
       writeBytes(spare / "notes.txt", "thirty bytes of someone's text");
       std::filesystem::create_symlink(spare / "notes.txt", file);
     },
     kCannotWrite, kChangedReason},
    {"moved away, a link to a device in its place", 616,
     [](const Path& file, const Path& spare) {
       std::filesystem::rename(file, spare / "level.hdr");
       std::filesystem::create_symlink("/dev/null", file);
     },
     kCannotOpen, "It is not a regular file."},
    {"replaced by a FIFO", 616,
     [](const Path& file, const Path&) {
       std::filesystem::remove(file);
       mkfifo(utf8(file).c_str(), 0666);
     },
     kCannotOpen, "It is not a regular file."},
    {"a link that leads to itself in its place", 616,
     [](const Path& file, const Path& spare) {
       std::filesystem::rename(file, spare / "level.hdr");
       std::filesystem::create_symlink(spare / "loop.hdr", file);
       std::filesystem::create_symlink(file, spare / "loop.hdr");
     },
     kCannotOpen, "Too many levels of symbolic links."},
    {"beside a reader", 616, nullptr, kCannotOpen, "The file is locked by another program.", Lock::Reader},
    {"beside a writer", 616, nullptr, kCannotOpen, "The file is locked by another program.", Lock::Writer},
    // The refusal is for the file's mode and nothing else: the same user
    // saves a file it may write.
    {"read-only", 616,
     [](const Path& file, const Path&) {
       std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
     },
     kCannotOpen, "The file is read-only.", Lock::None, true},
    // A file nobody may write is not written by its owner either, even when
    // the system would let it (root).
    {"read-only, saved by its owner", 616,
     [](const Path& file, const Path&) {
       std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
     },
     kCannotOpen, "The file is read-only."},
    {"writable by its group alone, saved by its owner", 616,
     [](const Path& file, const Path&) {
       std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_write |
                                              std::filesystem::perms::others_read);
     },
     geteuid() == 0 ? kSaved : kCannotOpen, geteuid() == 0 ? "" : "Permission denied."},
    {"writable by all", 616,
     [](const Path& file, const Path&) {
       std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                              std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                              std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_write);
     },
     kSaved, "", Lock::None, true},
#endif
};

class SaveFlows : public FileFlows, public testing::WithParamInterface<SaveFlow> {};

// "Saved!" means the twelve bytes are on disk and nothing else changed; any
// other message means nothing was written anywhere, and the file stays open.
TEST_P(SaveFlows, Save) {
  const SaveFlow& flow = GetParam();
  letEveryoneIn();
  std::filesystem::create_directory(folder_ / "spare");
  writeBytes(file_, headerFixture(flow.size));
  openAndEdit(file_);
  if (flow.change != nullptr) flow.change(file_, folder_ / "spare");
  std::map<std::string, std::string> expected = contentsOf(folder_.path());

  run([&] { editor_.save(); }, flow.lock, flow.asNobody);

  EXPECT_EQ(view_.messageTexts(), Texts{flow.text});
  EXPECT_EQ(view_.messages.at(0).detail, flow.reason);
  EXPECT_EQ(view_.messages.at(0).icon, flow.text == kSaved ? Icon::Information : Icon::Error);
  EXPECT_EQ(view_.messages.at(0).buttons, Buttons::Ok);
  if (flow.text == kSaved) expected["level.hdr"] = afterSave(expected["level.hdr"], kEditedFields);
  EXPECT_EQ(contentsOf(folder_.path()), expected);
  EXPECT_EQ(editor_.openPath(), utf8(file_));
  EXPECT_EQ(view_.fileName, "level.hdr");
}

INSTANTIATE_TEST_SUITE_P(FileFlows, SaveFlows, testing::ValuesIn(kSaveFlows),
                         [](const testing::TestParamInfo<SaveFlow>& row) { return testName(row.param.what); });

// Save writes only over the bytes that were opened: when another program
// changed any of the first 616 bytes, cut the file shorter or put another
// file at the path, nothing is written and the user is told to Reset. A file
// that is the same as opened, or only grew past the header, is saved.
TEST_F(FileFlows, SaveWritesOnlyOverWhatWasOpened) {
  const std::string opened = headerFixture(616);
  for (const FileChange& change : kFileChanges) {
    SCOPED_TRACE(change.what);
    writeBytes(file_, opened);
    openAndEdit(file_);
    ASSERT_TRUE(change.make(file_, folder_ / "spare.hdr"));
    const std::optional<std::string> changed = readBytes(file_);

    editor_.save();

    if (change.save == SaveOutcome::Writes) {
      EXPECT_EQ(view_.messageTexts(), Texts{kSaved});
      EXPECT_EQ(readBytes(file_), afterSave(*changed, kEditedFields));
    } else {
      EXPECT_EQ(view_.messageTexts(), Texts{kCannotWrite});
      EXPECT_EQ(view_.messages.at(0).detail,
                "The file was changed by another program since it was opened; use Reset to open it again.");
      EXPECT_EQ(readBytes(file_), changed);
      EXPECT_EQ(editor_.openPath(), utf8(file_));  // still open: Reset opens it again
    }
  }
}

// A file shorter than a header is compared whole: one that grew since it
// was opened has changed.
TEST_F(FileFlows, ShortFileThatGrewIsNotSaved) {
  const std::string opened = headerFixture(50);
  writeBytes(file_, opened);
  openAndEdit(file_);
  appendBytes(file_, "more");
  editor_.save();
  EXPECT_EQ(view_.messageTexts(), Texts{kCannotWrite});
  EXPECT_EQ(readBytes(file_), opened + "more");
}

// Save after Save with no Reset between goes ahead: each save compares the
// file with what the last one left in it. A change made by another program
// after a save is still seen.
TEST_F(FileFlows, SaveAgainAfterSave) {
  for (const std::size_t size : {std::size_t{616}, std::size_t{50}}) {
    SCOPED_TRACE(size);
    const std::string before = headerFixture(size);
    writeBytes(file_, before);
    openAndEdit(file_);
    editor_.save();
    view_.settings = earlierSettings();
    editor_.save();
    EXPECT_EQ(view_.messageTexts(), (Texts{kSaved, kSaved}));
    EXPECT_EQ(readBytes(file_), afterSave(before, encodeHeader(earlierSettings())));

    overwriteBytes(file_, 60, "x");
    editor_.save();
    EXPECT_EQ(view_.messageTexts(), (Texts{kSaved, kSaved, kCannotWrite}));
  }
}

// Names outside ASCII (and outside any one ANSI code page) reach the file.
TEST_F(FileFlows, NamesOutsideAscii) {
  const Path file = folder_ / "niveau \xC3\xA9t\xC3\xA9 \xE6\xB0\xB4.hdr";
  const std::string before = headerFixture(616);
  writeBytes(file, before);
  openAndEdit(file);
  editor_.save();
  EXPECT_EQ(view_.messageTexts(), Texts{kSaved});
  EXPECT_EQ(readBytes(file), afterSave(before, kEditedFields));
}

#ifdef __linux__  // Linux only: links, mount namespaces
// In a mount namespace of this child's own (as root, or through a user
// namespace where the system allows one), folder becomes a small file
// system holding a header at file, then read-only. 77 when the namespace or
// the mount cannot be had.
int makeReadOnlyFileSystem(const Path& folder, const Path& file) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return 77;
  if (uid != 0) {
    const auto put = [](const char* name, const std::string& text) {
      const int fd = open(name, O_WRONLY);
      const bool done = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) close(fd);
      return done;
    };
    if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return 77;
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", utf8(folder).c_str(), "tmpfs", 0, "size=64k") != 0)
    return 77;
  writeBytes(file, headerFixture(616));
  if (mount(nullptr, utf8(folder).c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 77;
  return 0;
}

// A file on a read-only file system opens, and Save says why it cannot
// write. The file system is made in a child process, whose mount namespace
// ends with it.
TEST_F(FileFlows, SaveOnAReadOnlyFileSystem) {
  const Path folder = folder_ / "read-only";
  std::filesystem::create_directory(folder);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (const int failed = makeReadOnlyFileSystem(folder, folder / "level.hdr"); failed != 0) _exit(failed);
    openAndEdit(folder / "level.hdr");
    editor_.save();
    std::string report;
    for (const ShownMessage& message : view_.messages) report += message.text + "\n" + message.detail + "\n";
    _exit(write(out[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 3);
  }
  close(out[1]);
  std::string report;
  char buffer[512];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace to make a read-only file system in";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(report, kCannotOpen + "\nThe file system is read-only.\n");
}

// A Levels folder may hold links to the levels: Open and Save go through the
// link to the file it names, and the link stays a link.
TEST_F(FileFlows, ThroughALink) {
  const Path level = folder_ / "real.hdr";
  const std::string before = headerFixture(616);
  writeBytes(level, before);
  std::filesystem::create_symlink(level, file_);
  openAndEdit(file_);
  editor_.save();
  EXPECT_EQ(view_.messageTexts(), Texts{kSaved});
  EXPECT_EQ(readBytes(level), afterSave(before, kEditedFields));
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
}
#endif

// ---- Reset and Close

// Open, edit, Save, Reset, Close: Reset shows what was saved, both previews
// follow even when no selection changes, and after Close neither Save nor
// Reset reads or writes anything.
TEST_F(FileFlows, OpenSaveResetClose) {
  const std::string before = headerFixture(616);
  writeBytes(file_, before);
  editor_.openPickedFile(utf8(file_));
  ASSERT_EQ(view_.messageTexts(), Texts{});
  EXPECT_EQ(view_.settings.selection(List::MapTexture), 35);
  EXPECT_EQ(view_.settings.selection(List::ObjectBank), 4);

  view_.settings = editedSettings();
  editor_.save();
  EXPECT_EQ(readBytes(file_), afterSave(before, kEditedFields));

  view_.settings = earlierSettings();
  view_.previewEvents.clear();
  editor_.reset();
  EXPECT_EQ(view_.settings, editedSettings());
  EXPECT_EQ(view_.previewEvents, (Texts{"t__ t23", "o__ o06"}));
  editor_.reset();
  EXPECT_EQ(view_.previewEvents, (Texts{"t__ t23", "o__ o06", "t__ t23", "o__ o06"}));

  editor_.close();
  EXPECT_EQ(editor_.openPath(), "");
  EXPECT_EQ(view_.fileName, "");
  EXPECT_EQ(view_.settings, LevelSettings{});
  EXPECT_EQ(view_.previewEvents.back(), "cleared");
  EXPECT_EQ(view_.previews, (std::array<const EmbeddedPicture*, 2>{}));

  view_.settings = earlierSettings();
  editor_.save();
  editor_.reset();
  EXPECT_EQ(view_.messageTexts(), Texts{kSaved});
  EXPECT_EQ(view_.settings, earlierSettings());
  EXPECT_EQ(readBytes(file_), afterSave(before, kEditedFields));
}

// With no file ever opened, Save and Reset say nothing and touch nothing.
TEST_F(FileFlows, SaveAndResetWithNoFileOpen) {
  editor_.save();
  editor_.reset();
  EXPECT_EQ(view_.messageTexts(), Texts{});
  EXPECT_EQ(view_.settings, earlierSettings());
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

// A file that no longer opens on Reset is reported, and then no file is open.
TEST_F(FileFlows, ResetOfAFileThatIsGone) {
  writeBytes(file_, headerFixture(616));
  editor_.openPickedFile(utf8(file_));
  std::filesystem::remove(file_);
  editor_.reset();
  EXPECT_EQ(view_.messageTexts(), Texts{kCannotOpen});
  EXPECT_EQ(editor_.openPath(), "");
  EXPECT_EQ(view_.fileName, "");
  editor_.save();
  EXPECT_FALSE(std::filesystem::exists(file_));
}

// Bits without a check box are dropped, the second bits of the boat house and
// the ballon hut move to the first, a map texture above 35 becomes 1.
TEST_F(FileFlows, OpenThenSaveWritesTheFieldsNormalised) {
  const std::string allOnes(616, '\xFF');
  writeBytes(file_, allOnes);
  editor_.openPickedFile(utf8(file_));
  editor_.save();
  EXPECT_EQ(view_.messageTexts(), Texts{kSaved});
  EXPECT_EQ(readBytes(file_), afterSave(allOnes, LevelHeader{0x000BFFFC, 0x0000A1F2, 1, 0, 0x0003}));
}

}  // namespace
