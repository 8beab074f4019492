// Writes the web page's window from the editor's layout, at build time: one
// form element per control, its id the control's name and its label the
// control's caption, nested in its group box in Tab order; and the style
// rules that give each control its place and size. The style sheet goes
// into the page itself, allowed by its digest in the page's
// Content-Security-Policy, so the page paints every control as soon as it
// arrives, before any script has run and with no second request.
//
//   page-generator OUTPUT_FOLDER STYLE_SHEET TEMPLATE.in...
//
// writes each template into OUTPUT_FOLDER under its name without ".in", with
// these marks filled in: @TITLE@ the application title, @WINDOW@ the
// controls, @OPEN_FILTER@ the file input's filter, @STYLE@ the style sheet
// followed by the places, @STYLE_DIGEST@ that text's SHA-256 digest as the
// policy names it ('sha256-...').
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "editor/WindowLayout.h"
#include "levelheader/LevelHeader.h"

namespace mhe {
namespace {

// What the layout table does not say yet, said here once for the page: the
// warning's colour, the open dialog's filter, and the names read out for the
// controls that show no caption of their own.
constexpr const char* kRedLabel = "txtWarn";
constexpr const char* kOpenFilterDescription = "Morvane Header (*.hdr)";
constexpr const char* kOpenFilterExtension = ".hdr";
constexpr const char* kAccessibleNames[][2] = {
    {"edtFileName", "File name"},   {"cbObjectBank", "Object Bank"}, {"cbMapTexture", "Map Texture"},
    {"o__", "Object bank preview"}, {"t__", "Map texture preview"},
};

// A control as the page shows it: the layout's row, or a check box of a tick
// column.
struct Control {
  std::string name;
  ControlKind kind;
  std::string parent;  // empty: the window
  int left;
  int top;
  int width;
  int height;
  std::string caption;
  Sizing sizing;
};

// The controls in Tab order, each tick column right after its group box.
std::vector<Control> expandedLayout() {
  std::vector<Control> controls;
  for (const ControlPlace& place : kControls) {
    controls.push_back({place.name, place.kind, place.parent ? place.parent : "", place.left, place.top, place.width,
                        place.height, place.caption, place.sizing});
    for (const TickColumn& column : kTickColumns) {
      if (std::string_view(column.group) != place.name) continue;
      int top = column.top;
      for (const TickBit& tick : column.ticks) {
        controls.push_back({tick.control, ControlKind::CheckBox, column.group, column.left, top, column.width,
                            column.height, tick.caption, Sizing::Fixed});
        top += column.step;
      }
    }
  }
  return controls;
}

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

std::string accessibleName(const std::string& name) {
  for (const auto& [control, label] : kAccessibleNames)
    if (name == control) return label;
  return {};
}

std::string listOptions(const std::string& name) {
  // A hidden first entry stands for "nothing chosen", which a closed list
  // shows as empty; the user cannot pick it.
  std::string options = "<option hidden disabled selected></option>";
  if (name == "cbObjectBank")
    for (const ObjectBankEntry& bank : kObjectBanks) options += "<option>" + escaped(bank.label) + "</option>";
  if (name == "cbMapTexture")
    for (int entry = 0; entry < kMapTextureCount; ++entry)
      options += "<option>" + escaped(mapTextureLabel(entry)) + "</option>";
  return options;
}

// The element that opens a control; a group box's children follow, then
// closeTag().
std::string openTag(const Control& c) {
  const std::string id = "id=\"" + c.name + "\"";
  const std::string label = "aria-label=\"" + escaped(accessibleName(c.name)) + "\"";
  switch (c.kind) {
    case ControlKind::GroupBox: {
      std::string tag = "<fieldset " + id + " class=\"group\">";
      if (!c.caption.empty()) tag += "<legend>" + escaped(c.caption) + "</legend>";
      return tag;
    }
    case ControlKind::CheckBox:
      return "<label class=\"check\" for=\"" + c.name + "\"><input type=\"checkbox\" " + id + ">" + escaped(c.caption) +
             "</label>";
    case ControlKind::List: return "<select " + id + " " + label + ">" + listOptions(c.name) + "</select>";
    case ControlKind::EditBox: return "<input type=\"text\" " + id + " " + label + " readonly>";
    case ControlKind::Button: return "<button type=\"button\" " + id + ">" + escaped(c.caption) + "</button>";
    case ControlKind::Label: return "<span " + id + " class=\"label\">" + escaped(c.caption) + "</span>";
    case ControlKind::Preview:
      return "<img " + id + " class=\"preview\" alt=\"\" " + label +
             (c.sizing == Sizing::ToContent ? " data-fits" : "") + ">";
  }
  return {};
}

std::string closeTag(const Control& c) { return c.kind == ControlKind::GroupBox ? "</fieldset>" : ""; }

std::string selector(const Control& c) {
  return c.kind == ControlKind::CheckBox ? "label[for=\"" + c.name + "\"]" : "#" + c.name;
}

// A label fits its text; one that keeps its right edge is placed by it.
std::string placeRule(const Control& c) {
  const auto px = [](int value) { return std::to_string(value) + "px"; };
  std::string rule = selector(c) + "{top:" + px(c.top);
  if (c.sizing == Sizing::ToContentRightEdge) {
    rule += ";right:" + px(kClientWidth - c.left - c.width);
  } else {
    rule += ";left:" + px(c.left);
  }
  if (c.kind == ControlKind::Label) {
    rule += ";min-height:" + px(c.height);
    if (c.name == kRedLabel) rule += ";color:#ff0000";
  } else {
    rule += ";width:" + px(c.width) + ";height:" + px(c.height);
  }
  return rule + "}\n";
}

// The layout's font is a Windows bitmap font that browsers do not draw; the
// page names its stand-in first, as the Qt window does, and Arial, which has
// the same metrics, where that is missing.
std::string windowRule() {
  return "#MorvaneHdrEdt{width:" + std::to_string(kClientWidth) + "px;height:" + std::to_string(kClientHeight) +
         "px;font-family:\"Liberation Sans\",Arial,sans-serif;font-size:" + std::to_string(kFontPixelSize) + "px}\n";
}

std::string windowHtml(const std::vector<Control>& controls) {
  std::string html;
  const auto emit = [&](const auto& self, const std::string& parent) -> void {
    for (const Control& c : controls) {
      if (c.parent != parent) continue;
      html += openTag(c);
      if (c.kind == ControlKind::GroupBox) self(self, c.name);
      html += closeTag(c) + "\n";
    }
  };
  emit(emit, "");
  return html;
}

// The generator runs under Node, whose crypto module gives the digest.
// clang-format off
EM_JS(void, sha256Base64, (const char* bytes, int size, char* digest, int digestSize), {
  const hash = require('crypto').createHash('sha256').update(HEAPU8.subarray(bytes, bytes + size));
  stringToUTF8(hash.digest('base64'), digest, digestSize);
});
// clang-format on

std::string styleDigest(const std::string& style) {
  char digest[64] = {};
  sha256Base64(style.data(), static_cast<int>(style.size()), digest, sizeof digest);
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
  if (argc < 4) {
    std::fprintf(stderr, "usage: page-generator OUTPUT_FOLDER STYLE_SHEET TEMPLATE.in...\n");
    return 2;
  }
  const std::vector<Control> controls = expandedLayout();
  std::string style = readFile(argv[2]);
  if (style.empty()) {
    std::fprintf(stderr, "page-generator: cannot read the style sheet %s\n", argv[2]);
    return 1;
  }
  style += windowRule();
  for (const Control& c : controls) style += placeRule(c);
  const std::string filter = "accept=\"" + std::string(kOpenFilterExtension) + "\" data-description=\"" +
                             escaped(kOpenFilterDescription) + "\"";

  for (int i = 3; i < argc; ++i) {
    const std::string path = argv[i];
    std::string text = readFile(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (text.empty() || !name.ends_with(".in")) {
      std::fprintf(stderr, "page-generator: cannot read the template %s\n", argv[i]);
      return 1;
    }
    replaceAll(text, "@TITLE@", escaped(kApplicationTitle));
    replaceAll(text, "@WINDOW@", windowHtml(controls));
    replaceAll(text, "@OPEN_FILTER@", filter);
    replaceAll(text, "@STYLE_DIGEST@", styleDigest(style));
    replaceAll(text, "@STYLE@", style);
    const std::string output = std::string(argv[1]) + "/" + name.substr(0, name.size() - 3);
    if (!writeFile(output, text)) {
      std::fprintf(stderr, "page-generator: cannot write %s\n", output.c_str());
      return 1;
    }
  }
  return 0;
}
