#include "win32/ControlBuilder.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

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

// The size a label needs for its text on one line. Some renderers (Wine's)
// draw a line a few pixels wider than they measure it, so the label keeps
// room for one more average character: its last letter is never cut.
SIZE labelSize(HWND label, HFONT font) {
  const int length = GetWindowTextLengthW(label);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(label, text.data(), length + 1);
  SIZE size{0, 0};
  TEXTMETRICW metrics{};
  HDC dc = GetDC(label);
  const HGDIOBJ previousFont = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, text.c_str(), length, &size);
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previousFont);
  ReleaseDC(label, dc);
  size.cx += metrics.tmAveCharWidth;
  return size;
}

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
// is set once more, less what it overshot. Dropped down, the list is as high
// as its closed field plus the rows it shows.
int droppedListHeight(HWND list, int width, int height, UINT dpi) {
  SetWindowPos(list, nullptr, 0, 0, width, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int fromFont = closedHeight(list);
  const auto field = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  setFieldHeight(list, field + height - fromFont);
  if (const int overshot = closedHeight(list) - height; overshot != 0)
    setFieldHeight(list, field + height - fromFont - overshot);
  const auto rowHeight = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  SendMessageW(list, CB_SETMINVISIBLE, kListRowsShown, 0);
  return closedHeight(list) + kListRowsShown * rowHeight + 2 * scaledToDpi(1, dpi);
}

}  // namespace

HFONT makeWindowFont(UINT dpi) {
  return CreateFontW(-MulDiv(kFontPoints, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, toWide(kFontName).c_str());
}

// Win32 controls sit beside their group box, not in it (a group box passes
// no notification on), so each is placed within the window.
bool Controls::build(HWND window, HINSTANCE instance) {
  for (std::size_t i = 0; i < kWindowControls.size(); ++i) {
    const WindowControl& control = kWindowControls[i];
    const WindowKind kind = windowKindOf(control);
    const DWORD style = WS_CHILD | WS_VISIBLE | kind.style | (startsGroup(i) ? WS_GROUP : 0);
    const Rect& place = control.inWindow;
    PreviewSetup preview{control.sizing == Sizing::ToContent, place.width, place.height};
    const int id = kFirstControlId + static_cast<int>(i);
    // A preview shows no text; its name stands in its place, for tools that find controls by text.
    const std::string_view text = control.kind == ControlKind::Preview ? control.name : control.caption;
    handles_[i] =
        CreateWindowExW(kind.extendedStyle, kind.className, toWide(text).c_str(), style, place.left, place.top,
                        place.width, place.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                        control.kind == ControlKind::Preview ? &preview : nullptr);
    if (handles_[i] == nullptr) return false;
  }
  return true;
}

std::optional<ControlId> Controls::idOf(HWND handle) const {
  const auto found = std::ranges::find(handles_, handle);
  if (handle == nullptr || found == handles_.end()) return std::nullopt;
  return ControlId{static_cast<std::size_t>(found - handles_.begin())};
}

void Controls::layOut(UINT dpi, HFONT font) const {
  for (std::size_t i = 0; i < kWindowControls.size(); ++i) {
    const WindowControl& control = kWindowControls[i];
    const HWND handle = handles_[i];
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const Rect& design = control.inWindow;
    Rect place{scaledToDpi(design.left, dpi), scaledToDpi(design.top, dpi), scaledToDpi(design.width, dpi),
               scaledToDpi(design.height, dpi)};
    switch (control.kind) {
      case ControlKind::Label: {
        // one line, as wide as its text
        const SIZE text = labelSize(handle, font);
        place = fittedToText(place, control.sizing, text.cx, text.cy);
        break;
      }
      case ControlKind::List: place.height = droppedListHeight(handle, place.width, place.height, dpi); break;
      case ControlKind::Preview: {
        const SIZE own = previewDesignSize(handle);
        place.width = scaledToDpi(own.cx, dpi);
        place.height = scaledToDpi(own.cy, dpi);
        break;
      }
      default: break;
    }
    SetWindowPos(handle, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace mhe
