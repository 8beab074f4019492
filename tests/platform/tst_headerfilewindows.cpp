// The Windows header file: share modes against other handles, paths that are
// no disk file, and failures of the system's read, write, flush and close,
// brought about through the calls HeaderFile makes (WindowsFileCalls), seen
// the way a user sees them, through the file commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "editor/Editor.h"
#include "platform/HeaderFile.h"
#include "platform/WideText.h"
#include "platform/WindowsFileCalls.h"
#include "tests/support/PlainEditorView.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

namespace {

using Texts = std::vector<std::string>;

// Another program's handle on a file, open while this lives.
class OtherHandle {
 public:
  OtherHandle(const std::filesystem::path& path, DWORD rights, DWORD sharing)
      : handle_(CreateFileW(path.c_str(), rights, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
        error_(GetLastError()) {}
  ~OtherHandle() {
    if (opened()) CloseHandle(handle_);
  }
  OtherHandle(const OtherHandle&) = delete;
  OtherHandle& operator=(const OtherHandle&) = delete;

  bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }
  DWORD error() const { return error_; }

 private:
  HANDLE handle_;
  DWORD error_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

enum class Access { Load, Save };

std::optional<HeaderFile> openHeader(Access access, const std::filesystem::path& path, FileError& error) {
  return access == Access::Load ? HeaderFile::openForLoad(utf8(path), error)
                                : HeaderFile::openForSave(utf8(path), error);
}

class HeaderFileWindows : public testing::Test {
 protected:
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "level.hdr";
  std::string before_ = headerFixture(616);
  PlainEditorView view_;
  Editor editor_{view_};

  void SetUp() override { writeBytes(file_, before_); }
};

// While the editor holds the file for loading, others may read it but not
// write it; while it holds it for saving, nobody else may open it at all.
TEST_F(HeaderFileWindows, OthersAreKeptOutWhileTheEditorHoldsTheFile) {
  struct Case {
    Access editor;
    DWORD otherRights;
    bool otherOpens;
  };
  for (const Case c : {Case{Access::Load, GENERIC_READ, true}, Case{Access::Load, GENERIC_WRITE, false},
                       Case{Access::Save, GENERIC_READ, false}, Case{Access::Save, GENERIC_WRITE, false}}) {
    SCOPED_TRACE(std::string(c.editor == Access::Load ? "load" : "save") +
                 (c.otherRights == GENERIC_READ ? ", other reads" : ", other writes"));
    FileError error = FileError::None;
    const std::optional<HeaderFile> editor = openHeader(c.editor, file_, error);
    ASSERT_TRUE(editor.has_value());

    const OtherHandle other(file_, c.otherRights, kShareAll);
    EXPECT_EQ(other.opened(), c.otherOpens);
    if (!c.otherOpens) {
      EXPECT_EQ(other.error(), DWORD{ERROR_SHARING_VIOLATION});
    }
  }
}

// The other way round: the editor does not get in while another program
// holds the file in a way that excludes it, and says so.
TEST_F(HeaderFileWindows, TheEditorIsKeptOutWhileAnotherProgramHoldsTheFile) {
  struct Case {
    const char* what;
    Access editor;
    DWORD otherRights;
    DWORD otherSharing;
    bool editorOpens;
  };
  const Case cases[] = {
      {"load beside a reader sharing reading", Access::Load, GENERIC_READ, FILE_SHARE_READ, true},
      {"load beside a writer", Access::Load, GENERIC_WRITE, kShareAll, false},
      {"load beside a reader sharing nothing", Access::Load, GENERIC_READ, 0, false},
      {"save beside a reader sharing everything", Access::Save, GENERIC_READ, kShareAll, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlainEditorView view;
    Editor editor(view);
    // A save writes into the file the editor opened before the other program.
    if (c.editor == Access::Save) editor.openPickedFile(utf8(file_));
    const OtherHandle other(file_, c.otherRights, c.otherSharing);
    ASSERT_TRUE(other.opened());
    if (c.editor == Access::Load) {
      editor.openPickedFile(utf8(file_));
    } else {
      editor.save();
    }
    if (c.editorOpens) {
      EXPECT_EQ(view.messageTexts(), Texts{});
    } else {
      EXPECT_EQ(view.messageTexts(), Texts{"Cannot Open File \"level.hdr\" !"});
      EXPECT_EQ(view.messages.at(0).detail, "The file is locked by another program.");
    }
  }
  EXPECT_EQ(readBytes(file_), before_);
}

// Devices and pipes are refused without waiting on them.
TEST_F(HeaderFileWindows, PathsThatAreNoDiskFile) {
  const std::wstring pipeName = L"\\\\.\\pipe\\mhe-test-" + std::to_wstring(GetCurrentProcessId());
  for (const std::wstring& path : {std::wstring(L"NUL"), pipeName}) {
    for (const Access access : {Access::Load, Access::Save}) {
      SCOPED_TRACE(toUtf8(path) + (access == Access::Load ? " load" : " save"));
      // A pipe takes one client; the next case gets a fresh one.
      const HANDLE pipe =
          CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
      ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
      FileError error = FileError::None;
      EXPECT_FALSE(openHeader(access, path, error).has_value());
      EXPECT_EQ(error, FileError::NotRegularFile);
      CloseHandle(pipe);
    }
  }
}

// HeaderFile's system calls with some replaced while this lives.
class ReplacedCalls {
 public:
  explicit ReplacedCalls(void (*replace)(WindowsFileCalls&)) : original_(windowsFileCalls) {
    replace(windowsFileCalls);
  }
  ~ReplacedCalls() { windowsFileCalls = original_; }
  ReplacedCalls(const ReplacedCalls&) = delete;
  ReplacedCalls& operator=(const ReplacedCalls&) = delete;

 private:
  WindowsFileCalls original_;
};

// Failing calls, each with its own error code.
BOOL WINAPI writeFailsDiskFull(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}
BOOL WINAPI writeFailsWriteProtected(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
  SetLastError(ERROR_WRITE_PROTECT);
  return FALSE;
}
// The first write goes half way, the next one finds the disk full; after
// that, writing over bytes the file already has needs no room and succeeds.
int halfWayCalls = 0;
BOOL WINAPI writeHalfThenDiskFull(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED place) {
  switch (halfWayCalls++) {
    case 0: return WriteFile(handle, bytes, count / 2, written, place);
    case 1: return writeFailsDiskFull(handle, bytes, count, written, place);
    default: return WriteFile(handle, bytes, count, written, place);
  }
}
BOOL WINAPI writeMakesNoProgress(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED) {
  *written = 0;
  return TRUE;
}
BOOL WINAPI flushFailsDevice(HANDLE) {
  SetLastError(ERROR_IO_DEVICE);
  return FALSE;
}
// The handle is gone all the same, as after a real failing close.
BOOL WINAPI closeFailsAfterClosing(HANDLE handle) {
  CloseHandle(handle);
  SetLastError(ERROR_WRITE_FAULT);
  return FALSE;
}
BOOL WINAPI readFailsCrc(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) {
  SetLastError(ERROR_CRC);
  return FALSE;
}
// Short transfers: one byte a call, at the place asked for.
BOOL WINAPI writeOneByte(HANDLE handle, LPCVOID bytes, DWORD, LPDWORD written, LPOVERLAPPED place) {
  return WriteFile(handle, bytes, 1, written, place);
}
BOOL WINAPI readOneByte(HANDLE handle, LPVOID bytes, DWORD, LPDWORD got, LPOVERLAPPED place) {
  return ReadFile(handle, bytes, 1, got, place);
}

// What the file holds after a save.
enum class Holds { EarlierBytes, NewBytes, Neither };

// A save whose write, flush or close fails says what the file holds, read
// back after the earlier bytes were written back: "Cannot Write File" with
// the reason when it holds them, "Saved!" when it holds the new bytes on
// disk (the close failed after the flush), and otherwise that it may hold
// part of the new settings. A write that goes short is not continued.
TEST_F(HeaderFileWindows, SaveSaysWhatTheFileHolds) {
  struct Case {
    const char* what;
    void (*replace)(WindowsFileCalls&);
    const char* reason;  // nullptr: saved
    Holds holds;
  };
  constexpr const char* kShort = "Not all of the bytes could be written.";
  const Case cases[] = {
      {"write fails", [](WindowsFileCalls& calls) { calls.writeFile = writeFailsDiskFull; },
       "No space left on the disk.", Holds::EarlierBytes},
      {"write goes half way, then the disk is full",
       [](WindowsFileCalls& calls) {
         halfWayCalls = 0;
         calls.writeFile = writeHalfThenDiskFull;
       },
       kShort, Holds::Neither},
      {"write fails on a write-protected disk",
       [](WindowsFileCalls& calls) { calls.writeFile = writeFailsWriteProtected; }, "The file system is read-only.",
       Holds::EarlierBytes},
      {"write makes no progress", [](WindowsFileCalls& calls) { calls.writeFile = writeMakesNoProgress; }, kShort,
       Holds::EarlierBytes},
      {"flush fails", [](WindowsFileCalls& calls) { calls.flushFileBuffers = flushFailsDevice; }, "Input/output error.",
       Holds::EarlierBytes},
      {"close fails", [](WindowsFileCalls& calls) { calls.closeHandle = closeFailsAfterClosing; }, nullptr,
       Holds::NewBytes},
      // The earlier bytes go back a byte at a time too: the first is back.
      {"write goes a byte at a time", [](WindowsFileCalls& calls) { calls.writeFile = writeOneByte; }, kShort,
       Holds::EarlierBytes},
  };
  for (const std::size_t size : {std::size_t{616}, std::size_t{30}}) {
    const std::string before = headerFixture(size);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size) + " bytes");
      writeBytes(file_, before);
      PlainEditorView view;
      Editor editor(view);
      view.questionAnswer = Answer::Yes;
      editor.openPickedFile(utf8(file_));
      view.settings = editedSettings();
      view.messages.clear();
      {
        const ReplacedCalls replaced(c.replace);
        editor.save();
      }
      const std::string after = readBytes(file_).value_or("");
      if (c.reason == nullptr) {
        EXPECT_EQ(view.messageTexts(), Texts{"Saved!"});
      } else {
        EXPECT_EQ(view.messageTexts(), Texts{"Cannot Write File \"level.hdr\" !"});
        const std::string& detail = view.messages.at(0).detail;
        EXPECT_TRUE(detail.starts_with(c.reason)) << detail;
        EXPECT_EQ(detail.find("The file may hold part of the new settings; its earlier bytes were ") !=
                      std::string::npos,
                  c.holds == Holds::Neither)
            << detail;
      }
      switch (c.holds) {
        case Holds::EarlierBytes: EXPECT_EQ(after, before); break;
        case Holds::NewBytes: EXPECT_EQ(after, afterSave(before, kEditedFields)); break;
        case Holds::Neither:
          EXPECT_NE(after, before);
          EXPECT_NE(after, afterSave(before, kEditedFields));
          break;
      }
      // The handle is closed whatever happened: the file opens exclusively.
      EXPECT_TRUE(OtherHandle(file_, GENERIC_WRITE, 0).opened());
    }
  }
}

// A file with the read-only attribute is not saved, and the user is told
// why.
TEST_F(HeaderFileWindows, ReadOnlyFileIsNotSaved) {
  view_.questionAnswer = Answer::Yes;
  editor_.openPickedFile(utf8(file_));
  ASSERT_TRUE(SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_READONLY));
  view_.settings = editedSettings();
  view_.messages.clear();
  editor_.save();
  SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(view_.messageTexts(), Texts{"Cannot Open File \"level.hdr\" !"});
  EXPECT_EQ(view_.messages.at(0).detail, "The file is read-only.");
  EXPECT_EQ(readBytes(file_), before_);
}

// A read that fails ends in "Cannot Read File" with the reason, changes no
// control and leaves no file open; one that goes a byte at a time loads.
TEST_F(HeaderFileWindows, LoadReportsAFailingRead) {
  view_.settings = earlierSettings();
  {
    const ReplacedCalls replaced([](WindowsFileCalls& calls) { calls.readFile = readFailsCrc; });
    editor_.openPickedFile(utf8(file_));
  }
  EXPECT_EQ(view_.messageTexts(), Texts{"Cannot Read File \"level.hdr\" !"});
  EXPECT_EQ(view_.messages.at(0).detail, "Input/output error.");
  EXPECT_EQ(view_.settings, earlierSettings());
  EXPECT_EQ(editor_.openPath(), "");

  PlainEditorView whole;
  Editor(whole).openPickedFile(utf8(file_));
  PlainEditorView slow;
  {
    const ReplacedCalls replaced([](WindowsFileCalls& calls) { calls.readFile = readOneByte; });
    Editor(slow).openPickedFile(utf8(file_));
  }
  EXPECT_EQ(slow.messageTexts(), Texts{});
  EXPECT_EQ(slow.settings, whole.settings);
}

}  // namespace
