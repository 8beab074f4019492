// Home folders made for the tests and benchmarks of the search for the game's
// Wine prefix: a table of entries, made in a fresh temporary folder. In paths
// and texts, "<home>" stands for the home folder's path; in the path of an
// entry made `count` times, "{n}" stands for its number, in its path and its
// text. Plain C++.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TempWinePrefix.h"

struct HomeEntry {
  enum Kind { Prefix, File, Link, Fifo, Folder, SparseFile, LongFile };
  Kind kind;
  std::string path;  // below the home folder
  std::string
      content;  // a prefix's system.reg (none when empty), a file's text (of a sparse or long file, its start), a link's target
  std::uint64_t size = 0;  // of a sparse file: its start, then a hole up to this size; of a long file, its size
  int count = 1;
  std::string line = {};  // of a long file: after its start, this again and again
};
using Home = std::vector<HomeEntry>;

// A Wine prefix whose drive C holds Games/Morvane/Levels.
inline HomeEntry prefix(std::string path, std::string systemReg = {}) {
  return {HomeEntry::Prefix, std::move(path), std::move(systemReg)};
}
inline HomeEntry file(std::string path, std::string text) {
  return {HomeEntry::File, std::move(path), std::move(text)};
}
inline HomeEntry linkAt(std::string path, std::string target) {
  return {HomeEntry::Link, std::move(path), std::move(target)};
}
inline HomeEntry fifo(std::string path) { return {HomeEntry::Fifo, std::move(path), {}}; }
inline HomeEntry folder(std::string path) { return {HomeEntry::Folder, std::move(path), {}}; }
// `start`, then nothing (a hole that takes no disk) up to `size` bytes.
inline HomeEntry sparseFile(std::string path, std::string start, std::uint64_t size) {
  return {HomeEntry::SparseFile, std::move(path), std::move(start), size};
}
// `start`, then `line` again and again up to `size` bytes (the last one cut).
inline HomeEntry longFile(std::string path, std::string start, std::string line, std::uint64_t size) {
  HomeEntry entry{HomeEntry::LongFile, std::move(path), std::move(start), size};
  entry.line = std::move(line);
  return entry;
}
// The entry made `count` times, numbered from 0.
inline HomeEntry times(int count, HomeEntry entry) {
  entry.count = count;
  return entry;
}

// Launchers' files as the launchers write them: a Lutris game's (its Wine
// prefix at prefixText), Steam's list of libraries (steamLibraryEntry texts
// one after another), a Heroic game's settings (its prefix at winePrefix).
inline std::string lutrisGameFile(const std::string& prefixText) {
  return "game:\n  exe: Morvane.exe\n  prefix: " + prefixText + "\nwine:\n  version: lutris-7.2\n";
}
inline std::string steamLibraryEntry(int number, const std::string& path) {
  return "\t\"" + std::to_string(number) + "\"\n\t{\n\t\t\"path\"\t\t\"" + path + "\"\n\t}\n";
}
inline std::string steamLibraryFolders(const std::string& libraries) {
  return "\"libraryfolders\"\n{\n" + libraries + "}\n";
}
inline std::string heroicGameConfig(const std::string& winePrefix) {
  return "{\n  \"Morvane\": {\n    \"winePrefix\": \"" + winePrefix + "\"\n  },\n  \"version\": \"v0\"\n}\n";
}

// A folder in memory where /dev/shm is there, else the system's temporary
// folder: homes of many thousand entries are made and removed in a moment
// there, while a disk may take a minute to remove them.
inline std::filesystem::path memoryFolder() {
  std::error_code error;
  return std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0
             ? std::filesystem::path("/dev/shm")
             : std::filesystem::temp_directory_path();
}

// A home folder made from a table, in a temporary folder in `base`.
class TempHome {
 public:
  explicit TempHome(const Home& entries, const std::filesystem::path& base = std::filesystem::temp_directory_path())
      : folder_(base), path_(newFolder(folder_ / "home")) {
    for (const HomeEntry& entry : entries) {
      for (int n = 0; n < entry.count; ++n) make(entry, n);
    }
  }

  // Canonical: no link on the way.
  const std::string& path() const { return path_; }
  std::string below(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  static std::string newFolder(const std::filesystem::path& path) {
    std::filesystem::create_directory(path);
    return std::filesystem::canonical(path).string();
  }

  std::string withHome(std::string text) const {
    for (std::size_t at = text.find("<home>"); at != std::string::npos; at = text.find("<home>", at)) {
      text.replace(at, 6, path_);
    }
    return text;
  }

  static std::string numbered(std::string text, int n) {
    for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at)) {
      text.replace(at, 3, std::to_string(n));
    }
    return text;
  }

  void make(const HomeEntry& entry, int n) const {
    const std::filesystem::path at = below(numbered(entry.path, n));
    std::filesystem::create_directories(at.parent_path());
    switch (entry.kind) {
      case HomeEntry::Prefix:
        makeWinePrefix(at, entry.content);
        std::filesystem::create_directories(at / "drive_c/Games/Morvane/Levels");
        break;
      case HomeEntry::File: writeBytes(at, withHome(numbered(entry.content, n))); break;
      case HomeEntry::Link: std::filesystem::create_symlink(withHome(numbered(entry.content, n)), at); break;
      case HomeEntry::Fifo:
        if (mkfifo(at.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + at.string());
        break;
      case HomeEntry::Folder: std::filesystem::create_directory(at); break;
      case HomeEntry::SparseFile:
        writeBytes(at, entry.content);
        std::filesystem::resize_file(at, entry.size);
        break;
      case HomeEntry::LongFile: writeLongFile(at, entry); break;
    }
  }

  // Written a MiB at a time, so that a file of hundreds of MiB never stands
  // in memory whole.
  static void writeLongFile(const std::filesystem::path& at, const HomeEntry& entry) {
    std::string chunk;
    while (chunk.size() < (std::size_t{1} << 20)) chunk += entry.line;
    std::ofstream out(at, std::ios::binary);
    out << entry.content;
    for (std::uint64_t left = entry.size - entry.content.size(); out && left > 0;) {
      const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
      out.write(chunk.data(), static_cast<std::streamsize>(part));
      left -= part;
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + at.string());
  }

  TempFolder folder_;
  std::string path_;
};
