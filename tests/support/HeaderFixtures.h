// Header bytes and window states that tests share: what a save of a known
// state writes, and files whose every byte is told apart. Plain C++.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "levelheader/LevelHeader.h"

// Bytes that differ from file to file and from place to place, so that a
// byte written in the wrong place shows.
inline std::string randomBytes(std::size_t size, std::uint32_t seed) {
  std::minstd_rand random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() >> 8);
  return bytes;
}

// A header of `size` bytes whose known bytes show in the window: map
// texture "Z", object bank "5", both misc switches.
inline std::string headerFixture(std::size_t size) {
  std::string bytes = randomBytes(std::max<std::size_t>(size, 100), 616);
  bytes.replace(96, 4, std::string("\x23\x06\x03\x00", 4));
  bytes.resize(size);
  return bytes;
}

// What the window showed before: some earlier file's values.
inline mhe::LevelSettings earlierView() {
  mhe::LevelSettings view;
  view.ticks.fill(true);
  view.mapTexture = 7;
  view.objectBank = 2;
  return view;
}

// Ticks and selections that write a distinct value into every field, and
// the twelve bytes 0-7 and 96-99 they are written as.
inline mhe::LevelSettings editedView() {
  mhe::LevelSettings view;
  for (std::size_t i = 0; i < mhe::kTickCount; i += 2) view.ticks[i] = true;
  view.mapTexture = 35;
  view.objectBank = 4;
  return view;
}
inline const std::string kEditedBytes("\x54\x55\x09\x00\x50\x81\x00\x00\x23\x06\x02\x00", 12);

// What a file holds after a save wrote `fields` into `before`: it grows to at
// least 100 bytes, the stretch between its old end and byte 96 reads as 0,
// everything else is unchanged.
inline std::string afterSave(std::string before, const std::string& fields) {
  if (before.size() < 100) before.resize(100, '\0');
  before.replace(0, 8, fields.substr(0, 8));
  before.replace(96, 4, fields.substr(8, 4));
  return before;
}
