// The Windows decoder: the Windows Imaging Component's JPEG codec, which
// ships with Windows, so the program carries no JPEG library of its own.
#include <wincodec.h>
#include <windows.h>

#include <climits>
#include <memory>

#include "platform/JpegDecoder.h"
#include "platform/Com.h"

namespace mhe {
namespace {

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, Releaser>;

// The first frame of a JPEG held in memory; nothing when the data is not a
// JPEG WIC can read. The stream reads the caller's bytes in place, so they
// must outlive the frame.
struct JpegFrame {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
};

std::optional<JpegFrame> openFrame(std::span<const unsigned char> jpeg) {
  if (jpeg.empty() || jpeg.size() > MAXDWORD) return std::nullopt;
  JpegFrame opened;
  IWICImagingFactory* factory = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)))) {
    return std::nullopt;
  }
  opened.factory.reset(factory);

  IWICStream* stream = nullptr;
  if (FAILED(factory->CreateStream(&stream))) return std::nullopt;
  opened.stream.reset(stream);
  // WIC only reads from the memory; the cast is its signature's.
  if (FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size())))) {
    return std::nullopt;
  }

  // The JPEG codec itself, so that a picture in another format is refused.
  IWICBitmapDecoder* decoder = nullptr;
  if (FAILED(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, &decoder))) return std::nullopt;
  opened.decoder.reset(decoder);
  if (FAILED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand))) return std::nullopt;

  IWICBitmapFrameDecode* frame = nullptr;
  if (FAILED(decoder->GetFrame(0, &frame))) return std::nullopt;
  opened.frame.reset(frame);
  return opened;
}

}  // namespace

std::optional<PictureSize> readJpegSize(std::span<const unsigned char> jpeg) {
  useCom();
  const std::optional<JpegFrame> opened = openFrame(jpeg);
  UINT width = 0;
  UINT height = 0;
  if (!opened || FAILED(opened->frame->GetSize(&width, &height)) || width > INT_MAX || height > INT_MAX) {
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<DecodedPicture> decodeJpeg(std::span<const unsigned char> jpeg) {
  useCom();
  const std::optional<JpegFrame> opened = openFrame(jpeg);
  if (!opened) return std::nullopt;

  // 24-bit RGB in that byte order, rows top to bottom.
  IWICFormatConverter* converter = nullptr;
  if (FAILED(opened->factory->CreateFormatConverter(&converter))) return std::nullopt;
  const ComPtr<IWICFormatConverter> rgb(converter);
  if (FAILED(rgb->Initialize(opened->frame.get(), GUID_WICPixelFormat24bppRGB, WICBitmapDitherTypeNone, nullptr, 0.0,
                             WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }

  UINT width = 0;
  UINT height = 0;
  if (FAILED(rgb->GetSize(&width, &height)) || width == 0 || height == 0) return std::nullopt;
  // The whole picture's bytes must fit the call's UINT sizes.
  const std::uint64_t stride = std::uint64_t{width} * 3;
  if (stride * height > UINT_MAX || width > INT_MAX || height > INT_MAX) return std::nullopt;

  DecodedPicture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgb.resize(static_cast<std::size_t>(stride * height));
  if (FAILED(rgb->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(picture.rgb.size()),
                             picture.rgb.data()))) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace mhe
