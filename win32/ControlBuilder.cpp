#include "win32/ControlBuilder.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WideText.h"
#include "win32/Dpi.h"
#include "win32/PreviewControl.h"

namespace mhe {
namespace {

struct WindowKind {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
};

WindowKind windowKindOf(const WindowControl& control) {
  switch (control.kind) {
    case ControlKind::GroupBox: return {WC_BUTTONW, BS_GROUPBOX, 0};
    case ControlKind::CheckBox: return {WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::List: return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case ControlKind::EditBox: return {WC_EDITW, ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Button: return {WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::Label:
      return {WC_STATICW,
              static_cast<DWORD>(SS_NOPREFIX | (control.sizing == Sizing::ToContentRightEdge ? SS_RIGHT : SS_LEFT)), 0};
    case ControlKind::Preview: return {kPreviewClass, 0, 0};
  }
  return {WC_STATICW, 0, 0};
}

// Arrow keys move the focus within a group: one starts at every control of
// the window itself and at the first control of each group box.
bool startsGroup(std::size_t index) {
  const std::optional<ControlId> parent = kWindowControls[index].parent;
  return !parent || parent->index + 1 == index;
}

// A device context with the window's font, in which every label's text is
// measured: one for all of them. A memory context of the screen measures as
// the window's own would; unlike that one, it takes no request to Wine's
// server to make.
class TextMeasure {
 public:
  explicit TextMeasure(HFONT font) : dc_(CreateCompatibleDC(nullptr)), previousFont_(SelectObject(dc_, font)) {
    GetTextMetricsW(dc_, &metrics_);
  }
  ~TextMeasure() {
    SelectObject(dc_, previousFont_);
    DeleteDC(dc_);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  // The size a label needs for its text on one line. Some renderers (Wine's)
  // draw a line a few pixels wider than they measure it, so the label keeps
  // room for one more average character: its last letter is never cut.
  SIZE lineSize(std::string_view text) const {
    const std::wstring wide = toWide(text);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    size.cx += metrics_.tmAveCharWidth;
    return size;
  }

 private:
  HDC dc_;
  HGDIOBJ previousFont_;
  TEXTMETRICW metrics_{};
};

int closedHeight(HWND list) {
  RECT closed;
  GetWindowRect(list, &closed);
  return closed.bottom - closed.top;
}

void setFieldHeight(HWND list, int height) {
  SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

// A pick-only list, closed, is as high as the layout says: the system sizes
// it from the font, so its selection field makes up the difference. Some
// systems (Wine) make the field a little higher than they are asked to: it
// is set once more, less what it overshot.
void fitClosedHeight(HWND list, int height) {
  const int fromFont = closedHeight(list);
  const auto field = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  setFieldHeight(list, field + height - fromFont);
  if (const int overshot = closedHeight(list) - height; overshot != 0)
    setFieldHeight(list, field + height - fromFont - overshot);
  SendMessageW(list, CB_SETMINVISIBLE, kListRowsShown, 0);
}

// Dropped down, a list is as high as its closed field plus the rows it
// shows.
int droppedHeight(HWND list, UINT dpi) {
  const auto rowHeight = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  return closedHeight(list) + kListRowsShown * rowHeight + 2 * scaledToDpi(1, dpi);
}

// A control's place at dpi: the layout's; a label one line, as wide as its
// text; a preview, once made (made is its window), of its own size, which
// may follow its picture.
Rect placeOf(const WindowControl& control, HWND made, UINT dpi, const TextMeasure& measure) {
  const Rect& design = control.inWindow;
  Rect place{scaledToDpi(design.left, dpi), scaledToDpi(design.top, dpi), scaledToDpi(design.width, dpi),
             scaledToDpi(design.height, dpi)};
  if (control.kind == ControlKind::Label) {
    const SIZE text = measure.lineSize(control.caption);
    place = fittedToText(place, control.sizing, text.cx, text.cy);
  }
  if (control.kind == ControlKind::Preview && made != nullptr) {
    const SIZE own = previewDesignSize(made);
    place.width = scaledToDpi(own.cx, dpi);
    place.height = scaledToDpi(own.cy, dpi);
  }
  return place;
}

// A list at its place (its closed height the layout's), as high as it is
// dropped down.
void fitList(HWND list, Rect place, UINT dpi) {
  fitClosedHeight(list, place.height);
  SetWindowPos(list, nullptr, place.left, place.top, place.width, droppedHeight(list, dpi),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

RedrawPause::RedrawPause(HWND control) : control_(control) { SendMessageW(control_, WM_SETREDRAW, FALSE, 0); }
RedrawPause::~RedrawPause() { SendMessageW(control_, WM_SETREDRAW, TRUE, 0); }

HFONT makeWindowFont(UINT dpi) {
  return CreateFontW(-MulDiv(kFontPoints, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, toWide(kFontName).c_str());
}

// Win32 controls sit beside their group box, not in it (a group box passes
// no notification on), so each is placed within the window. Each is made
// where it stays and with the window's font: nothing moves before the window
// shows.
bool Controls::build(HWND window, HINSTANCE instance, UINT dpi, HFONT font) {
  const TextMeasure measure(font);
  for (std::size_t i = 0; i < kWindowControls.size(); ++i) {
    const WindowControl& control = kWindowControls[i];
    const WindowKind kind = windowKindOf(control);
    const DWORD style = WS_CHILD | WS_VISIBLE | kind.style | (startsGroup(i) ? WS_GROUP : 0);
    const Rect place = placeOf(control, nullptr, dpi, measure);
    PreviewSetup preview{control.sizing == Sizing::ToContent, control.inWindow.width, control.inWindow.height};
    const int id = kFirstControlId + static_cast<int>(i);
    // A preview shows no text; its name stands in its place, for tools that find controls by text.
    const std::string_view text = control.kind == ControlKind::Preview ? control.name : control.caption;
    handles_[i] =
        CreateWindowExW(kind.extendedStyle, kind.className, toWide(text).c_str(), style, place.left, place.top,
                        place.width, place.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                        control.kind == ControlKind::Preview ? &preview : nullptr);
    if (handles_[i] == nullptr) return false;
    // a list redraws neither as its font is set nor as it is fitted
    std::optional<RedrawPause> paused;
    if (control.kind == ControlKind::List) paused.emplace(handles_[i]);
    SendMessageW(handles_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (control.kind == ControlKind::List) fitList(handles_[i], place, dpi);
  }
  return true;
}

std::optional<ControlId> Controls::idOf(HWND handle) const {
  const auto found = std::ranges::find(handles_, handle);
  if (handle == nullptr || found == handles_.end()) return std::nullopt;
  return ControlId{static_cast<std::size_t>(found - handles_.begin())};
}

void Controls::layOut(UINT dpi, HFONT font) const {
  const TextMeasure measure(font);
  for (std::size_t i = 0; i < kWindowControls.size(); ++i) {
    const HWND handle = handles_[i];
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const Rect place = placeOf(kWindowControls[i], handle, dpi, measure);
    if (kWindowControls[i].kind != ControlKind::List) {
      SetWindowPos(handle, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
      continue;
    }
    // a list's closed field measured at its new width and font
    SetWindowPos(handle, nullptr, 0, 0, place.width, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fitList(handle, place, dpi);
  }
}

}  // namespace mhe
