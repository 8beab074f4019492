// The editor window's controls as data: what each is, where it stands within
// its parent, how large it is and what it says. Places and sizes are pixels at
// 96 dpi; the whole window scales on denser screens.
#pragma once

#include <array>
#include <span>

#include "levelheader/LevelHeader.h"

namespace mhe {

inline constexpr int kClientWidth = 522;
inline constexpr int kClientHeight = 371;

// The font the layout is drawn for: "MS Sans Serif" at 8 points, that is 11
// pixels at 96 dpi.
inline constexpr const char* kFontName = "MS Sans Serif";
inline constexpr int kFontPixelSize = 11;

// A pick-only list drops down showing this many rows.
inline constexpr int kListRowsShown = 8;

// The application title: the window's caption and the caption of every
// message box.
inline constexpr const char* kApplicationTitle = "Morvane HDR Editor";

enum class ControlKind { GroupBox, CheckBox, List, EditBox, Button, Label, Preview };

enum class Sizing {
  Fixed,
  ToContent,           // a label fits its text, a preview its picture
  ToContentRightEdge,  // a label fits its text and keeps its right edge
};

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
    {"grpMisc", ControlKind::GroupBox, nullptr, 8, 112, 169, 57, ""},
    {"grpBuildings", ControlKind::GroupBox, nullptr, 8, 176, 169, 153, " Buildings "},
    {"grpSpels", ControlKind::GroupBox, nullptr, 184, 8, 169, 321, " Spels "},  // sic
    {"grpObjBank", ControlKind::GroupBox, nullptr, 360, 8, 153, 129, " Object Bank "},
    {"cbObjectBank", ControlKind::List, "grpObjBank", 8, 16, 137, 21, ""},
    {"o__", ControlKind::Preview, "grpObjBank", 10, 48, 132, 64, ""},
    {"grpMapTexture", ControlKind::GroupBox, nullptr, 360, 144, 153, 185, " Map Texture "},
    {"cbMapTexture", ControlKind::List, "grpMapTexture", 8, 16, 137, 21, ""},
    {"t__", ControlKind::Preview, "grpMapTexture", 9, 48, 135, 120, "", Sizing::ToContent},
    // The labels' texts are the program's own, misspellings included.
    {"txtWarn", ControlKind::Label, nullptr, 8, 336, 329, 13,
     "Warning: you may backup the forlder \"levels\" before do any changes.", Sizing::ToContent},
    {"txtAbout", ControlKind::Label, nullptr, 8, 352, 289, 13,
     "do you want more about Morvane? http://www.example.org/morvane", Sizing::ToContent},
    {"txtORBEK", ControlKind::Label, nullptr, 424, 352, 86, 13, "editor@example.org", Sizing::ToContentRightEdge},
}};

// A column of check boxes in a group box, one per entry of kTicks, made right
// after the group box itself.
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

}  // namespace mhe
