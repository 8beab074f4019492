#include "web/WebView.h"

#include <emscripten.h>

#include <array>
#include <string>
#include <vector>

#include "editor/Drop.h"
#include "editor/WindowLayout.h"

namespace mhe {
namespace {

// The page's elements, by id. A list answers as a select element whose
// first option stands for "nothing chosen" (a closed list shows it empty):
// entry e is option e + 1 (view.js).
// clang-format off
EM_JS(void, setValue, (const char* id, const char* text), {
  document.getElementById(UTF8ToString(id)).value = UTF8ToString(text);
});
EM_JS(int, checkedOf, (const char* id), {
  return document.getElementById(UTF8ToString(id)).checked ? 1 : 0;
});
EM_JS(void, setCheckedOf, (const char* id, int on), {
  document.getElementById(UTF8ToString(id)).checked = on !== 0;
});
EM_JS(int, selectedEntryOf, (const char* id), {
  return document.getElementById(UTF8ToString(id)).selectedIndex - 1;
});
EM_JS(void, selectEntryOf, (const char* id, int entry), {
  document.getElementById(UTF8ToString(id)).selectedIndex = entry + 1;
});
EM_JS(void, showPicture, (const char* id, const char* name, const unsigned char* jpeg, int size,
                          const char* description), {
  Module.page.showPicture(UTF8ToString(id), UTF8ToString(name), HEAPU8.subarray(jpeg, jpeg + size),
                          UTF8ToString(description));
});
EM_JS(void, clearPicture, (const char* id), {
  Module.page.clearPicture(UTF8ToString(id));
});
// The page's message box: icon is a class name, defaultAnswer the index in
// kPageAnswers of the button that has the focus; returns the index of the
// answer chosen.
EM_ASYNC_JS(int, askUser, (const char* caption, const char* text, const char* detail, const char* icon, int yesNo,
                           int defaultAnswer), {
  return await Module.page.showMessage(UTF8ToString(caption), UTF8ToString(text), UTF8ToString(detail),
                                       UTF8ToString(icon), yesNo !== 0, defaultAnswer);
});
// clang-format on

int answerIndex(Answer answer) {
  for (std::size_t i = 0; i < kPageAnswers.size(); ++i)
    if (kPageAnswers[i] == answer) return static_cast<int>(i);
  return 0;
}

// The element of a control: its id is the control's name.
std::string idOf(ControlId id) { return std::string(control(id).name); }

}  // namespace

void WebView::showFileName(const std::string& name) { setValue(idOf(kFileNameBox).c_str(), name.c_str()); }

bool WebView::isChecked(std::size_t tick) const { return checkedOf(idOf(tickBox(tick)).c_str()) != 0; }
void WebView::setChecked(std::size_t tick, bool checked) { setCheckedOf(idOf(tickBox(tick)).c_str(), checked); }

int WebView::selection(List list) const { return selectedEntryOf(idOf(listBox(list)).c_str()); }
void WebView::setSelection(List list, int entry) { selectEntryOf(idOf(listBox(list)).c_str(), entry); }

void WebView::showPreview(List list, const EmbeddedPicture& picture, const std::string& description) {
  showPicture(idOf(previewOf(list)).c_str(), picture.name, picture.jpeg.data(), static_cast<int>(picture.jpeg.size()),
              description.c_str());
}

void WebView::clearPreviews() {
  for (const List list : kLists) clearPicture(idOf(previewOf(list)).c_str());
}

Answer WebView::showMessage(const ShownMessage& message) {
  const int chosen = askUser(kApplicationTitle, message.text.c_str(), message.detail.c_str(), iconName(message.icon),
                             message.buttons == Buttons::YesNo, answerIndex(message.defaultAnswer));
  const auto index = static_cast<std::size_t>(chosen);
  return index < kPageAnswers.size() ? kPageAnswers[index] : Answer::Ok;
}

std::optional<List> listWithId(std::string_view id) {
  for (const List list : kLists)
    if (control(listBox(list)).name == id) return list;
  return std::nullopt;
}

void openDropped(Editor& editor, const char* items, int count) {
  std::vector<std::string> dropped;
  for (int i = 0; i < count; ++i) items += dropped.emplace_back(items).size() + 1;
  if (const std::optional<std::string> path = fileToOpenOnDrop(editor, dropped)) editor.openPickedFile(*path);
}

}  // namespace mhe
