// The rules between the five header fields and the window's ticks and lists.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "levelheader/LevelHeader.h"

namespace mhe {

// How gtest shows a header in a failure.
void PrintTo(const LevelHeader& header, std::ostream* out) {
  *out << std::hex << "{spells 0x" << header.spells << ", buildings 0x" << header.buildings << ", misc 0x"
       << header.miscFlags << std::dec << ", map " << int{header.mapTexture} << ", bank " << int{header.objectBank}
       << "}";
}

}  // namespace mhe

using namespace mhe;

namespace {

using Names = std::vector<std::string>;

// Builds a header from the five fields in the order every row below passes them: spells,
// buildings, misc flags, map texture, object bank.
LevelHeader fields(std::uint32_t spells, std::uint32_t buildings, std::uint16_t misc, std::uint8_t map,
                   std::uint8_t bank) {
  LevelHeader header;
  header.spells = spells;
  header.buildings = buildings;
  header.miscFlags = misc;
  header.mapTexture = map;
  header.objectBank = bank;
  return header;
}

// Collects the controls whose tick is set, in kTicks order, so expected name lists must follow
// that order too.
Names tickedControls(const LevelSettings& view) {
  Names names;
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (view.ticks[i]) names.emplace_back(kTicks[i].control);
  return names;
}

// Every control in kTicks order, which is what the "every bit set" row expects to see ticked.
Names allControls() {
  Names names;
  for (const TickBit& tick : kTicks) names.emplace_back(tick.control);
  return names;
}

// A test's name from a row's description: letters and digits only.
std::string testName(const std::string& description) {
  std::string name;
  // Any character that is not a letter or digit becomes '_', so "chkBoatHouse bit 13" gives
  // "chkBoatHouse_bit_13"; gtest needs each parameter name to be unique and made of such
  // characters.
  for (char c : description) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// One row per check box: the bit it is read from and the field it lives in.
struct BitRow {
  int field;  // 0 spells, 1 buildings, 2 misc
  int bit;
  const char* control;
};

// Spell bits 2 to 17 and 19 make the owned mask 0x000BFFFC. Boat house and ballon hut each have
// two rows because bits 13 and 14, and bits 15 and 16, both tick the same box.
constexpr BitRow kBitRows[] = {
    {0, 2, "chkBlast"},
    {0, 3, "chkLightning"},
    {0, 4, "chkTornado"},
    {0, 5, "chkSwarm"},
    {0, 6, "chkInvisibility"},
    {0, 7, "chkHipnotise"},
    {0, 8, "chkFireStorm"},
    {0, 9, "chkGhostArmy"},
    {0, 10, "chkErode"},
    {0, 11, "chkSwamp"},
    {0, 12, "chkLandBridge"},
    {0, 13, "chkAngelOfDeth"},
    {0, 14, "chkEarthQuake"},
    {0, 15, "chkFlatten"},
    {0, 16, "chkVolcano"},
    {0, 17, "chkConvert"},
    {0, 19, "chkMagicalShield"},
    {1, 1, "chkHut"},
    {1, 4, "chkGuardTower"},
    {1, 5, "chkTemple"},
    {1, 6, "chkSpyTrainingHut"},
    {1, 7, "chkWarriorTrainingHut"},
    {1, 8, "chkFireWarriorTrainingHut"},
    {1, 13, "chkBoatHouse"},
    {1, 14, "chkBoatHouse"},
    {1, 15, "chkBallonHut"},
    {1, 16, "chkBallonHut"},
    {2, 0, "chkFogOfWar"},
    {2, 1, "chkGodMode"},
};

class EachBitTicksItsControl : public testing::TestWithParam<BitRow> {};

TEST_P(EachBitTicksItsControl, Alone) {
  const BitRow& row = GetParam();
  // Misc bits 0 and 1 still fit once the mask is narrowed to 16 bits below.
  const std::uint32_t mask = 1u << row.bit;
  const LevelHeader header = fields(row.field == 0 ? mask : 0, row.field == 1 ? mask : 0,
                                    static_cast<std::uint16_t>(row.field == 2 ? mask : 0), 0, 0);
  // Exactly one control may be ticked, so a bit that also ticked a neighbour would fail here.
  EXPECT_EQ(tickedControls(decodeHeader(header)), Names{row.control});
}

INSTANTIATE_TEST_SUITE_P(LevelHeader, EachBitTicksItsControl, testing::ValuesIn(kBitRows),
                         [](const testing::TestParamInfo<BitRow>& row) {
                           // The bit joins the control name because boat house and ballon hut
                           // appear twice.
                           return testName(std::string(row.param.control) + " bit " + std::to_string(row.param.bit));
                         });

// A file's fields, what the window shows of them, and what a save writes back.
struct CodingRow {
  std::string name;
  LevelHeader file;
  Names ticked;
  int mapTexture;
  int objectBank;
  LevelHeader written;
};

std::vector<CodingRow> codingRows() {
  // With every bit set, only owned bits survive a save. Buildings come back as 0x0000A1F2, which
  // lacks bits 14 and 16: those are read but written as bits 13 and 15, as the next two rows show
  // (0x4000 to 0x2000, 0x10000 to 0x8000). Map 35 selects entry 35, and bank code 6 selects entry
  // 4.
  std::vector<CodingRow> rows = {
      {"every bit set", fields(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 35, 6), allControls(), 35, 4,
       fields(0x000BFFFC, 0x0000A1F2, 0x0003, 35, 6)},
      {"only bits without a control", fields(0xFFF40003, 0xFFFE1E0D, 0xFFFC, 0, 0), {}, 0, 0, fields(0, 0, 0, 0, 0)},
      {"spell bits 0, 1 and 18", fields(0x00040003, 0, 0, 0, 0), {}, 0, 0, fields(0, 0, 0, 0, 0)},
      {"boat house from bit 14",
       fields(0, 0x00004000, 0, 0, 0),
       {"chkBoatHouse"},
       0,
       0,
       fields(0, 0x00002000, 0, 0, 0)},
      {"ballon hut from bit 16",
       fields(0, 0x00010000, 0, 0, 0),
       {"chkBallonHut"},
       0,
       0,
       fields(0, 0x00008000, 0, 0, 0)},
  };

  // Pairs of {file value, selected entry}. Values 0 to 35 select their own entry, while 36 and 255
  // fall to entry 1 and a save writes 1.
  const int mapEntries[][2] = {{0, 0}, {35, 35}, {36, 1}, {255, 1}};
  for (const auto& [value, entry] : mapEntries) {
    rows.push_back({"map texture " + std::to_string(value),
                    fields(0, 0, 0, static_cast<std::uint8_t>(value), 0),
                    {},
                    entry,
                    0,
                    fields(0, 0, 0, static_cast<std::uint8_t>(entry), 0)});
  }

  // Triples of {code, entry, written code}. Codes 3 to 6 select entries 1 to 4 and are written
  // back as they were. Codes 0, 1, 2, 7 and 255 select entry 0, which writes code 0.
  const int bankEntries[][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 3},  {4, 2, 4},
                                {5, 3, 5}, {6, 4, 6}, {7, 0, 0}, {255, 0, 0}};
  for (const auto& [code, entry, written] : bankEntries) {
    rows.push_back({"object bank code " + std::to_string(code),
                    fields(0, 0, 0, 0, static_cast<std::uint8_t>(code)),
                    {},
                    0,
                    entry,
                    fields(0, 0, 0, 0, static_cast<std::uint8_t>(written))});
  }
  return rows;
}

class DecodeAndEncode : public testing::TestWithParam<CodingRow> {};

TEST_P(DecodeAndEncode, Row) {
  const CodingRow& row = GetParam();
  // Decode first, check what the window shows, then encode that same view to get what a save
  // writes.
  const LevelSettings view = decodeHeader(row.file);
  EXPECT_EQ(tickedControls(view), row.ticked);
  EXPECT_EQ(view.selection(List::MapTexture), row.mapTexture);
  EXPECT_EQ(view.selection(List::ObjectBank), row.objectBank);
  EXPECT_EQ(encodeHeader(view), row.written);
}

INSTANTIATE_TEST_SUITE_P(LevelHeader, DecodeAndEncode, testing::ValuesIn(codingRows()),
                         [](const testing::TestParamInfo<CodingRow>& row) { return testName(row.param.name); });

// Every state the controls can show: each tick stands for its own bits, so
// all spell patterns, and all building and misc patterns with every pair of
// list selections, cover every state.
TEST(LevelHeader, DecodeGivesBackEveryEncodedState) {
  // This round trip starts from the view, whereas the random test further down starts from the
  // header.
  const auto survives = [](const LevelSettings& view) { return decodeHeader(encodeHeader(view)) == view; };
  LevelSettings view;
  // Zeroes the selections so the spell loop runs with a defined entry in both lists.
  view.selections.fill(0);
  // Spell ticks take the first indices of view.ticks, one bit of the pattern each.
  for (std::uint32_t pattern = 0; pattern < (1u << kSpellGroup.ticks.size()); ++pattern) {
    for (std::size_t i = 0; i < kSpellGroup.ticks.size(); ++i) view.ticks[i] = (pattern >> i & 1) != 0;
    ASSERT_TRUE(survives(view)) << "spell pattern 0x" << std::hex << pattern;
  }

  // Building ticks and switch ticks follow the spell ticks without a gap. During this loop the
  // spell ticks stay at the last spell pattern, which has all of them set.
  const std::size_t firstBuilding = kSpellGroup.ticks.size();
  const std::size_t otherTicks = kBuildingGroup.ticks.size() + kSwitchGroup.ticks.size();
  for (std::uint32_t pattern = 0; pattern < (1u << otherTicks); ++pattern) {
    for (std::size_t i = 0; i < otherTicks; ++i) view.ticks[firstBuilding + i] = (pattern >> i & 1) != 0;
    // These references point into view, so the loop counters below change the view's selections in
    // place.
    int& map = view.selection(List::MapTexture);
    int& bank = view.selection(List::ObjectBank);
    for (map = 0; map < static_cast<int>(kMapTextures.size()); ++map)
      for (bank = 0; bank < static_cast<int>(kObjectBanks.size()); ++bank)
        ASSERT_TRUE(survives(view)) << "building and misc pattern 0x" << std::hex << pattern << std::dec << ", map "
                                    << map << ", bank " << bank;
  }
}

TEST(LevelHeader, MapTextureLabels) {
  std::string labels;
  for (const ListEntry& entry : kMapTextures) labels += entry.label;
  // The 36 map entries are labelled with the digits and then the capital letters.
  EXPECT_EQ(labels, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// What a save would change of a header as it stands in a file: bits that no
// check box owns, a building read from its second bit, list values that have
// no entry.
struct SaveChangeRow {
  const char* description;
  LevelHeader file;
  // The bits of each field that no check box reads.
  std::uint32_t unownedSpells, unownedBuildings, unownedMisc;
  // Controls for which bitsReadNotWritten is nonzero, meaning a read bit that a save moves
  // elsewhere.
  Names readNotWritten;
  // Whether the list value in the file has an entry of its own.
  bool mapTextureHasEntry, objectBankHasEntry;
};

class WhatASaveChanges : public testing::TestWithParam<SaveChangeRow> {};

TEST_P(WhatASaveChanges, Row) {
  const SaveChangeRow& row = GetParam();
  EXPECT_EQ(unownedBits(row.file, Field::Spells), row.unownedSpells);
  EXPECT_EQ(unownedBits(row.file, Field::Buildings), row.unownedBuildings);
  EXPECT_EQ(unownedBits(row.file, Field::MiscFlags), row.unownedMisc);
  Names moved;
  // Collected in kTicks order, to match readNotWritten.
  for (const TickBit& tick : kTicks)
    if (bitsReadNotWritten(row.file, tick) != 0) moved.emplace_back(tick.control);
  EXPECT_EQ(moved, row.readNotWritten);
  EXPECT_EQ(entryOf(descriptor(List::MapTexture), row.file.mapTexture).has_value(), row.mapTextureHasEntry);
  EXPECT_EQ(entryOf(descriptor(List::ObjectBank), row.file.objectBank).has_value(), row.objectBankHasEntry);
}

const SaveChangeRow kSaveChangeRows[] = {
    {"every bit set",
     fields(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 255, 255),
     0xFFF40003,
     0xFFFE1E0D,
     0xFFFC,
     {"chkBoatHouse", "chkBallonHut"},
     false,
     false},
    {"only bits with a check box, in their written places",
     fields(0x000BFFFC, 0x0000A1F2, 0x0003, 35, 6),
     0,
     0,
     0,
     {},
     true,
     true},
    {"spell bit 18", fields(0x00040000, 0, 0, 0, 0), 0x00040000, 0, 0, {}, true, true},
    {"boat house from bit 14", fields(0, 0x00004000, 0, 0, 0), 0, 0, 0, {"chkBoatHouse"}, true, true},
    {"boat house from bits 13 and 14", fields(0, 0x00006000, 0, 0, 0), 0, 0, 0, {"chkBoatHouse"}, true, true},
    {"ballon hut from bit 16", fields(0, 0x00010000, 0, 0, 0), 0, 0, 0, {"chkBallonHut"}, true, true},
    {"map texture 36", fields(0, 0, 0, 36, 0), 0, 0, 0, {}, false, true},
    {"object bank code 2", fields(0, 0, 0, 0, 2), 0, 0, 0, {}, true, false},
    {"object bank code 7", fields(0, 0, 0, 0, 7), 0, 0, 0, {}, true, false},
};

INSTANTIATE_TEST_SUITE_P(LevelHeader, WhatASaveChanges, testing::ValuesIn(kSaveChangeRows),
                         [](const testing::TestParamInfo<SaveChangeRow>& row) {
                           return testName(row.param.description);
                         });

// The kinds of change above are all a save can make: a header saved back
// unchanged is exactly one for which none is reported.
TEST(LevelHeader, ASaveChangesNothingExactlyWhenNothingIsReported) {
  // A fixed seed makes every run draw the same 100000 headers.
  std::mt19937 random(616);
  // Half of the values keep to the bits that have a check box, so that both
  // answers come up often.
  const auto bits = [&](std::uint32_t owned) {
    const std::uint32_t value = static_cast<std::uint32_t>(random());
    return random() % 2 == 0 ? value & owned : value;
  };
  int unchanged = 0;
  for (int i = 0; i < 100000; ++i) {
    // Map values 0 to 39 include 36 to 39, which have no entry. Bank codes 0 to 8 include codes
    // that fall to entry 0.
    const LevelHeader header =
        fields(bits(0x000BFFFC), bits(0x0001E1F2), static_cast<std::uint16_t>(bits(0x3)),
               static_cast<std::uint8_t>(random() % 40), static_cast<std::uint8_t>(random() % 9));
    bool reported = unownedBits(header, Field::Spells) != 0 || unownedBits(header, Field::Buildings) != 0 ||
                    unownedBits(header, Field::MiscFlags) != 0 ||
                    !entryOf(descriptor(List::MapTexture), header.mapTexture) ||
                    !entryOf(descriptor(List::ObjectBank), header.objectBank);
    for (const TickBit& tick : kTicks) reported = reported || bitsReadNotWritten(header, tick) != 0;
    const bool savedUnchanged = encodeHeader(decodeHeader(header)) == header;
    // Exactly one of the two must hold: either nothing was reported and the header survives a
    // save, or something was reported and it does not.
    ASSERT_NE(savedUnchanged, reported) << testing::PrintToString(header);
    unchanged += savedUnchanged ? 1 : 0;
  }
  // Only a small share of draws come out unchanged, since every flag field must draw its masked
  // half and buildings must also miss bits 14 and 16. This bound checks that the unchanged side
  // was really exercised.
  EXPECT_GT(unchanged, 1000);
}

}  // namespace
