#include "win32/ControlBuilder.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/Text.h"
#include "platform/WideText.h"
#include "win32/Dpi.h"
#include "win32/PreviewControl.h"

namespace mhe {
namespace {

constexpr int kFontPoints = 8;

struct WindowKind {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
};

WindowKind windowKindOf(const ControlPlace& place) {
  switch (place.kind) {
    case ControlKind::GroupBox: return {WC_BUTTONW, BS_GROUPBOX, 0};
    case ControlKind::CheckBox: return {WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::List: return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case ControlKind::EditBox: return {WC_EDITW, ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Button: return {WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::Label:
      return {WC_STATICW,
              static_cast<DWORD>(SS_NOPREFIX | (place.sizing == Sizing::ToContentRightEdge ? SS_RIGHT : SS_LEFT)), 0};
    case ControlKind::Preview: return {kPreviewClass, 0, 0};
  }
  return {WC_STATICW, 0, 0};
}

// The controls in the order they are made: each of kControls, a group box's
// check boxes right after it. Places are moved from the parent's client area
// into the window's, since Win32 controls sit beside their group box, not in
// it: a group box passes no notification on.
std::vector<ControlPlace> placesInWindow() {
  std::vector<ControlPlace> places;
  const auto parentOf = [&places](const char* name) {
    return std::ranges::find_if(places, [name](const ControlPlace& p) { return std::string_view(p.name) == name; });
  };
  for (ControlPlace place : kControls) {
    if (place.parent != nullptr) {
      const auto parent = parentOf(place.parent);
      place.left += parent->left;
      place.top += parent->top;
    }
    places.push_back(place);
    for (const TickColumn& column : kTickColumns) {
      if (std::string_view(column.group) != place.name) continue;
      int top = place.top + column.top;
      for (const TickBit& tick : column.ticks) {
        places.push_back({tick.control, ControlKind::CheckBox, column.group, place.left + column.left, top,
                          column.width, column.height, tick.caption});
        top += column.step;
      }
    }
  }
  return places;
}

// Arrow keys move the focus within a group: one starts at every control of
// the window itself and at the first control of each group box.
bool startsGroup(const ControlPlace& place, const ControlPlace* previous) {
  return place.parent == nullptr || previous == nullptr || std::string_view(previous->name) == place.parent;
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

// A pick-only list is as high as its closed field plus the rows it shows
// when dropped down.
int droppedListHeight(HWND list, int width, UINT dpi) {
  SetWindowPos(list, nullptr, 0, 0, width, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT closed;
  GetWindowRect(list, &closed);
  const auto rowHeight = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  SendMessageW(list, CB_SETMINVISIBLE, kListRowsShown, 0);
  return (closed.bottom - closed.top) + kListRowsShown * rowHeight + 2 * scaledToDpi(1, dpi);
}

}  // namespace

HFONT makeWindowFont(UINT dpi) {
  return CreateFontW(-MulDiv(kFontPoints, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, toWide(kFontName).c_str());
}

bool Controls::build(HWND window, HINSTANCE instance) {
  const std::vector<ControlPlace> places = placesInWindow();
  const ControlPlace* previous = nullptr;
  for (const ControlPlace& place : places) {
    const WindowKind kind = windowKindOf(place);
    const DWORD style = WS_CHILD | WS_VISIBLE | kind.style | (startsGroup(place, previous) ? WS_GROUP : 0);
    PreviewSetup preview{place.sizing == Sizing::ToContent, place.width, place.height};
    const int id = kFirstControlId + static_cast<int>(controls_.size());
    // A preview shows no text; its name stands in its place, for tools that find controls by text.
    const char* text = place.kind == ControlKind::Preview ? place.name : place.caption;
    HWND handle =
        CreateWindowExW(kind.extendedStyle, kind.className, toWide(text).c_str(), style, place.left, place.top,
                        place.width, place.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                        place.kind == ControlKind::Preview ? &preview : nullptr);
    if (handle == nullptr) return false;
    controls_.push_back({place, handle});
    previous = &place;
  }
  return true;
}

HWND Controls::find(std::string_view name) const {
  const auto found = std::ranges::find_if(
      controls_, [name](const Control& control) { return equalsIgnoringAsciiCase(control.place.name, name); });
  return found == controls_.end() ? nullptr : found->handle;
}

void Controls::layOut(UINT dpi, HFONT font) const {
  for (const Control& control : controls_) {
    const ControlPlace& place = control.place;
    SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int left = scaledToDpi(place.left, dpi);
    const int top = scaledToDpi(place.top, dpi);
    int width = scaledToDpi(place.width, dpi);
    int height = scaledToDpi(place.height, dpi);
    switch (place.kind) {
      case ControlKind::Label: {
        // one line, as wide as its text; a right-aligned label keeps its right edge
        const SIZE text = labelSize(control.handle, font);
        if (place.sizing == Sizing::ToContentRightEdge) left += width - text.cx;
        width = text.cx;
        height = std::max(height, static_cast<int>(text.cy));
        break;
      }
      case ControlKind::List: height = droppedListHeight(control.handle, width, dpi); break;
      case ControlKind::Preview: {
        const SIZE design = previewDesignSize(control.handle);
        width = scaledToDpi(design.cx, dpi);
        height = scaledToDpi(design.cy, dpi);
        break;
      }
      default: break;
    }
    SetWindowPos(control.handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace mhe
