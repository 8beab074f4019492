// The rules between the five header fields and the window's ticks and lists.
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include "levelheader/LevelHeader.h"

using namespace mhe;

Q_DECLARE_METATYPE(LevelHeader)

namespace {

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

QStringList tickedControls(const HeaderView& view) {
  QStringList names;
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (view.ticks[i]) names << kTicks[i].control;
  return names;
}

QStringList allControls() {
  QStringList names;
  for (const TickBit& tick : kTicks) names << tick.control;
  return names;
}

}  // namespace

class TestLevelHeader : public QObject {
  Q_OBJECT

 private slots:
  void eachBitTicksItsControl_data();
  void eachBitTicksItsControl();
  void decodeAndEncode_data();
  void decodeAndEncode();
  void decodeGivesBackEveryEncodedState();
  void mapTextureLabels();
  void whatASaveChanges_data();
  void whatASaveChanges();
  void aSaveChangesNothingExactlyWhenNothingIsReported();
};

// One row per check box: the bit it is read from and the field it lives in.
void TestLevelHeader::eachBitTicksItsControl_data() {
  QTest::addColumn<int>("field");  // 0 spells, 1 buildings, 2 misc
  QTest::addColumn<int>("bit");
  QTest::addColumn<QString>("control");

  const auto row = [](int field, int bit, const char* control) {
    QTest::addRow("%s bit %d", control, bit) << field << bit << QString(control);
  };
  row(0, 2, "chkBlast");
  row(0, 3, "chkLightning");
  row(0, 4, "chkTornado");
  row(0, 5, "chkSwarm");
  row(0, 6, "chkInvisibility");
  row(0, 7, "chkHipnotise");
  row(0, 8, "chkFireStorm");
  row(0, 9, "chkGhostArmy");
  row(0, 10, "chkErode");
  row(0, 11, "chkSwamp");
  row(0, 12, "chkLandBridge");
  row(0, 13, "chkAngelOfDeth");
  row(0, 14, "chkEarthQuake");
  row(0, 15, "chkFlatten");
  row(0, 16, "chkVolcano");
  row(0, 17, "chkConvert");
  row(0, 19, "chkMagicalShield");
  row(1, 1, "chkHut");
  row(1, 4, "chkGuardTower");
  row(1, 5, "chkTemple");
  row(1, 6, "chkSpyTrainingHut");
  row(1, 7, "chkWarriorTrainingHut");
  row(1, 8, "chkFireWarriorTrainingHut");
  row(1, 13, "chkBoatHouse");
  row(1, 14, "chkBoatHouse");
  row(1, 15, "chkBallonHut");
  row(1, 16, "chkBallonHut");
  row(2, 0, "chkFogOfWar");
  row(2, 1, "chkGodMode");
}

void TestLevelHeader::eachBitTicksItsControl() {
  QFETCH(int, field);
  QFETCH(int, bit);
  QFETCH(QString, control);

  const std::uint32_t mask = 1u << bit;
  const LevelHeader header = fields(field == 0 ? mask : 0, field == 1 ? mask : 0,
                                    static_cast<std::uint16_t>(field == 2 ? mask : 0), 0, 0);
  QCOMPARE(tickedControls(decodeHeader(header)), QStringList{control});
}

void TestLevelHeader::decodeAndEncode_data() {
  QTest::addColumn<LevelHeader>("file");
  QTest::addColumn<QStringList>("ticked");
  QTest::addColumn<int>("mapTexture");
  QTest::addColumn<int>("objectBank");
  QTest::addColumn<LevelHeader>("written");

  QTest::newRow("every bit set") << fields(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 35, 6) << allControls() << 35 << 4
                                 << fields(0x000BFFFC, 0x0000A1F2, 0x0003, 35, 6);
  QTest::newRow("only bits without a control")
      << fields(0xFFF40003, 0xFFFE1E0D, 0xFFFC, 0, 0) << QStringList{} << 0 << 0 << fields(0, 0, 0, 0, 0);
  QTest::newRow("spell bits 0, 1 and 18") << fields(0x00040003, 0, 0, 0, 0) << QStringList{} << 0 << 0
                                          << fields(0, 0, 0, 0, 0);
  QTest::newRow("boat house from bit 14") << fields(0, 0x00004000, 0, 0, 0) << QStringList{"chkBoatHouse"} << 0
                                          << 0 << fields(0, 0x00002000, 0, 0, 0);
  QTest::newRow("ballon hut from bit 16") << fields(0, 0x00010000, 0, 0, 0) << QStringList{"chkBallonHut"} << 0
                                          << 0 << fields(0, 0x00008000, 0, 0, 0);

  const int mapEntries[][2] = {{0, 0}, {35, 35}, {36, 1}, {255, 1}};
  for (const auto& [value, entry] : mapEntries) {
    const auto map = static_cast<std::uint8_t>(value);
    QTest::addRow("map texture %d", value) << fields(0, 0, 0, map, 0) << QStringList{} << entry << 0
                                           << fields(0, 0, 0, static_cast<std::uint8_t>(entry), 0);
  }

  const int bankEntries[][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 3}, {4, 2, 4},
                                {5, 3, 5}, {6, 4, 6}, {7, 0, 0}, {255, 0, 0}};
  for (const auto& [code, entry, written] : bankEntries) {
    QTest::addRow("object bank code %d", code)
        << fields(0, 0, 0, 0, static_cast<std::uint8_t>(code)) << QStringList{} << 0 << entry
        << fields(0, 0, 0, 0, static_cast<std::uint8_t>(written));
  }
}

void TestLevelHeader::decodeAndEncode() {
  QFETCH(LevelHeader, file);
  QFETCH(QStringList, ticked);
  QFETCH(int, mapTexture);
  QFETCH(int, objectBank);
  QFETCH(LevelHeader, written);

  const HeaderView view = decodeHeader(file);
  QCOMPARE(tickedControls(view), ticked);
  QCOMPARE(view.mapTexture, mapTexture);
  QCOMPARE(view.objectBank, objectBank);

  const LevelHeader encoded = encodeHeader(view);
  QCOMPARE(encoded.spells, written.spells);
  QCOMPARE(encoded.buildings, written.buildings);
  QCOMPARE(encoded.miscFlags, written.miscFlags);
  QCOMPARE(encoded.mapTexture, written.mapTexture);
  QCOMPARE(encoded.objectBank, written.objectBank);
}

// Every state the controls can show: each tick stands for its own bits, so
// all spell patterns, and all building and misc patterns with every pair of
// list selections, cover every state.
void TestLevelHeader::decodeGivesBackEveryEncodedState() {
  const auto check = [](const HeaderView& view) {
    if (decodeHeader(encodeHeader(view)) != view) QFAIL("a state does not survive encoding");
  };
  HeaderView view;
  view.mapTexture = 0;
  view.objectBank = 0;
  for (std::uint32_t pattern = 0; pattern < (1u << kSpellTicks.size()); ++pattern) {
    for (std::size_t i = 0; i < kSpellTicks.size(); ++i) view.ticks[i] = (pattern >> i & 1) != 0;
    check(view);
  }

  const std::size_t firstBuilding = kSpellTicks.size();
  const std::size_t otherTicks = kBuildingTicks.size() + kMiscTicks.size();
  for (std::uint32_t pattern = 0; pattern < (1u << otherTicks); ++pattern) {
    for (std::size_t i = 0; i < otherTicks; ++i) view.ticks[firstBuilding + i] = (pattern >> i & 1) != 0;
    for (view.mapTexture = 0; view.mapTexture < kMapTextureCount; ++view.mapTexture)
      for (view.objectBank = 0; view.objectBank < static_cast<int>(kObjectBanks.size()); ++view.objectBank)
        check(view);
  }
}

void TestLevelHeader::mapTextureLabels() {
  QStringList labels;
  for (int entry = 0; entry < kMapTextureCount; ++entry) labels << QString::fromStdString(mapTextureLabel(entry));
  QCOMPARE(labels.join(""), QString("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

void TestLevelHeader::whatASaveChanges_data() {
  QTest::addColumn<LevelHeader>("file");
  QTest::addColumn<QList<quint32>>("unowned");  // spells, buildings, misc
  QTest::addColumn<QStringList>("readNotWritten");
  QTest::addColumn<bool>("mapTextureHasEntry");
  QTest::addColumn<bool>("objectBankHasEntry");

  QTest::newRow("every bit set") << fields(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 255, 255)
                                 << QList<quint32>{0xFFF40003, 0xFFFE1E0D, 0xFFFC}
                                 << QStringList{"chkBoatHouse", "chkBallonHut"} << false << false;
  QTest::newRow("only bits with a check box, in their written places")
      << fields(0x000BFFFC, 0x0000A1F2, 0x0003, 35, 6) << QList<quint32>{0, 0, 0} << QStringList{} << true << true;
  QTest::newRow("spell bit 18") << fields(0x00040000, 0, 0, 0, 0) << QList<quint32>{0x00040000, 0, 0}
                                << QStringList{} << true << true;
  QTest::newRow("boat house from bit 14") << fields(0, 0x00004000, 0, 0, 0) << QList<quint32>{0, 0, 0}
                                          << QStringList{"chkBoatHouse"} << true << true;
  QTest::newRow("boat house from bits 13 and 14") << fields(0, 0x00006000, 0, 0, 0) << QList<quint32>{0, 0, 0}
                                                  << QStringList{"chkBoatHouse"} << true << true;
  QTest::newRow("ballon hut from bit 16") << fields(0, 0x00010000, 0, 0, 0) << QList<quint32>{0, 0, 0}
                                          << QStringList{"chkBallonHut"} << true << true;
  QTest::newRow("map texture 36") << fields(0, 0, 0, 36, 0) << QList<quint32>{0, 0, 0} << QStringList{} << false
                                  << true;
  QTest::newRow("object bank code 2") << fields(0, 0, 0, 0, 2) << QList<quint32>{0, 0, 0} << QStringList{} << true
                                      << false;
  QTest::newRow("object bank code 7") << fields(0, 0, 0, 0, 7) << QList<quint32>{0, 0, 0} << QStringList{} << true
                                      << false;
}

void TestLevelHeader::whatASaveChanges() {
  QFETCH(LevelHeader, file);
  QFETCH(QList<quint32>, unowned);
  QFETCH(QStringList, readNotWritten);
  QFETCH(bool, mapTextureHasEntry);
  QFETCH(bool, objectBankHasEntry);

  QCOMPARE(unownedBits(file, Field::Spells), unowned[0]);
  QCOMPARE(unownedBits(file, Field::Buildings), unowned[1]);
  QCOMPARE(unownedBits(file, Field::MiscFlags), unowned[2]);
  QStringList moved;
  for (const TickBit& tick : kTicks)
    if (bitsReadNotWritten(file, tick) != 0) moved << tick.control;
  QCOMPARE(moved, readNotWritten);
  QCOMPARE(mapTextureEntry(file.mapTexture).has_value(), mapTextureHasEntry);
  QCOMPARE(objectBankEntry(file.objectBank).has_value(), objectBankHasEntry);
}

// The four kinds of change above are all a save can make: a header saved
// back unchanged is exactly one for which none is reported.
void TestLevelHeader::aSaveChangesNothingExactlyWhenNothingIsReported() {
  QRandomGenerator random(616);
  // Half of the values keep to the bits that have a check box, so that both
  // answers come up often.
  const auto bits = [&](std::uint32_t owned) {
    const std::uint32_t value = random.generate();
    return random.bounded(2) == 0 ? value & owned : value;
  };
  int unchanged = 0;
  for (int i = 0; i < 100000; ++i) {
    const LevelHeader header = fields(bits(0x000BFFFC), bits(0x0001E1F2), static_cast<std::uint16_t>(bits(0x3)),
                                      static_cast<std::uint8_t>(random.bounded(40)),
                                      static_cast<std::uint8_t>(random.bounded(9)));
    bool reported = unownedBits(header, Field::Spells) != 0 || unownedBits(header, Field::Buildings) != 0 ||
                    unownedBits(header, Field::MiscFlags) != 0 || !mapTextureEntry(header.mapTexture) ||
                    !objectBankEntry(header.objectBank);
    for (const TickBit& tick : kTicks) reported = reported || bitsReadNotWritten(header, tick) != 0;
    const bool savedUnchanged = encodeHeader(decodeHeader(header)) == header;
    if (savedUnchanged == reported) QFAIL(qPrintable(QString("wrong for spells %1 buildings %2 misc %3 map %4 bank %5")
                                                         .arg(header.spells, 0, 16)
                                                         .arg(header.buildings, 0, 16)
                                                         .arg(header.miscFlags, 0, 16)
                                                         .arg(header.mapTexture)
                                                         .arg(header.objectBank)));
    unchanged += savedUnchanged ? 1 : 0;
  }
  QVERIFY(unchanged > 1000);
}

QTEST_APPLESS_MAIN(TestLevelHeader)
#include "tst_levelheader.moc"
