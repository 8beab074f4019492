// What other programs do to a header file between a load and a save, each
// the way a user's tools do it, and what the save then does, be it the
// window's Save, which opens the file again, or the write of a file held
// open since the read (morvane-hdr set). Plain C++ for the tests that build
// for Linux and for Windows alike.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

enum class SaveOutcome {
  Writes,   // the fields are written over the file as changed
  Refuses,  // the file changed: nothing is written
};

struct FileChange {
  const char* what;
  // Changes file (spare is a free name beside it); false when the system
  // refused, as Windows does while the file is held without sharing.
  bool (*make)(const std::filesystem::path& file, const std::filesystem::path& spare);
  // What the save does after the change. On Windows nobody else gets at a
  // file held from the read to the write: every change is refused by the
  // system, and the save writes.
  SaveOutcome save;
};

// Another level of the same size, every byte different from place to place.
inline const std::string kOtherLevel = randomBytes(616, 7);

namespace file_changes {

// Runs a change; a refusal (an exception from the standard library) is false.
template <typename Change>
bool attempt(Change change) {
  try {
    change();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

inline std::string flipped(const std::filesystem::path& file, std::size_t offset) {
  return std::string(1, static_cast<char>(readBytes(file).value().at(offset) ^ 0x5A));
}

}  // namespace file_changes

// The first entry changes nothing, the control the others are held to.
inline const FileChange kFileChanges[] = {
    {"left alone", [](const std::filesystem::path&, const std::filesystem::path&) { return true; },
     SaveOutcome::Writes},
    {"rewritten in place with the bytes it had",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       return file_changes::attempt([&] { overwriteBytes(file, 0, readBytes(file).value()); });
     },
     SaveOutcome::Writes},
    // rm level.hdr; cp other.hdr level.hdr (ext4 may give the new file the
    // freed inode number at once)
    {"deleted and made anew from another level",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       return file_changes::attempt([&] {
         std::filesystem::remove(file);
         writeBytes(file, kOtherLevel);
       });
     },
     SaveOutcome::Refuses},
    // cp other.hdr level.hdr: same file, same size, other bytes
    {"another level copied over it",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       return file_changes::attempt([&] { writeBytes(file, kOtherLevel); });
     },
     SaveOutcome::Refuses},
    // a tool that writes in place, as morvane-hdr set --object-bank 4 does
    {"one field changed in place",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       return file_changes::attempt([&] { overwriteBytes(file, 97, file_changes::flipped(file, 97)); });
     },
     SaveOutcome::Refuses},
    {"a byte the editor does not own changed in place",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       return file_changes::attempt([&] { overwriteBytes(file, 200, file_changes::flipped(file, 200)); });
     },
     SaveOutcome::Refuses},
    {"appended to",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       return file_changes::attempt([&] { appendBytes(file, "more"); });
     },
     SaveOutcome::Writes},
    {"truncated",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       return file_changes::attempt([&] { std::filesystem::resize_file(file, 600); });
     },
     SaveOutcome::Refuses},
    // git checkout -- level.hdr, an editor that saves through a new file
    {"another level renamed over it",
     [](const std::filesystem::path& file, const std::filesystem::path& spare) {
       return file_changes::attempt([&] {
         writeBytes(spare, kOtherLevel);
         std::filesystem::rename(spare, file);
       });
     },
     SaveOutcome::Refuses},
};
