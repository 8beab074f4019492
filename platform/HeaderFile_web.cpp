// Header files in a web page. A page reaches no path of the machine: a header
// file is a file the user picked in the page, and its path is the name the
// page gave that pick. The page holds it (HeaderFile_web.js, this file's
// JavaScript half, says how).
//
// A browser writes a file whole or not at all: into a copy that takes the
// file's place when complete, or as a download. So writes and cuts are kept
// here and handed to the page in one commit by flush() (or close()); a commit
// that fails has changed nothing, and the file then takes no more changes,
// since there is nothing to undo. A commit in place is refused when the file
// is no longer what the save read at its start; a read or commit of a picked
// file that changed on disk since the pick fails too. A handle is a slot of
// this file's table of open files. A page has one thread and nothing else
// reaches its files, so there are no locks to take.
#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/HeaderFile.h"

namespace mhe {
namespace {

// Bytes written at offset, or, when cut, the file cut to offset bytes.
struct Change {
  std::uint64_t offset;
  std::vector<std::byte> bytes;
  bool cut = false;
};

struct OpenFile {
  std::string path;
  std::vector<Change> pending;  // in the order they were made
  FileError failedCommit = FileError::None;
};

std::map<int, OpenFile>& openFiles() {
  static std::map<int, OpenFile> files;
  return files;
}

// The page's errors, by name: the browser's own, and the page's for what the
// browser has no name for. Any other is FileError::Other.
FileError errorNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, FileError>, 10> kNames{{
      {"NotFoundError", FileError::NotFound},
      {"NotAllowedError", FileError::AccessDenied},
      {"SecurityError", FileError::AccessDenied},
      {"NoModificationAllowedError", FileError::Locked},
      {"TypeMismatchError", FileError::IsFolder},
      {"QuotaExceededError", FileError::NoSpace},
      {"NotReadableError", FileError::InputOutput},
      {"ChangedDuringSave", FileError::ChangedDuringSave},
      {"ChangedSincePicked", FileError::ChangedSincePicked},
      {"NotRegularFile", FileError::NotRegularFile},
  }};
  for (const auto& [known, error] : kNames)
    if (known == name) return error;
  return FileError::Other;
}

// Room for the longest error name.
using ErrorName = std::array<char, 32>;

}  // namespace

// The calls into the page (HeaderFile_web.js). Each gives the page's answer,
// or the name of its error in error.
extern "C" {
// facts: size, volume, index. Returns 1 when the file is open.
int mhe_page_open(const char* path, int forSave, double* facts, char* error, int errorSize);
// Returns the count of bytes read into buffer, or -1.
int mhe_page_read(const char* path, double offset, std::byte* buffer, int length, char* error, int errorSize);
void mhe_page_add_write(double offset, const std::byte* bytes, int length);
void mhe_page_add_cut(double length);
// Returns 1 when the page made every change added since the last commit.
int mhe_page_commit(const char* path, char* error, int errorSize);
}

namespace {

// Hands the file's pending changes to the page; the error when that fails.
FileError commit(OpenFile& file) {
  if (file.failedCommit != FileError::None) return file.failedCommit;
  if (file.pending.empty()) return FileError::None;
  for (const Change& change : std::exchange(file.pending, {})) {
    if (change.cut) {
      mhe_page_add_cut(static_cast<double>(change.offset));
    } else {
      mhe_page_add_write(static_cast<double>(change.offset), change.bytes.data(),
                         static_cast<int>(change.bytes.size()));
    }
  }
  ErrorName name{};
  if (mhe_page_commit(file.path.c_str(), name.data(), name.size()) == 0) file.failedCommit = errorNamed(name.data());
  return file.failedCommit;
}

}  // namespace

std::optional<HeaderFile> HeaderFile::open(const std::string& path, Access access, FileError& error) {
  std::array<double, 3> facts{};
  ErrorName name{};
  if (mhe_page_open(path.c_str(), access == Access::Save, facts.data(), name.data(), name.size()) == 0) {
    error = errorNamed(name.data());
    return std::nullopt;
  }
  static int lastHandle = 0;
  const int handle = ++lastHandle;
  openFiles()[handle] = {path, {}};
  error = FileError::None;
  return HeaderFile(handle, static_cast<std::uint64_t>(facts[0]),
                    {static_cast<std::uint64_t>(facts[1]), static_cast<std::uint64_t>(facts[2])});
}

// A page lists no folders.
std::optional<HeaderFile> HeaderFile::openListedForSurvey(const std::string& path, const FileIdentity&,
                                                          FileError& error) {
  return openForSurvey(path, error);
}

// A pick's name leads to that pick alone: nothing else can be put in its
// place.
bool HeaderFile::isAt(const std::string&) const { return true; }

// Changes neither flushed nor closed are dropped: a page writes a file whole.
HeaderFile::~HeaderFile() {
  if (handle_ != kClosed) openFiles().erase(handle_);
}

std::optional<std::size_t> HeaderFile::readAt(std::uint64_t offset, std::span<std::byte> buffer) {
  ErrorName name{};
  const int got = mhe_page_read(openFiles().at(handle_).path.c_str(), static_cast<double>(offset), buffer.data(),
                                static_cast<int>(buffer.size()), name.data(), name.size());
  if (got < 0) {
    lastError_ = errorNamed(name.data());
    return std::nullopt;
  }
  std::fill(buffer.begin() + got, buffer.end(), std::byte{0});
  return static_cast<std::size_t>(got);
}

bool HeaderFile::writeAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  OpenFile& file = openFiles().at(handle_);
  if (file.failedCommit != FileError::None) {
    lastError_ = file.failedCommit;
    return false;
  }
  file.pending.push_back({offset, {bytes.begin(), bytes.end()}});
  return true;
}

bool HeaderFile::truncate(std::uint64_t length) {
  OpenFile& file = openFiles().at(handle_);
  if (file.failedCommit != FileError::None) {
    lastError_ = file.failedCommit;
    return false;
  }
  file.pending.push_back({length, {}, true});
  return true;
}

bool HeaderFile::flush() {
  lastError_ = commit(openFiles().at(handle_));
  return lastError_ == FileError::None;
}

bool HeaderFile::close() {
  const FileError error = commit(openFiles().at(handle_));
  openFiles().erase(std::exchange(handle_, kClosed));
  if (error == FileError::None) return true;
  lastError_ = error;
  return false;
}

}  // namespace mhe
