// Writes the web page's window from the editor's layout, at build time: one
// form element per control of kWindowControls, in its order (the Tab order),
// each nested in its parent, its id the control's name, its label its
// caption, its accessible name and text colour the layout's; and the style
// rules that put each control at its place within its parent. The style
// sheet goes into the page itself, allowed by its digest in the page's
// Content-Security-Policy, so the page paints every control as soon as it
// arrives, before any script has run and with no second request; so does
// the start script, which sets the core's code compiling at once.
//
//   page-generator OUTPUT_FOLDER STYLE_SHEET START_SCRIPT TEMPLATE.in...
//
// writes each template into OUTPUT_FOLDER under its name without ".in", with
// these marks filled in: @TITLE@ the application title, @WINDOW_NAME@ the
// window's name, @WINDOW@ the controls, @OPEN_FILTER@ the file input's
// filter, @STYLE@ the style sheet followed by the places, @START@ the start
// script, and @STYLE_DIGEST@ and @START_DIGEST@ those texts' SHA-256 digests
// as the policy names them ('sha256-...').
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "editor/Lists.h"
#include "editor/OpenDialogSettings.h"
#include "editor/Shortcuts.h"
#include "editor/WindowLayout.h"

namespace mhe {
namespace {

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + escaped(value) + "\"";
}

// What the page does when a button is pressed (binding.js): "open" picks a
// file first, any other is the editor's command of that name (main.cpp).
std::string_view pageCommand(Command command) {
  switch (command) {
    case Command::Open: return "open";
    case Command::Save: return "mhe_save";
    case Command::Reset: return "mhe_reset";
    case Command::Close: return "mhe_close";
    case Command::Quit: break;  // a page is closed by its browser
  }
  return {};
}

std::string_view commandOf(ControlId id) {
  for (const ButtonCommand& button : kButtonCommands)
    if (button.button == id) return pageCommand(button.command);
  return {};
}

std::optional<List> listShownBy(ControlId id) {
  for (const List list : kLists)
    if (listBox(list) == id) return list;
  return std::nullopt;
}

// The id of the list box that a list drops down.
std::string entriesId(const WindowControl& c) { return std::string(c.name) + "-entries"; }

// A pick-only list of the page's own (view.js keys it as the window's): a
// combo box that shows the chosen entry, closed, and the list box of its
// entries that it drops down; nothing is chosen at first.
std::string listTags(const WindowControl& c, const std::string& common, std::optional<List> list) {
  std::string tag = "<div" + common + " class=\"list\" role=\"combobox\" tabindex=\"0\" aria-haspopup=\"listbox\"" +
                    " aria-expanded=\"false\"" + attribute("aria-controls", entriesId(c)) +
                    "><span class=\"shown\"></span></div>";
  tag += "<div" + attribute("id", entriesId(c)) + " class=\"entries\" role=\"listbox\"" +
         attribute("data-rows", std::to_string(kListRowsShown)) +
         (c.accessibleName.empty() ? "" : attribute("aria-label", c.accessibleName)) + " hidden>";
  for (int entry = 0; list && entry < entryCount(*list); ++entry) {
    tag += "<div role=\"option\"" + attribute("id", std::string(c.name) + "-" + std::to_string(entry)) +
           " aria-selected=\"false\">" + escaped(entryLabel(*list, entry)) + "</div>";
  }
  return tag + "</div>";
}

// The element that opens a control; a group box's children follow, then
// closeTag().
std::string openTag(ControlId id) {
  const WindowControl& c = control(id);
  std::string common = attribute("id", c.name);
  if (!c.accessibleName.empty()) common += attribute("aria-label", c.accessibleName);
  switch (c.kind) {
    case ControlKind::GroupBox: {
      std::string tag = "<fieldset" + common + " class=\"group\">";
      if (!c.caption.empty()) tag += "<legend>" + escaped(c.caption) + "</legend>";
      return tag;
    }
    case ControlKind::CheckBox:
      return "<label class=\"check\"" + attribute("for", c.name) + "><input type=\"checkbox\"" + common + ">" +
             escaped(c.caption) + "</label>";
    case ControlKind::List: return listTags(c, common, listShownBy(id));
    case ControlKind::EditBox:
      return "<input type=\"text\"" + common + attribute("value", c.caption) + " readonly" +
             (id == kFileNameBox ? " autofocus" : "") + ">";
    case ControlKind::Button:
      return "<button type=\"button\"" + common + attribute("data-command", commandOf(id)) + ">" + escaped(c.caption) +
             "</button>";
    case ControlKind::Label: return "<span" + common + " class=\"label\">" + escaped(c.caption) + "</span>";
    case ControlKind::Preview:
      return "<img" + common + " class=\"preview\"" + (c.sizing == Sizing::ToContent ? " data-fits" : "") + ">";
  }
  return {};
}

std::string closeTag(ControlId id) { return control(id).kind == ControlKind::GroupBox ? "</fieldset>" : ""; }

std::string px(int value) { return std::to_string(value) + "px"; }

// A row of a dropped list, in the window's font.
constexpr int kListRowHeight = 13;

// Where a list drops down its entries: beneath it, as wide, kListRowsShown
// rows high and the rest by scrolling.
std::string droppedRule(const WindowControl& c) {
  const Rect& place = c.inParent;
  return "#" + entriesId(c) + "{left:" + px(place.left) + ";top:" + px(place.top + place.height) +
         ";width:" + px(place.width) + ";max-height:" + px(kListRowsShown * kListRowHeight + 2) + "}\n";
}

// The control's place within its parent. A label that fits its text is as
// wide as the text and at least as high as drawn; one that keeps its right
// edge stands in its drawn box with its text against that edge.
std::string placeRule(const WindowControl& c) {
  const Rect& place = c.inParent;
  const std::string selector =
      c.kind == ControlKind::CheckBox ? "label[for=\"" + std::string(c.name) + "\"]" : "#" + std::string(c.name);
  std::string rule = selector + "{left:" + px(place.left) + ";top:" + px(place.top);
  const bool fitsText = c.kind == ControlKind::Label && c.sizing != Sizing::Fixed;
  if (!fitsText || c.sizing == Sizing::ToContentRightEdge) rule += ";width:" + px(place.width);
  rule += (fitsText ? ";min-height:" : ";height:") + px(place.height);
  if (fitsText && c.sizing == Sizing::ToContentRightEdge) rule += ";display:flex;justify-content:flex-end";
  if (c.textColour) {
    rule += ";color:rgb(" + std::to_string(c.textColour->red) + "," + std::to_string(c.textColour->green) + "," +
            std::to_string(c.textColour->blue) + ")";
  }
  return rule + "}\n" + (c.kind == ControlKind::List ? droppedRule(c) : "");
}

// The layout's font is a Windows bitmap font that browsers do not draw; the
// page names its stand-in first, as the Qt window does, and Arial, which has
// the same metrics, where that is missing.
std::string windowRule() {
  return "#" + std::string(kWindowName) + "{width:" + px(kClientWidth) + ";height:" + px(kClientHeight) +
         ";font-family:\"Liberation Sans\",Arial,sans-serif;font-size:" + px(kFontPixelSize) + "}\n";
}

// The controls whose parent is parent (nothing: the window), each followed
// by its own.
std::string controlsWithin(std::optional<ControlId> parent) {
  std::string html;
  for (std::size_t i = 0; i < kWindowControls.size(); ++i) {
    if (kWindowControls[i].parent != parent) continue;
    const ControlId id{i};
    html += openTag(id) + controlsWithin(id) + closeTag(id) + "\n";
  }
  return html;
}

// The generator runs under Node, whose crypto module gives the digest.
// clang-format off
EM_JS(void, sha256Base64, (const char* bytes, int size, char* digest, int digestSize), {
  const hash = require('crypto').createHash('sha256').update(HEAPU8.subarray(bytes, bytes + size));
  stringToUTF8(hash.digest('base64'), digest, digestSize);
});
// clang-format on

std::string policyDigest(const std::string& text) {
  char digest[64] = {};
  sha256Base64(text.data(), static_cast<int>(text.size()), digest, sizeof digest);
  return "'sha256-" + std::string(digest) + "'";
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void replaceAll(std::string& text, std::string_view mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file.flush());
}

}  // namespace
}  // namespace mhe

int main(int argc, char** argv) {
  using namespace mhe;
  if (argc < 5) {
    std::fprintf(stderr, "usage: page-generator OUTPUT_FOLDER STYLE_SHEET START_SCRIPT TEMPLATE.in...\n");
    return 2;
  }
  std::string style = readFile(argv[2]);
  const std::string start = readFile(argv[3]);
  if (style.empty() || start.empty()) {
    std::fprintf(stderr, "page-generator: cannot read the style sheet %s or the start script %s\n", argv[2], argv[3]);
    return 1;
  }
  style += windowRule();
  for (const WindowControl& c : kWindowControls) style += placeRule(c);
  const std::string filter = attribute("accept", std::string(".") + kOpenDialog.defaultExtension) +
                             attribute("data-description", kOpenDialog.fileTypeName);

  for (int i = 4; i < argc; ++i) {
    const std::string path = argv[i];
    std::string text = readFile(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (text.empty() || !name.ends_with(".in")) {
      std::fprintf(stderr, "page-generator: cannot read the template %s\n", argv[i]);
      return 1;
    }
    replaceAll(text, "@TITLE@", escaped(kApplicationTitle));
    replaceAll(text, "@WINDOW_NAME@", escaped(kWindowName));
    replaceAll(text, "@WINDOW@", controlsWithin(std::nullopt));
    replaceAll(text, "@OPEN_FILTER@", filter);
    replaceAll(text, "@STYLE_DIGEST@", policyDigest(style));
    replaceAll(text, "@STYLE@", style);
    replaceAll(text, "@START_DIGEST@", policyDigest(start));
    replaceAll(text, "@START@", start);
    const std::string output = std::string(argv[1]) + "/" + name.substr(0, name.size() - 3);
    if (!writeFile(output, text)) {
      std::fprintf(stderr, "page-generator: cannot write %s\n", output.c_str());
      return 1;
    }
  }
  return 0;
}
