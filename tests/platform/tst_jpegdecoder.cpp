// Our libjpeg decoder against TurboJPEG's decode of the same bytes, and its
// behaviour on data that is not a whole JPEG file.
#include <QtTest>

#include <turbojpeg.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/JpegDecoder.h"
#include "resources/Pictures.h"

using namespace mhe;

namespace {

// TurboJPEG with the same choices as ours: RGB, fancy upsampling and the
// accurate integer inverse DCT.
std::optional<DecodedPicture> referenceDecode(std::span<const unsigned char> jpeg) {
  tjhandle handle = tjInitDecompress();
  if (!handle) return std::nullopt;
  DecodedPicture picture;
  int subsampling = 0;
  int colourspace = 0;
  bool ok = tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &picture.width,
                                &picture.height, &subsampling, &colourspace) == 0;
  if (ok) {
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    ok = tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), picture.rgb.data(), picture.width,
                       0, picture.height, TJPF_RGB, TJFLAG_ACCURATEDCT) == 0;
  }
  tjDestroy(handle);
  if (!ok) return std::nullopt;
  return picture;
}

QByteArray pictureBytes(const char* name) {
  const EmbeddedPicture* picture = findPicture(name);
  if (!picture) return {};
  return QByteArray(reinterpret_cast<const char*>(picture->jpeg.data()), static_cast<qsizetype>(picture->jpeg.size()));
}

std::span<const unsigned char> asBytes(const QByteArray& data) {
  return {reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size())};
}

// Where the frame header (SOF0) of a JPEG file begins.
qsizetype frameHeaderAt(const QByteArray& jpeg) { return jpeg.indexOf(QByteArray("\xFF\xC0", 2)); }

QByteArray noise(qsizetype size) {
  QByteArray data(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : data) {
    state = state * 1664525U + 1013904223U;
    c = static_cast<char>(state >> 24);
  }
  return data;
}

}  // namespace

class TestJpegDecoder : public QObject {
  Q_OBJECT

 private slots:
  void matchesReferenceDecode_data() {
    QTest::addColumn<QByteArray>("jpeg");
    for (const EmbeddedPicture& picture : embeddedPictures()) {
      QTest::newRow(picture.name) << pictureBytes(picture.name);
    }
  }

  void matchesReferenceDecode() {
    QFETCH(QByteArray, jpeg);
    std::optional<DecodedPicture> ours = decodeJpeg(asBytes(jpeg));
    std::optional<DecodedPicture> reference = referenceDecode(asBytes(jpeg));
    QVERIFY(reference);
    QVERIFY(ours);
    QCOMPARE(ours->width, reference->width);
    QCOMPARE(ours->height, reference->height);
    QCOMPARE(ours->rgb.size(), reference->rgb.size());
    const std::optional<PictureSize> size = readJpegSize(asBytes(jpeg));
    QVERIFY(size);
    QCOMPARE(size->width, reference->width);
    QCOMPARE(size->height, reference->height);
    for (std::size_t i = 0; i < ours->rgb.size(); ++i) {
      if (ours->rgb[i] != reference->rgb[i]) {
        std::size_t pixel = i / 3;
        QFAIL(qPrintable(QString("pixel (%1, %2) differs")
                             .arg(pixel % static_cast<std::size_t>(ours->width))
                             .arg(pixel / static_cast<std::size_t>(ours->width))));
      }
    }
  }

  void refusesDamagedData_data() {
    QTest::addColumn<QByteArray>("data");
    const QByteArray whole = pictureBytes("t00");
    QVERIFY(frameHeaderAt(whole) > 0);
    QByteArray zeroWidth = whole;
    zeroWidth[frameHeaderAt(whole) + 7] = '\0';  // the width's two bytes follow length, precision and height
    zeroWidth[frameHeaderAt(whole) + 8] = '\0';

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("\xFF", 1);
    QTest::newRow("start of image only") << QByteArray("\xFF\xD8", 2);
    QTest::newRow("text") << QByteArray("this is not a picture\n");
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    QTest::newRow("noise") << noise(4096);
    QTest::newRow("start of image, then noise") << QByteArray("\xFF\xD8", 2) + noise(4096);
    QTest::newRow("cut inside the headers") << whole.left(frameHeaderAt(whole) + 6);
    QTest::newRow("cut in the middle of the scan") << whole.left(whole.size() / 2);
    QTest::newRow("scan cut short, then end of image") << whole.left(whole.size() / 2) + QByteArray("\xFF\xD9", 2);
    QTest::newRow("end of image missing") << whole.left(whole.size() - 2);
    QTest::newRow("zero width") << zeroWidth;
  }

  void refusesDamagedData() {
    QFETCH(QByteArray, data);
    QVERIFY(!decodeJpeg(asBytes(data)));
    readJpegSize(asBytes(data));  // may or may not find a size, but returns
  }
};

QTEST_APPLESS_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"
