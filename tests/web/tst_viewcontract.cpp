// The view contract (tests/support/ViewContract.h) for the web page's view,
// under Node: web/WebView.cpp runs as it does in the page, over a stand-in
// for the page (page-stand-in.js) whose elements are those of the generated
// page. What the page shows is read from those elements, and the user's
// clicks, picks and drops are made on them as the browser makes them.
#include <emscripten.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ViewContract.h"
#include "web/WebView.h"

namespace {

// clang-format off
EM_JS(void, resetPage, (), { Module.page.reset(); });
EM_JS(int, elementText, (const char* id, const char* property, char* text, int size), {
  return stringToUTF8(String(document.getElementById(UTF8ToString(id))[UTF8ToString(property)]), text, size);
});
EM_JS(int, elementNumber, (const char* id, const char* property), {
  return Number(document.getElementById(UTF8ToString(id))[UTF8ToString(property)]);
});
EM_JS(void, setElementNumber, (const char* id, const char* property, int value), {
  const element = document.getElementById(UTF8ToString(id));
  const name = UTF8ToString(property);
  element[name] = typeof element[name] === 'boolean' ? value !== 0 : value;
});
EM_JS(int, pictureShown, (const char* id, char* name, int size), {
  return stringToUTF8(Module.page.pictures.get(UTF8ToString(id)) || "", name, size);
});
EM_JS(void, queueAnswer, (int answer), { Module.page.answers.push(answer); });
EM_JS(void, actWhileNextBoxIsUp, (), { Module.page.whileUp = true; });
EM_JS(int, boxCount, (), { return Module.page.boxes.length; });
EM_JS(int, boxText, (int box, const char* field, char* text, int size), {
  return stringToUTF8(String(Module.page.boxes[box][UTF8ToString(field)]), text, size);
});
// clang-format on

std::string idOf(mhe::ControlId id) { return std::string(mhe::control(id).name); }

// What the user does while the next box is up; the stand-in runs it.
std::function<void()> whileUp;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void mhe_test_while_box_up() { std::exchange(whileUp, {})(); }

namespace {

template <typename Read>
std::string textOf(Read read) {
  std::array<char, 4096> text{};
  read(text.data(), static_cast<int>(text.size()));
  return text.data();
}

mhe::Icon iconOfClass(const std::string& name) {
  for (const mhe::Icon icon : {mhe::Icon::Error, mhe::Icon::Warning})
    if (name == mhe::iconName(icon)) return icon;
  return mhe::Icon::Information;
}

class WebProbe {
 public:
  WebProbe() { resetPage(); }

  mhe::Editor& editor() { return editor_; }
  mhe::EditorView& view() { return view_; }

  std::string fileNameShown() {
    const std::string id = idOf(mhe::kFileNameBox);
    return textOf([&](char* text, int size) { elementText(id.c_str(), "value", text, size); });
  }
  bool checkedShown(std::size_t tick) { return elementNumber(idOf(mhe::tickBox(tick)).c_str(), "checked") != 0; }
  // Option 0 is the page's "nothing chosen".
  int selectionShown(mhe::List list) { return elementNumber(idOf(mhe::listBox(list)).c_str(), "selectedIndex") - 1; }
  const mhe::EmbeddedPicture* previewShown(mhe::List list) {
    const std::string id = idOf(mhe::previewOf(list));
    const std::string name = textOf([&](char* text, int size) { pictureShown(id.c_str(), text, size); });
    return name.empty() ? nullptr : mhe::findPicture(name);
  }
  // The browser sizes the pictures.
  std::optional<Size> previewSize(mhe::List) { return std::nullopt; }

  void clickTick(std::size_t tick) {
    const std::string id = idOf(mhe::tickBox(tick));
    setElementNumber(id.c_str(), "checked", elementNumber(id.c_str(), "checked") == 0);
  }
  // The browser selects the option, then the page calls the core with the
  // list's id (view.js, binding.js, main.cpp).
  void pick(mhe::List list, int entry) {
    const std::string id = idOf(mhe::listBox(list));
    setElementNumber(id.c_str(), "selectedIndex", entry + 1);
    if (const std::optional<mhe::List> picked = mhe::listWithId(id)) editor_.selectionChanged(*picked);
  }

  // The page gives the core the paths of the picks it made of the dropped
  // items, "" for an item that is no file (picking.js, main.cpp); here the
  // paths name the tests' files, which the page's stand-in holds. A page
  // has no current directory.
  static constexpr bool kDropEntersFolder = false;
  void drop(const std::vector<std::string>& paths) {
    std::string items;
    for (const std::string& path : paths) items += path + '\0';
    mhe::openDropped(editor_, items.c_str(), static_cast<int>(paths.size()));
  }

  void answerNextBox(mhe::Answer answer) {
    for (std::size_t i = 0; i < mhe::kPageAnswers.size(); ++i)
      if (mhe::kPageAnswers[i] == answer) queueAnswer(static_cast<int>(i));
  }
  void whileNextBoxIsUp(std::function<void()> act) {
    whileUp = std::move(act);
    actWhileNextBoxIsUp();
  }
  // The page's buttons run the core's commands (main.cpp); it has no Quit.
  void press(mhe::Command command) { view_contract::runOnEditor(editor_, command); }
  bool windowShown() { return true; }
  std::vector<ShownBox> boxes() {
    std::vector<ShownBox> seen;
    for (int box = 0; box < boxCount(); ++box) {
      const auto field = [box](const char* name) {
        return textOf([&](char* text, int size) { boxText(box, name, text, size); });
      };
      seen.push_back({field("caption"), field("text"), field("detail"), iconOfClass(field("icon")),
                      mhe::kPageAnswers.at(static_cast<std::size_t>(std::stoi(field("defaultAnswer"))))});
    }
    return seen;
  }

 private:
  mhe::WebView view_;
  mhe::Editor editor_{view_};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Web, ViewContract, WebProbe);
INSTANTIATE_TYPED_TEST_SUITE_P(Web, DropContract, WebProbe);

}  // namespace
