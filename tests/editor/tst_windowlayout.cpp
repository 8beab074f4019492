// The window's layout as the front-ends take it: every control once, in Tab
// order, placed within its parent and within the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "editor/OpenDialogSettings.h"
#include "editor/WindowLayout.h"

using namespace mhe;

namespace {

// A control's place within the window is its place within its parent, moved
// by the parent's; a few are written out as drawn.
TEST(WindowLayout, PlacesWithinTheWindow) {
  struct Row {
    const char* name;
    Rect inWindow;
  };
  const Row rows[] = {
      {"grpFile", {8, 8, 169, 97}},       {"btnClose", {96, 76, 73, 17}},
      {"chkFogOfWar", {16, 128, 97, 17}}, {"chkBallonHut", {16, 304, 145, 17}},
      {"chkBlast", {192, 32, 145, 17}},   {"chkMagicalShield", {192, 288, 145, 17}},
      {"o__", {370, 56, 132, 64}},        {"cbMapTexture", {368, 160, 137, 21}},
      {"txtORBEK", {424, 352, 86, 13}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto found = std::find_if(kWindowControls.begin(), kWindowControls.end(),
                                    [&](const WindowControl& control) { return control.name == row.name; });
    ASSERT_NE(found, kWindowControls.end());
    EXPECT_EQ(found->inWindow, row.inWindow);
  }
  for (const WindowControl& control : kWindowControls) {
    SCOPED_TRACE(std::string(control.name));
    Rect expected = control.inParent;
    if (control.parent) {
      const Rect& parent = mhe::control(*control.parent).inWindow;
      expected.left += parent.left;
      expected.top += parent.top;
    }
    EXPECT_EQ(control.inWindow, expected);
  }
}

// Every control once; every check box after its group box, standing for its
// own tick; a parent always before its children.
TEST(WindowLayout, EveryControlOnceAndEveryTickInItsGroup) {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kWindowControls.size(); ++i) {
    const WindowControl& control = kWindowControls[i];
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    if (control.parent) {
      EXPECT_LT(control.parent->index, i);
      EXPECT_EQ(mhe::control(*control.parent).kind, ControlKind::GroupBox);
    }
    EXPECT_EQ(control.kind == ControlKind::CheckBox, control.tick.has_value());
  }
  for (std::size_t tick = 0; tick < kTickCount; ++tick) {
    const WindowControl& box = mhe::control(tickBox(tick));
    EXPECT_EQ(box.name, kTicks[tick].control);
    EXPECT_EQ(box.caption, kTicks[tick].caption);
  }
  EXPECT_EQ(mhe::control(tickBox(0)).parent, controlNamed("grpSpels"));
  EXPECT_EQ(mhe::control(tickBox(kTickCount - 1)).parent, controlNamed("grpMisc"));
}

// Screen readers get a group's caption without its padding, the untitled
// switches' group a name of its own, the list and the edit box their
// group's name, and each preview a name of its own; a control with a
// caption is named by it.
TEST(WindowLayout, AccessibleNames) {
  const std::pair<const char*, std::string_view> names[] = {
      {"grpFile", "File"},
      {"edtFileName", "File"},
      {"grpMisc", "Switches"},
      {"grpSpels", "Spels"},
      {"grpObjBank", "Object Bank"},
      {"cbObjectBank", "Object Bank"},
      {"cbMapTexture", "Map Texture"},
      {"o__", "Object bank preview"},
      {"t__", "Map texture preview"},
      {"btnOpen", ""},
      {"chkFogOfWar", ""},
      {"txtWarn", ""},
  };
  for (const auto& [name, accessibleName] : names) {
    const auto found = std::find_if(kWindowControls.begin(), kWindowControls.end(),
                                    [wanted = std::string_view(name)](const WindowControl& c) { return c.name == wanted; });
    ASSERT_NE(found, kWindowControls.end()) << name;
    EXPECT_EQ(found->accessibleName, accessibleName) << name;
  }
  EXPECT_EQ(mhe::control(controlNamed("grpMisc")).caption, "");
}

TEST(WindowLayout, LabelsFitTheirText) {
  const Rect designed{424, 352, 86, 13};
  EXPECT_EQ(fittedToText(designed, Sizing::ToContent, 60, 11), (Rect{424, 352, 60, 13}));
  EXPECT_EQ(fittedToText(designed, Sizing::ToContent, 100, 15), (Rect{424, 352, 100, 15}));
  EXPECT_EQ(fittedToText(designed, Sizing::ToContentRightEdge, 60, 11), (Rect{450, 352, 60, 13}));
  EXPECT_EQ(fittedToText(designed, Sizing::ToContentRightEdge, 100, 15), (Rect{410, 352, 100, 15}));
}

// Qt reads the names a file type shows from the parentheses of its name;
// Windows takes the pattern apart. Both must show the same files.
TEST(OpenDialogSettings, TheTypesNameEndsWithItsPattern) {
  EXPECT_TRUE(
      std::string_view(kOpenDialog.fileTypeName).ends_with(std::string("(") + kOpenDialog.fileTypePattern + ")"));
  EXPECT_EQ(std::string(kOpenDialog.fileTypePattern), std::string("*.") + kOpenDialog.defaultExtension);
}

}  // namespace
