#include "win32/PreviewControl.h"

#include <memory>

#include "win32/Dpi.h"
#include "win32/PictureCache.h"

namespace mhe {
namespace {

struct PreviewState {
  bool followsPicture;
  SIZE designSize;
  const EmbeddedPicture* picture = nullptr;
  const BitmapPixels* pixels = nullptr;
};

PreviewState* stateOf(HWND preview) {
  return reinterpret_cast<PreviewState*>(GetWindowLongPtrW(preview, GWLP_USERDATA));
}

// The picture at its size (scaled only on screens denser than 96 dpi) from
// the top-left corner, the rest of the area in the window's colour.
void paint(HWND preview, const PreviewState& state) {
  PAINTSTRUCT paintInfo;
  HDC dc = BeginPaint(preview, &paintInfo);
  const BitmapPixels* pixels = state.pixels;
  if (pixels != nullptr) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels->width;
    info.bmiHeader.biHeight = -pixels->height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const UINT dpi = GetDpiForWindow(preview);
    const int width = scaledToDpi(pixels->width, dpi);
    const int height = scaledToDpi(pixels->height, dpi);
    if (dpi != USER_DEFAULT_SCREEN_DPI) {
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
    }
    StretchDIBits(dc, 0, 0, width, height, 0, 0, pixels->width, pixels->height, pixels->bgrx.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
    ExcludeClipRect(dc, 0, 0, width, height);
  }
  RECT area;
  GetClientRect(preview, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(preview, &paintInfo);
}

LRESULT CALLBACK previewProc(HWND preview, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* setup = static_cast<const PreviewSetup*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      auto state = std::make_unique<PreviewState>(PreviewState{setup->followsPicture, {setup->width, setup->height}});
      SetWindowLongPtrW(preview, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
      break;
    }
    case WM_NCDESTROY:
      delete stateOf(preview);
      SetWindowLongPtrW(preview, GWLP_USERDATA, 0);
      break;
    case WM_ERASEBKGND: return 1;  // painting covers the whole area
    case WM_PAINT:
      if (const PreviewState* state = stateOf(preview)) {
        paint(preview, *state);
        return 0;
      }
      break;
    default: break;
  }
  return DefWindowProcW(preview, message, wParam, lParam);
}

}  // namespace

bool registerPreviewClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = previewProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kPreviewClass;
  return RegisterClassExW(&windowClass) != 0;
}

void showPreviewPicture(HWND preview, const EmbeddedPicture& picture, const BitmapPixels* pixels) {
  PreviewState* state = stateOf(preview);
  if (state == nullptr) return;
  state->picture = &picture;
  state->pixels = pixels;
  if (state->followsPicture && pixels != nullptr) {
    state->designSize = {pixels->width, pixels->height};
    const UINT dpi = GetDpiForWindow(preview);
    SetWindowPos(preview, nullptr, 0, 0, scaledToDpi(pixels->width, dpi), scaledToDpi(pixels->height, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(preview, nullptr, FALSE);
}

void clearPreview(HWND preview) {
  PreviewState* state = stateOf(preview);
  if (state == nullptr) return;
  state->picture = nullptr;
  state->pixels = nullptr;
  InvalidateRect(preview, nullptr, FALSE);
}

SIZE previewDesignSize(HWND preview) {
  const PreviewState* state = stateOf(preview);
  return state != nullptr ? state->designSize : SIZE{0, 0};
}

const EmbeddedPicture* shownPicture(HWND preview) {
  const PreviewState* state = stateOf(preview);
  return state != nullptr ? state->picture : nullptr;
}

}  // namespace mhe
