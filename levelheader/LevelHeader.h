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
#include <string_view>
#include <type_traits>
#include <variant>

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

// The member of LevelHeader that holds a field.
using FieldMember =
    std::variant<std::uint32_t LevelHeader::*, std::uint16_t LevelHeader::*, std::uint8_t LevelHeader::*>;

// Where a field lives in the file, its name as a field of the file, and where
// LevelHeader holds it.
struct FieldPlace {
  Field field;
  std::uint32_t offset;
  std::uint32_t width;  // bytes
  const char* name;     // "spells"
  FieldMember member;
};

// The fields in the order they are read on load and written on save, which
// is the order of Field.
inline constexpr std::array<FieldPlace, 5> kFieldPlaces{{
    {Field::Spells, 0, 4, "spells", &LevelHeader::spells},
    {Field::Buildings, 4, 4, "buildings", &LevelHeader::buildings},
    {Field::MiscFlags, 98, 2, "miscFlags", &LevelHeader::miscFlags},
    {Field::MapTexture, 96, 1, "mapTexture", &LevelHeader::mapTexture},
    {Field::ObjectBank, 97, 1, "objectBank", &LevelHeader::objectBank},
}};

// Each field at its own place in Field's order, held in a member as wide as
// the field.
static_assert([] {
  for (std::size_t i = 0; i < kFieldPlaces.size(); ++i) {
    const FieldPlace& place = kFieldPlaces[i];
    const auto memberWidth = [](auto member) { return sizeof(LevelHeader{}.*member); };
    if (static_cast<std::size_t>(place.field) != i || std::visit(memberWidth, place.member) != place.width)
      return false;
  }
  return true;
}());

// A field's value as it stands in the file, and setting it from that value
// (a wider value is cut to the field's width).
constexpr std::uint32_t fieldValue(const LevelHeader& header, Field field) {
  return std::visit([&](auto member) -> std::uint32_t { return header.*member; },
                    kFieldPlaces[static_cast<std::size_t>(field)].member);
}
constexpr void setFieldValue(LevelHeader& header, Field field, std::uint32_t value) {
  std::visit(
      [&](auto member) {
        using Value = std::remove_reference_t<decltype(header.*member)>;
        header.*member = static_cast<Value>(value);
      },
      kFieldPlaces[static_cast<std::size_t>(field)].member);
}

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

// The window's pick-only lists, each the entries of one byte of the file.
// Each is described once, in kListDescriptors, in this order: the order of
// their bytes, in which a load shows them.
enum class List { MapTexture, ObjectBank };

// An entry of a list: its label, and the code that stands for it in the file.
struct ListEntry {
  std::string_view label;
  std::uint8_t code;
};

// The map textures: entry v stands for map texture v and is labelled with v
// as one base-36 digit, "0" to "9" then "A" to "Z".
inline constexpr std::array<ListEntry, 36> kMapTextures = [] {
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::array<ListEntry, 36> entries{};
  for (std::size_t v = 0; v < entries.size(); ++v) entries[v] = {kDigits.substr(v, 1), static_cast<std::uint8_t>(v)};
  return entries;
}();

// The object banks: five entries, each standing for one code in the file.
inline constexpr std::array<ListEntry, 5> kObjectBanks{{
    {"1", 0},
    {"2", 3},
    {"3", 4},
    {"4", 5},
    {"5", 6},
}};

// Everything the program knows of a list: where it is stored, its entries,
// the pictures of its preview, its controls, and how the command line names
// it.
struct ListDescriptor {
  List list;
  Field field;
  std::span<const ListEntry> entries;
  // The entry shown for a code that no entry stands for, which a save then
  // writes.
  int entryWithoutCode;
  const char* name;  // "map texture", in reports and messages; "map textures" for all of them
  // What the file stores of it, "value" or "code", and whether that is the
  // thing's own number, so that "map texture 40" needs no word between.
  const char* codeWord;
  bool codeIsNumber;
  const char* option;      // "--map-texture", which takes a label
  const char* optionHelp;  // what --help says of it
  const char* key;         // "mapTexture" in JSON; "mapTextures" for all of them
  char pictureLetter;      // the pictures of the entries: "t" and the code as two hexadecimal digits
  const char* listBox;     // the window's controls: the list,
  const char* preview;     // and the preview beside it that shows its entry's picture
};

inline constexpr std::array<ListDescriptor, 2> kListDescriptors{{
    // a map texture above 35 shows as 1
    {List::MapTexture, Field::MapTexture, kMapTextures, 1, "map texture", "value", true, "--map-texture",
     "pick a map texture: 0 to 9 or A to Z", "mapTexture", 't', "cbMapTexture", "t__"},
    {List::ObjectBank, Field::ObjectBank, kObjectBanks, 0, "object bank", "code", false, "--object-bank",
     "pick an object bank: 1 to 5", "objectBank", 'o', "cbObjectBank", "o__"},
}};

inline constexpr std::size_t kListCount = kListDescriptors.size();

constexpr const ListDescriptor& descriptor(List list) { return kListDescriptors[static_cast<std::size_t>(list)]; }

// Every list, in the order of kListDescriptors.
inline constexpr std::array<List, kListCount> kLists = [] {
  std::array<List, kListCount> lists{};
  for (std::size_t i = 0; i < kListCount; ++i) lists[i] = kListDescriptors[i].list;
  return lists;
}();

// Each list is described at its own place, stored in a one-byte field of its
// own, and its entries stand for different codes, the one shown for an
// unknown code among them.
static_assert([] {
  for (std::size_t i = 0; i < kListCount; ++i) {
    const ListDescriptor& list = kListDescriptors[i];
    if (static_cast<std::size_t>(list.list) != i) return false;
    for (const FieldPlace& place : kFieldPlaces)
      if (place.field == list.field && place.width != 1) return false;
    for (const TickGroup& group : kTickGroups)
      if (group.field == list.field) return false;
    if (list.entryWithoutCode < 0 || static_cast<std::size_t>(list.entryWithoutCode) >= list.entries.size())
      return false;
    for (std::size_t a = 0; a < list.entries.size(); ++a)
      for (std::size_t b = a + 1; b < list.entries.size(); ++b)
        if (list.entries[a].code == list.entries[b].code) return false;
  }
  return true;
}());

// The entry of list that stands for a code of the file; none for a code that
// no entry stands for (a map texture above 35, an object bank code 1, 2 or 7
// to 255).
std::optional<int> entryOf(const ListDescriptor& list, std::uint8_t code);

// The code a header stores for list.
std::uint8_t storedCode(const LevelHeader& header, const ListDescriptor& list);

// What a level offers, as the window shows it and a save writes it: one tick
// per entry of kTicks and the selected entry of each list (-1 for none).
struct LevelSettings {
  std::array<bool, kTickCount> ticks{};
  std::array<int, kListCount> selections = [] {
    std::array<int, kListCount> none{};
    none.fill(-1);
    return none;
  }();

  int& selection(List list) { return selections[static_cast<std::size_t>(list)]; }
  int selection(List list) const { return selections[static_cast<std::size_t>(list)]; }

  friend bool operator==(const LevelSettings&, const LevelSettings&) = default;
};

// Every tick is set or cleared and every list gets a selection: a code
// without an entry selects the list's entryWithoutCode.
LevelSettings decodeHeader(const LevelHeader& header);

// Bits without a check box are written as 0. A list without a selection
// (which cannot happen while a file is open) is written as its entry 0.
LevelHeader encodeHeader(const LevelSettings& settings);

// What a save changes in a header that was loaded and saved with no tick or
// selection changed. Besides these, a list's code without an entry is written
// as the code of its entryWithoutCode; nothing else changes.

// The bits of field that no check box reads; a save writes them as 0.
std::uint32_t unownedBits(const LevelHeader& header, Field field);

// The bits of its field that tick is read from but never written to: the
// Boat House read from bit 14, the Ballon Hut from bit 16. A save writes the
// tick to its own bit instead.
std::uint32_t bitsReadNotWritten(const LevelHeader& header, const TickBit& tick);

}  // namespace mhe
