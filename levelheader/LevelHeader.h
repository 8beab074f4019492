// The part of a level header file that this editor knows: five fields, twelve
// bytes, and the rules between them and the ticks and selections of the window.
//
// A level header is 616 bytes, little-endian. Only bytes 0-7 and 96-99 belong
// to us; every other byte is kept as it was.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mhe {

inline constexpr std::uint64_t kLevelHeaderSize = 616;

// The five known fields, never a copy of the whole file.
struct LevelHeader {
  std::uint32_t spells = 0;
  std::uint32_t buildings = 0;
  std::uint8_t mapTexture = 0;
  std::uint8_t objectBank = 0;
  std::uint16_t miscFlags = 0;

  friend bool operator==(const LevelHeader&, const LevelHeader&) = default;
};

enum class Field { Spells, Buildings, MiscFlags, MapTexture, ObjectBank };

// Where a field lives in the file.
struct FieldPlace {
  Field field;
  std::uint32_t offset;
  std::uint32_t width;  // bytes
};

// A field's value as it stands in the file, and setting it from that value
// (a wider value is cut to the field's width).
std::uint32_t fieldValue(const LevelHeader& header, Field field);
void setFieldValue(LevelHeader& header, Field field, std::uint32_t value);

// The fields in the order they are read on load and written on save.
inline constexpr std::array<FieldPlace, 5> kFieldPlaces{{
    {Field::Spells, 0, 4},
    {Field::Buildings, 4, 4},
    {Field::MiscFlags, 98, 2},
    {Field::MapTexture, 96, 1},
    {Field::ObjectBank, 97, 1},
}};

// A save writes up to here, so a shorter file grows to this length.
inline constexpr std::uint64_t kFieldsEnd = [] {
  std::uint64_t end = 0;
  for (const FieldPlace& place : kFieldPlaces) end = std::max<std::uint64_t>(end, place.offset + place.width);
  return end;
}();

// One check box of the window and the bits of its field it stands for.
// It is ticked when the field has any bit of readMask; a ticked box is
// written as writeBit alone.
struct TickBit {
  const char* control;
  const char* caption;
  Field field;
  std::uint32_t readMask;
  std::uint32_t writeBit;
};

// All 27 check boxes: the spells, then the buildings, then the two misc
// switches, each group from top to bottom as the window shows it.
// Captions are the program's own texts, kept exactly as users know them,
// misspellings included ("Hipnotise", "Angel of Deth", "Ballon Hut").
inline constexpr std::array<TickBit, 27> kTicks{{
    {"chkBlast", "Blast", Field::Spells, 0x4, 0x4},
    {"chkLightning", "Lightning", Field::Spells, 0x8, 0x8},
    {"chkTornado", "Tornado", Field::Spells, 0x10, 0x10},
    {"chkSwarm", "Swarm", Field::Spells, 0x20, 0x20},
    {"chkInvisibility", "Invisibility", Field::Spells, 0x40, 0x40},
    {"chkHipnotise", "Hipnotise", Field::Spells, 0x80, 0x80},
    {"chkFireStorm", "Fire Storm", Field::Spells, 0x100, 0x100},
    {"chkGhostArmy", "Ghost Army (multiplayer)", Field::Spells, 0x200, 0x200},
    {"chkErode", "Erode", Field::Spells, 0x400, 0x400},
    {"chkSwamp", "Swamp", Field::Spells, 0x800, 0x800},
    {"chkLandBridge", "Land Bridge", Field::Spells, 0x1000, 0x1000},
    {"chkAngelOfDeth", "Angel of Deth", Field::Spells, 0x2000, 0x2000},
    {"chkEarthQuake", "Earth Quake", Field::Spells, 0x4000, 0x4000},
    {"chkFlatten", "Flatten", Field::Spells, 0x8000, 0x8000},
    {"chkVolcano", "Volcano", Field::Spells, 0x10000, 0x10000},
    {"chkConvert", "Convert", Field::Spells, 0x20000, 0x20000},
    // bit 18 belongs to no spell
    {"chkMagicalShield", "Magical Shield", Field::Spells, 0x80000, 0x80000},

    {"chkHut", "Hut", Field::Buildings, 0x2, 0x2},
    {"chkGuardTower", "Guard Tower", Field::Buildings, 0x10, 0x10},
    {"chkTemple", "Temple", Field::Buildings, 0x20, 0x20},
    {"chkSpyTrainingHut", "Spy Training Hut", Field::Buildings, 0x40, 0x40},
    {"chkWarriorTrainingHut", "Warrior Training Hut", Field::Buildings, 0x80, 0x80},
    {"chkFireWarriorTrainingHut", "Fire Warrior Training Hut", Field::Buildings, 0x100, 0x100},
    // these two are read from either of two bits but written to the lower one
    {"chkBoatHouse", "Boat House", Field::Buildings, 0x6000, 0x2000},
    {"chkBallonHut", "Ballon Hut", Field::Buildings, 0x18000, 0x8000},

    {"chkFogOfWar", "Fog of War", Field::MiscFlags, 0x1, 0x1},
    {"chkGodMode", "God Mode", Field::MiscFlags, 0x2, 0x2},
}};

inline constexpr std::size_t kTickCount = kTicks.size();

// The three groups of check boxes, each the ticks of one field, in the order
// of kTicks: the window shows each in a group box of its own, and the command
// line reports each on a line of its own.
struct TickGroup {
  const char* name;    // "spells"
  const char* bitsOf;  // "spell", as in "spell bits"
  std::span<const TickBit> ticks;
  Field field;
  int hexDigits;  // the field's width, two digits a byte
};

inline constexpr std::array<TickGroup, 3> kTickGroups{{
    {"spells", "spell", std::span(kTicks).subspan(0, 17), Field::Spells, 8},
    {"buildings", "building", std::span(kTicks).subspan(17, 8), Field::Buildings, 8},
    {"switches", "switch", std::span(kTicks).subspan(25, 2), Field::MiscFlags, 4},
}};

inline constexpr const TickGroup& kSpellGroup = kTickGroups[0];
inline constexpr const TickGroup& kBuildingGroup = kTickGroups[1];
inline constexpr const TickGroup& kSwitchGroup = kTickGroups[2];

// The groups cover kTicks in order, each tick belongs to its group's field,
// its bits lie within the field's width, which the group's digits show, and
// the bit it is written to is one it is read from.
static_assert([] {
  std::size_t next = 0;  // the first entry of kTicks that no group has yet
  for (const TickGroup& group : kTickGroups) {
    std::uint32_t width = 0;
    for (const FieldPlace& place : kFieldPlaces)
      if (place.field == group.field) width = place.width;
    if (width == 0 || group.hexDigits != 2 * static_cast<int>(width)) return false;
    const std::uint64_t fieldBits = (std::uint64_t{1} << (8 * width)) - 1;
    for (const TickBit& tick : group.ticks) {
      if (next == kTicks.size() || std::string_view(tick.control) != kTicks[next++].control) return false;
      if (tick.field != group.field || (tick.readMask & ~fieldBits) != 0 || (tick.writeBit & ~tick.readMask) != 0 ||
          tick.writeBit == 0)
        return false;
    }
  }
  return next == kTicks.size();
}());

// The map texture list: entry v stands for map texture v and is labelled
// with v as one base-36 digit, "0" to "9" then "A" to "Z".
inline constexpr int kMapTextureCount = 36;
std::string mapTextureLabel(int entry);
// The entry that stands for a map texture value of the file; none above 35.
std::optional<int> mapTextureEntry(std::uint8_t value);

// The object bank list: five entries, each standing for one code in the file.
struct ObjectBankEntry {
  const char* label;
  std::uint8_t code;
};
inline constexpr std::array<ObjectBankEntry, 5> kObjectBanks{{
    {"1", 0},
    {"2", 3},
    {"3", 4},
    {"4", 5},
    {"5", 6},
}};
// The entry that stands for an object bank code of the file; none for a code
// that no entry is written as (1, 2, 7 to 255).
std::optional<int> objectBankEntry(std::uint8_t code);

// What a level offers, as the window shows it and a save writes it: one tick
// per entry of kTicks and the selected entries of the two lists (-1 for none).
struct LevelSettings {
  std::array<bool, kTickCount> ticks{};
  int mapTexture = -1;
  int objectBank = -1;

  friend bool operator==(const LevelSettings&, const LevelSettings&) = default;
};

// Every tick is set or cleared and both lists get a selection: a map texture
// above 35 selects entry 1, an unknown object bank code selects entry 0.
LevelSettings decodeHeader(const LevelHeader& header);

// Bits without a check box are written as 0. A list without a selection
// (which cannot happen while a file is open) is written as its entry 0.
LevelHeader encodeHeader(const LevelSettings& settings);

// What a save changes in a header that was loaded and saved with no tick or
// selection changed. Besides these, a map texture without an entry is written
// as 1 and an object bank code without an entry as 0; nothing else changes.

// The bits of field that no check box reads; a save writes them as 0.
std::uint32_t unownedBits(const LevelHeader& header, Field field);

// The bits of its field that tick is read from but never written to: the
// Boat House read from bit 14, the Ballon Hut from bit 16. A save writes the
// tick to its own bit instead.
std::uint32_t bitsReadNotWritten(const LevelHeader& header, const TickBit& tick);

}  // namespace mhe
