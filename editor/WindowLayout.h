// The editor window's controls as data: what each is, where it stands, how
// large it is and what it says. Places and sizes are pixels at 96 dpi; the
// whole window scales on denser screens.
//
// The design is written as it was drawn, each control within its parent and
// the check boxes as columns (kControls, kTickColumns); kWindowControls is
// the same expanded once, the form every front-end makes its controls from:
// each control in Tab order, with its place within its parent and within the
// window. A front-end only maps a control's kind to a widget of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "editor/Lists.h"
#include "levelheader/LevelHeader.h"

namespace mhe {

inline constexpr int kClientWidth = 522;
inline constexpr int kClientHeight = 371;

// The application title: the window's caption and the caption of every
// message box.
inline constexpr const char* kApplicationTitle = "Morvane HDR Editor";
// The window's own name, beside its controls' names.
inline constexpr const char* kWindowName = "MorvaneHdrEdt";

// The font the layout is drawn for: "MS Sans Serif" at 8 points, that is 11
// pixels at 96 dpi.
inline constexpr const char* kFontName = "MS Sans Serif";
inline constexpr int kFontPoints = 8;
inline constexpr int kFontPixelSize = 11;

// A pick-only list drops down showing this many rows.
inline constexpr int kListRowsShown = 8;

// A group box holds the controls listed after it with it as their parent;
// an edit box shows text that only the program sets.
enum class ControlKind { GroupBox, CheckBox, List, EditBox, Button, Label, Preview };

enum class Sizing {
  Fixed,
  ToContent,           // a label fits its text, a preview its picture
  ToContentRightEdge,  // a label fits its text and keeps its right edge
};

struct Colour {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;

  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Rect {
  int left;
  int top;
  int width;
  int height;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// One control as it was drawn.
struct ControlPlace {
  const char* name;
  ControlKind kind;
  const char* parent;  // nullptr: the window itself
  int left;
  int top;
  int width;
  int height;
  const char* caption;
  Sizing sizing = Sizing::Fixed;
  std::optional<Colour> textColour = {};  // nothing: the system's
  // What a screen reader calls the control, where its caption does not say
  // it (nullptr: as expanded() names it).
  const char* accessibleName = nullptr;
};

// The controls in the order they are made, which is also the Tab order.
// Check boxes are listed apart, in kTickColumns.
inline constexpr std::array<ControlPlace, 18> kControls{{
    {"grpFile", ControlKind::GroupBox, nullptr, 8, 8, 169, 97, " File "},
    {"edtFileName", ControlKind::EditBox, "grpFile", 8, 16, 153, 21, ""},
    {"btnOpen", ControlKind::Button, "grpFile", 8, 48, 73, 17, "Open"},
    {"btnSave", ControlKind::Button, "grpFile", 88, 48, 73, 17, "Save"},
    {"btnReset", ControlKind::Button, "grpFile", 8, 68, 73, 17, "Reset"},
    {"btnClose", ControlKind::Button, "grpFile", 88, 68, 73, 17, "Close"},
    // The switches' group shows no caption; screen readers still name it.
    {"grpMisc", ControlKind::GroupBox, nullptr, 8, 112, 169, 57, "", Sizing::Fixed, {}, "Switches"},
    {"grpBuildings", ControlKind::GroupBox, nullptr, 8, 176, 169, 153, " Buildings "},
    {"grpSpels", ControlKind::GroupBox, nullptr, 184, 8, 169, 321, " Spels "},  // sic
    {"grpObjBank", ControlKind::GroupBox, nullptr, 360, 8, 153, 129, " Object Bank "},
    {"cbObjectBank", ControlKind::List, "grpObjBank", 8, 16, 137, 21, ""},
    {"o__", ControlKind::Preview, "grpObjBank", 10, 48, 132, 64, "", Sizing::Fixed, {}, "Object bank preview"},
    {"grpMapTexture", ControlKind::GroupBox, nullptr, 360, 144, 153, 185, " Map Texture "},
    {"cbMapTexture", ControlKind::List, "grpMapTexture", 8, 16, 137, 21, ""},
    {"t__", ControlKind::Preview, "grpMapTexture", 9, 48, 135, 120, "", Sizing::ToContent, {}, "Map texture preview"},
    // The labels' texts are the program's own, misspellings included.
    {"txtWarn", ControlKind::Label, nullptr, 8, 336, 329, 13,
     "Warning: you may backup the forlder \"levels\" before do any changes.", Sizing::ToContent, Colour{255, 0, 0}},
    {"txtAbout", ControlKind::Label, nullptr, 8, 352, 289, 13,
     "do you want more about Morvane? http://www.example.org/morvane", Sizing::ToContent},
    {"txtORBEK", ControlKind::Label, nullptr, 424, 352, 86, 13, "editor@example.org", Sizing::ToContentRightEdge},
}};

// A column of check boxes in a group box, one per tick of a group, made
// right after the group box itself.
struct TickColumn {
  const char* group;
  std::span<const TickBit> ticks;
  int left;
  int top;
  int step;
  int width;
  int height;
};

inline constexpr std::array<TickColumn, 3> kTickColumns{{
    {"grpMisc", kSwitchGroup.ticks, 8, 16, 16, 97, 17},
    {"grpBuildings", kBuildingGroup.ticks, 8, 16, 16, 145, 17},
    {"grpSpels", kSpellGroup.ticks, 8, 24, 16, 145, 17},
}};

// A control's position in kWindowControls, which is its place in Tab order.
struct ControlId {
  std::size_t index;

  friend bool operator==(ControlId, ControlId) = default;
};

// One control as a front-end makes it.
struct WindowControl {
  std::string_view name;
  ControlKind kind;
  std::optional<ControlId> parent;  // nothing: the window itself
  Rect inParent;                    // within the parent's client area
  Rect inWindow;                    // within the window's client area
  std::string_view caption;
  Sizing sizing;
  std::optional<Colour> textColour;  // nothing: the system's
  // What a screen reader calls it where that is not its caption: a group
  // box's caption without its padding blanks, and the list or the edit box
  // in a group box (which have no caption) by their group's name; empty: the
  // caption names it.
  std::string_view accessibleName;
  std::optional<std::size_t> tick;  // a check box: its entry of kTicks
};

inline constexpr std::size_t kControlCount = kControls.size() + kTickCount;

namespace layout {

constexpr std::string_view trimmed(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

constexpr std::array<WindowControl, kControlCount> expanded() {
  std::array<WindowControl, kControlCount> controls{};
  std::size_t count = 0;
  const auto add = [&](const ControlPlace& place, std::optional<std::size_t> tick) {
    std::optional<ControlId> parent;
    Rect inWindow{place.left, place.top, place.width, place.height};
    if (place.parent != nullptr) {
      std::size_t i = 0;
      while (i < count && controls[i].name != place.parent) ++i;
      if (i == count) throw std::logic_error("a parent is listed after its child");
      parent = ControlId{i};
      inWindow.left += controls[i].inWindow.left;
      inWindow.top += controls[i].inWindow.top;
    }
    std::string_view accessibleName = place.accessibleName != nullptr ? place.accessibleName : "";
    if (accessibleName.empty() && place.kind == ControlKind::GroupBox) accessibleName = trimmed(place.caption);
    if (accessibleName.empty() && parent && (place.kind == ControlKind::List || place.kind == ControlKind::EditBox))
      accessibleName = controls[parent->index].accessibleName;
    controls[count++] = {
        place.name,     place.kind,    parent,       {place.left, place.top, place.width, place.height},
        inWindow,       place.caption, place.sizing, place.textColour,
        accessibleName, tick};
  };
  for (const ControlPlace& place : kControls) {
    add(place, std::nullopt);
    for (const TickColumn& column : kTickColumns) {
      if (std::string_view(column.group) != place.name) continue;
      int top = column.top;
      for (const TickBit& tick : column.ticks) {
        add({tick.control, ControlKind::CheckBox, column.group, column.left, top, column.width, column.height,
             tick.caption},
            static_cast<std::size_t>(&tick - kTicks.data()));
        top += column.step;
      }
    }
  }
  if (count != kControlCount) throw std::logic_error("a tick column names no group box");
  return controls;
}

}  // namespace layout

// Every control of the window, in the order they are made, which is the Tab
// order: each of kControls, a group box's check boxes right after it.
inline constexpr std::array<WindowControl, kControlCount> kWindowControls = layout::expanded();

namespace layout {

constexpr ControlId controlOfName(std::string_view name) {
  for (std::size_t i = 0; i < kWindowControls.size(); ++i)
    if (kWindowControls[i].name == name) return ControlId{i};
  throw std::logic_error("no control of that name");
}

}  // namespace layout

// The control of that name; a name the layout does not have does not compile.
consteval ControlId controlNamed(std::string_view name) { return layout::controlOfName(name); }

inline constexpr ControlId kFileNameBox = controlNamed("edtFileName");
inline constexpr ControlId kOpenButton = controlNamed("btnOpen");
inline constexpr ControlId kSaveButton = controlNamed("btnSave");
inline constexpr ControlId kResetButton = controlNamed("btnReset");
inline constexpr ControlId kCloseButton = controlNamed("btnClose");

constexpr const WindowControl& control(ControlId id) { return kWindowControls[id.index]; }

// The check box of kTicks[tick].
constexpr ControlId tickBox(std::size_t tick) {
  for (std::size_t i = 0; i < kWindowControls.size(); ++i)
    if (kWindowControls[i].tick == tick) return ControlId{i};
  throw std::out_of_range("no such tick");
}

// A list, and the preview beside it that shows its entry's picture.
constexpr ControlId listBox(List list) { return layout::controlOfName(descriptor(list).listBox); }
constexpr ControlId previewOf(List list) { return layout::controlOfName(descriptor(list).preview); }

// The layout has each list's controls, the list and its preview.
static_assert([] {
  for (const List list : kLists)
    if (control(listBox(list)).kind != ControlKind::List || control(previewOf(list)).kind != ControlKind::Preview)
      return false;
  return true;
}());

// Where a control that fits its text stands, given where it was designed to
// stand and its text's size: as wide as the text, at least as high as
// designed; one sized ToContentRightEdge keeps its right edge.
constexpr Rect fittedToText(Rect designed, Sizing sizing, int textWidth, int textHeight) {
  Rect place{designed.left, designed.top, textWidth, designed.height > textHeight ? designed.height : textHeight};
  if (sizing == Sizing::ToContentRightEdge) place.left += designed.width - textWidth;
  return place;
}

}  // namespace mhe
