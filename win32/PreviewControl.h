// The two preview areas, t__ and o__: a window class that draws one picture
// at its own size from the top-left corner (no stretching, no centring,
// opaque), or nothing.
#pragma once

#include <windows.h>

namespace mhe {

struct BitmapPixels;
struct EmbeddedPicture;

inline constexpr const wchar_t* kPreviewClass = L"MorvaneHdrEdtPreview";

// What a preview is made with, passed as the creation parameter of its
// window. Sizes are pixels at 96 dpi.
struct PreviewSetup {
  bool followsPicture;  // takes the size of each picture it is given
  int width;
  int height;
};

bool registerPreviewClass(HINSTANCE instance);

// Shows picture, decoded as pixels (nullptr when it cannot be decoded: the
// preview then shows nothing); a preview that follows its picture first
// takes the picture's size, keeping its top-left corner.
void showPreviewPicture(HWND preview, const EmbeddedPicture& picture, const BitmapPixels* pixels);

// Shows nothing; the preview keeps its size.
void clearPreview(HWND preview);

// The preview's size at 96 dpi.
SIZE previewDesignSize(HWND preview);

// The picture the preview shows; nullptr for none.
const EmbeddedPicture* shownPicture(HWND preview);

}  // namespace mhe
