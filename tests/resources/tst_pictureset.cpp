// The preview pictures carried inside the program: one per holder, each a
// small baseline JFIF file of its preview's size, and found by name without
// regard to the case of ASCII letters.
#include <QtTest>

#include "levelheader/LevelHeader.h"
#include "resources/Pictures.h"

using namespace mhe;

namespace {

// What the headers of a JPEG file say, read marker by marker up to the scan.
struct JpegHeaders {
  QString fault;  // empty when the headers read cleanly
  QString jfif;   // "version unit xdensity ydensity", e.g. "1.01 1 96 96"
  QStringList frameMarkers;
  int precision = 0;
  int width = 0;
  int height = 0;
  QString components;  // "id:sampling" for each, e.g. "1:22 2:11 3:11"
};

bool isFrameMarker(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegHeaders fault(const QString& what) {
  JpegHeaders h;
  h.fault = what;
  return h;
}

JpegHeaders readHeaders(std::span<const unsigned char> b) {
  JpegHeaders h;
  auto word = [&](std::size_t at) { return b[at] << 8 | b[at + 1]; };
  if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) return fault("no start of image");
  std::size_t at = 2;
  while (true) {
    if (at + 4 > b.size() || b[at] != 0xFF) return fault(QString("no marker at %1").arg(at));
    int marker = b[at + 1];
    if (marker == 0xDA) return h;  // the scan begins
    auto length = static_cast<std::size_t>(word(at + 2));
    if (length < 2 || at + 2 + length > b.size()) return fault(QString("bad length at %1").arg(at));
    std::span<const unsigned char> s = b.subspan(at + 4, length - 2);
    if (marker == 0xE0 && s.size() >= 12 && std::equal(s.begin(), s.begin() + 5, "JFIF")) {
      h.jfif = QString("%1.%2 %3 %4 %5")
                   .arg(s[5])
                   .arg(s[6], 2, 10, QChar('0'))
                   .arg(s[7])
                   .arg(s[8] << 8 | s[9])
                   .arg(s[10] << 8 | s[11]);
    }
    if (isFrameMarker(marker)) {
      if (s.size() < 6 || s.size() < 6 + 3 * std::size_t{s[5]}) return fault("short frame header");
      h.frameMarkers << QString::number(marker, 16).toUpper();
      h.precision = s[0];
      h.height = s[1] << 8 | s[2];
      h.width = s[3] << 8 | s[4];
      QStringList components;
      for (std::size_t c = 0; c < s[5]; ++c) {
        components << QString("%1:%2").arg(s[6 + 3 * c]).arg(s[7 + 3 * c], 2, 16, QChar('0'));
      }
      h.components = components.join(' ');
    }
    at += 2 + length;
  }
}

// "t" and the map texture number as two lower-case hexadecimal digits.
QString mapTextureHolder(int number) { return QString("t%1").arg(number, 2, 16, QChar('0')); }

// "o" and the object bank code as two decimal digits.
QString objectBankHolder(int code) { return QString("o%1").arg(code, 2, 10, QChar('0')); }

}  // namespace

class TestPictureSet : public QObject {
  Q_OBJECT

 private slots:
  void format_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("jfif");
    for (int v = 0; v < kMapTextureCount; ++v) {
      QString name = mapTextureHolder(v);
      QTest::newRow(qPrintable(name)) << name << 135 << 120 << "1.01 1 96 96";
    }
    for (const ObjectBankEntry& bank : kObjectBanks) {
      QString name = objectBankHolder(bank.code);
      QTest::newRow(qPrintable(name)) << name << 132 << 64 << "1.01 1 97 97";
    }
  }

  void format() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, jfif);
    const EmbeddedPicture* picture = findPicture(name.toStdString());
    QVERIFY(picture);
    QCOMPARE(QString(picture->name), name);
    QVERIFY2(picture->jpeg.size() <= 4096, qPrintable(QString("%1 bytes").arg(picture->jpeg.size())));
    JpegHeaders h = readHeaders(picture->jpeg);
    QCOMPARE(h.fault, QString());
    QCOMPARE(h.jfif, jfif);
    QCOMPARE(h.frameMarkers, QStringList{"C0"});  // baseline, and only one frame
    QCOMPARE(h.precision, 8);
    QCOMPARE(h.width, width);
    QCOMPARE(h.height, height);
    QCOMPARE(h.components, QString("1:22 2:11 3:11"));  // Y, Cb, Cr; luma sampled 2 x 2
  }

  void holdsOnePicturePerHolder() {
    QStringList names;
    for (const EmbeddedPicture& picture : embeddedPictures()) names << picture.name;
    QStringList expected;
    for (int v = 0; v < kMapTextureCount; ++v) expected << mapTextureHolder(v);
    for (const ObjectBankEntry& bank : kObjectBanks) expected << objectBankHolder(bank.code);
    QCOMPARE(names, expected);
  }

  void picturesAllDiffer() {
    auto pictures = embeddedPictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      for (std::size_t j = i + 1; j < pictures.size(); ++j) {
        QVERIFY2(!std::ranges::equal(pictures[i].jpeg, pictures[j].jpeg),
                 qPrintable(QString("%1 and %2 are the same").arg(pictures[i].name, pictures[j].name)));
      }
    }
  }

  void lookupIgnoresAsciiCase_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");  // empty: nothing found
    QTest::newRow("as named") << "t0a"
                              << "t0a";
    QTest::newRow("upper-case digit") << "t0A"
                                      << "t0a";
    QTest::newRow("upper-case letter") << "T23"
                                       << "t23";
    QTest::newRow("all upper-case") << "T1F"
                                    << "t1f";
    QTest::newRow("object bank") << "O06"
                                 << "o06";
    QTest::newRow("past the last texture") << "t24"
                                           << "";
    QTest::newRow("no selection") << "tFFFFFFFF"
                                  << "";
    QTest::newRow("bank code with no picture") << "o01"
                                               << "";
    QTest::newRow("one digit short") << "t0"
                                     << "";
    QTest::newRow("trailing space") << "t00 "
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
  }

  void lookupIgnoresAsciiCase() {
    QFETCH(QString, asked);
    QFETCH(QString, found);
    const EmbeddedPicture* picture = findPicture(asked.toStdString());
    QCOMPARE(picture ? QString(picture->name) : QString(), found);
  }
};

QTEST_APPLESS_MAIN(TestPictureSet)
#include "tst_pictureset.moc"
