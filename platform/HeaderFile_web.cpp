// Header files in a web page. A page reaches no path of the machine: a header
// file is a file the user picked in the page, and its path is the name the
// page gave that pick. The page holds it (web/page.js, Module.headerFiles):
//
//   open(path, forSave)      -> {size, volume, index} or {error}
//   read(path, offset, n)    -> the bytes there (fewer at the end) or {error}
//   commit(path, changes)    -> '' or an error
//
// where volume and index are the file's identity as the page tells it, error
// is the name of a FileError ("NotFound", "AccessDenied", ...), and a change
// is {offset, bytes}, bytes written at offset, or {length}, the file cut to
// that length. Each answer may be a promise: the call waits for it
// (Asyncify), as a system call waits for the disk.
//
// A browser writes a file whole or not at all: into a copy that takes the
// file's place when complete, or as a download. So writes and cuts are kept
// here and handed to the page in one commit by flush() (or close()); a commit
// that fails has changed nothing, and the file then takes no more changes,
// since there is nothing to undo. A commit in place is refused
// ("ChangedDuringSave") when the file is no longer what the save read at its
// start; a read or commit of a picked file that changed on disk since the
// pick fails with "ChangedSincePicked". A handle is a slot of this file's table of
// open files. A page has one thread and nothing else reaches its files, so
// there are no locks to take.
#include <emscripten.h>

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

FileError errorNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, FileError>, 9> kNames{{
      {"NotFound", FileError::NotFound},
      {"AccessDenied", FileError::AccessDenied},
      {"Locked", FileError::Locked},
      {"IsFolder", FileError::IsFolder},
      {"NotRegularFile", FileError::NotRegularFile},
      {"NoSpace", FileError::NoSpace},
      {"InputOutput", FileError::InputOutput},
      {"ChangedDuringSave", FileError::ChangedDuringSave},
      {"ChangedSincePicked", FileError::ChangedSincePicked},
  }};
  for (const auto& [known, error] : kNames)
    if (known == name) return error;
  return FileError::Other;
}

// Room for the longest error name.
using ErrorName = std::array<char, 32>;

// The calls into the page. Each gives the page's answer, or the name of its
// error in error; a promise the page breaks, or an answer it does not give,
// is an error "Other".
// clang-format off

// facts: size, volume, index. Returns 1 when the file is open.
EM_ASYNC_JS(int, pageOpen, (const char* path, int forSave, double* facts, char* error, int errorSize), {
  let opened;
  try {
    opened = await Module.headerFiles.open(UTF8ToString(path), forSave !== 0);
  } catch (e) {
    opened = {error: 'Other'};
  }
  if (!opened || opened.error) {
    stringToUTF8(String(opened && opened.error || 'Other'), error, errorSize);
    return 0;
  }
  HEAPF64[facts >> 3] = opened.size;
  HEAPF64[(facts >> 3) + 1] = opened.volume;
  HEAPF64[(facts >> 3) + 2] = opened.index;
  return 1;
});

// Returns the count of bytes read into buffer, or -1.
EM_ASYNC_JS(int, pageRead, (const char* path, double offset, std::byte* buffer, int length, char* error,
                            int errorSize), {
  let got;
  try {
    got = await Module.headerFiles.read(UTF8ToString(path), offset, length);
  } catch (e) {
    got = {error: 'Other'};
  }
  if (!(got instanceof Uint8Array)) {
    stringToUTF8(String(got && got.error || 'Other'), error, errorSize);
    return -1;
  }
  const count = Math.min(got.length, length);
  HEAPU8.set(got.subarray(0, count), buffer);
  return count;
});

EM_JS(void, pageAddWrite, (double offset, const std::byte* bytes, int length), {
  (Module.changesToCommit = Module.changesToCommit || []).push({offset, bytes: HEAPU8.slice(bytes, bytes + length)});
});

EM_JS(void, pageAddCut, (double length), {
  (Module.changesToCommit = Module.changesToCommit || []).push({length});
});

// Returns 1 when the page made every change added since the last commit.
EM_ASYNC_JS(int, pageCommit, (const char* path, char* error, int errorSize), {
  const changes = Module.changesToCommit || [];
  Module.changesToCommit = [];
  let failed;
  try {
    failed = await Module.headerFiles.commit(UTF8ToString(path), changes);
  } catch (e) {
    failed = 'Other';
  }
  if (failed) {
    stringToUTF8(String(failed), error, errorSize);
    return 0;
  }
  return 1;
});
// clang-format on

// Hands the file's pending changes to the page; the error when that fails.
FileError commit(OpenFile& file) {
  if (file.failedCommit != FileError::None) return file.failedCommit;
  if (file.pending.empty()) return FileError::None;
  for (const Change& change : std::exchange(file.pending, {})) {
    if (change.cut) {
      pageAddCut(static_cast<double>(change.offset));
    } else {
      pageAddWrite(static_cast<double>(change.offset), change.bytes.data(), static_cast<int>(change.bytes.size()));
    }
  }
  ErrorName name{};
  if (pageCommit(file.path.c_str(), name.data(), name.size()) == 0) file.failedCommit = errorNamed(name.data());
  return file.failedCommit;
}

}  // namespace

std::optional<HeaderFile> HeaderFile::open(const std::string& path, Access access, FileError& error) {
  std::array<double, 3> facts{};
  ErrorName name{};
  if (pageOpen(path.c_str(), access == Access::Save, facts.data(), name.data(), name.size()) == 0) {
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

// A pick's name leads to that pick alone: nothing else can be put in its
// place.
bool HeaderFile::isAt(const std::string&) const { return true; }

// Changes neither flushed nor closed are dropped: a page writes a file whole.
HeaderFile::~HeaderFile() {
  if (handle_ != kClosed) openFiles().erase(handle_);
}

std::optional<std::size_t> HeaderFile::readAt(std::uint64_t offset, std::span<std::byte> buffer) {
  ErrorName name{};
  const int got = pageRead(openFiles().at(handle_).path.c_str(), static_cast<double>(offset), buffer.data(),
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
