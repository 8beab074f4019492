// Header bytes for the tests, the benchmarks and the fuzzers: files whose
// every byte is told apart, the five known fields put in and read out at
// their places, what a save leaves in a file, and the settings the tests
// edit. The places are written out here, apart from the editor's own table,
// so that a field read or written in the wrong place shows. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "levelheader/LevelHeader.h"

// Bytes that differ from file to file and from place to place, so that a
// byte written in the wrong place shows.
inline std::string randomBytes(std::size_t size, std::uint32_t seed) {
  std::minstd_rand random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() >> 8);
  return bytes;
}

// bytes with the five fields put in, little-endian, as far as bytes reach:
// spells at 0, buildings at 4, map texture at 96, object bank at 97,
// switches at 98.
inline std::string withFields(std::string bytes, const mhe::LevelHeader& fields) {
  const auto put = [&bytes](std::size_t at, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width && at + i < bytes.size(); ++i)
      bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(0, fields.spells, 4);
  put(4, fields.buildings, 4);
  put(96, fields.mapTexture, 1);
  put(97, fields.objectBank, 1);
  put(98, fields.miscFlags, 2);
  return bytes;
}

// The five fields as bytes holds them; a byte beyond the end reads as 0.
inline mhe::LevelHeader fieldsOf(std::string_view bytes) {
  const auto at = [bytes](std::size_t i) -> std::uint32_t {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
  };
  mhe::LevelHeader fields;
  fields.spells = at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
  fields.buildings = at(4) | at(5) << 8 | at(6) << 16 | at(7) << 24;
  fields.mapTexture = static_cast<std::uint8_t>(at(96));
  fields.objectBank = static_cast<std::uint8_t>(at(97));
  fields.miscFlags = static_cast<std::uint16_t>(at(98) | at(99) << 8);
  return fields;
}

// What a file holds after a save wrote fields into before: it grows to at
// least 100 bytes, the stretch between its old end and byte 96 reads as 0,
// everything else is unchanged.
inline std::string afterSave(std::string before, const mhe::LevelHeader& fields) {
  if (before.size() < 100) before.resize(100, '\0');
  return withFields(std::move(before), fields);
}

// A header of size bytes whose known bytes show in the window: map texture
// "Z", object bank "5", both switches; spells and buildings are random.
inline std::string headerFixture(std::size_t size) {
  std::string bytes = randomBytes(size > 100 ? size : 100, 616);
  bytes.replace(96, 4, std::string("\x23\x06\x03\x00", 4));
  bytes.resize(size);
  return bytes;
}

// What the window showed before: some earlier file's settings.
inline mhe::LevelSettings earlierSettings() {
  mhe::LevelSettings settings;
  settings.ticks.fill(true);
  settings.selection(mhe::List::MapTexture) = 7;
  settings.selection(mhe::List::ObjectBank) = 2;
  return settings;
}

// Settings that write a distinct value into every field: every other tick,
// map texture "Z", object bank "5".
inline mhe::LevelSettings editedSettings() {
  mhe::LevelSettings settings;
  for (std::size_t i = 0; i < mhe::kTickCount; i += 2) settings.ticks[i] = true;
  settings.selection(mhe::List::MapTexture) = 35;
  settings.selection(mhe::List::ObjectBank) = 4;
  return settings;
}

// editedSettings() as a save writes them: the twelve bytes
// 54 55 09 00 | 50 81 00 00 | 23 06 02 00.
inline constexpr mhe::LevelHeader kEditedFields{0x00095554, 0x00008150, 35, 6, 0x0002};
