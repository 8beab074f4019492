#include "platform/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace mhe {

namespace {

// libjpeg reports an error by calling error_exit, which by default ends the
// process. Ours jumps back into decodeInto instead.
struct ErrorManager {
  jpeg_error_mgr base;  // first, so that libjpeg's pointer to it is a pointer to us
  std::jmp_buf failed;
};

[[noreturn]] void jumpBack(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(errors->failed, 1);
}

// Nothing is printed. Trace messages are dropped; a warning means damaged
// data (a truncated file, a bad Huffman code), and the decode fails there
// rather than showing a picture padded with grey.
void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0) jumpBack(cinfo);
}

// One decompressor; destroying it frees everything libjpeg allocated for it,
// on the failure paths as well.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};

  Decompressor() {
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = onMessage;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

// Starts reading jpeg: the decompressor is made and the header read. Called
// only after setjmp, since libjpeg may report an error here.
void readHeader(Decompressor& d, std::span<const unsigned char> jpeg) {
  jpeg_create_decompress(&d.cinfo);
  jpeg_mem_src(&d.cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d.cinfo, TRUE);
}

bool readSizeInto(Decompressor& d, std::span<const unsigned char> jpeg, PictureSize& size) {
  if (setjmp(d.errors.failed) != 0) return false;
  readHeader(d, jpeg);
  size = {static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height)};
  return true;
}

// Decodes jpeg into picture; false when libjpeg reports an error or a
// warning. Everything changed after setjmp lives in the caller's frame, so a
// long jump leaves no local of this function to be trusted afterwards.
bool decodeInto(Decompressor& d, std::span<const unsigned char> jpeg, DecodedPicture& picture) {
  if (setjmp(d.errors.failed) != 0) return false;

  readHeader(d, jpeg);
  d.cinfo.out_color_space = JCS_RGB;
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom = 1;
  d.cinfo.do_fancy_upsampling = TRUE;
  d.cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&d.cinfo);
  if (d.cinfo.output_components != 3) return false;  // the rows below hold 3 bytes a pixel

  picture.width = static_cast<int>(d.cinfo.output_width);
  picture.height = static_cast<int>(d.cinfo.output_height);
  // The rows grow as they are decoded, so a header that claims a huge
  // picture costs memory only for the data that is really there.
  const auto stride = static_cast<std::size_t>(d.cinfo.output_width) * 3;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    picture.rgb.resize(picture.rgb.size() + stride);
    JSAMPROW row = picture.rgb.data() + picture.rgb.size() - stride;
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

}  // namespace

std::optional<DecodedPicture> decodeJpeg(std::span<const unsigned char> jpeg) {
  Decompressor decompressor;
  DecodedPicture picture;
  if (!decodeInto(decompressor, jpeg, picture)) return std::nullopt;
  return picture;
}

std::optional<PictureSize> readJpegSize(std::span<const unsigned char> jpeg) {
  Decompressor decompressor;
  PictureSize size;
  if (!readSizeInto(decompressor, jpeg, size)) return std::nullopt;
  return size;
}

}  // namespace mhe
