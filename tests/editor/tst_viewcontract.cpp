// The view contract (tests/support/ViewContract.h) for the plain view that the
// tests, the benchmarks and the fuzzer use.
#include <functional>
#include <optional>
#include <utility>

#include "tests/support/PlainEditorView.h"
#include "tests/support/ViewContract.h"

namespace {

// The plain view, whose message box lets the user act while it is up, as a
// window's nested event loop does.
class ModalPlainView : public PlainEditorView {
 public:
  std::function<void()> whileUp;

  mhe::Answer showMessage(const mhe::ShownMessage& message) override {
    if (whileUp) std::exchange(whileUp, {})();
    return PlainEditorView::showMessage(message);
  }
};

class PlainProbe {
 public:
  mhe::Editor& editor() { return editor_; }
  mhe::EditorView& view() { return view_; }

  std::string fileNameShown() { return view_.fileName; }
  bool checkedShown(std::size_t tick) { return view_.isChecked(tick); }
  int selectionShown(mhe::List list) { return view_.selection(list); }
  const mhe::EmbeddedPicture* previewShown(mhe::List list) { return view_.previews.at(static_cast<std::size_t>(list)); }
  std::optional<Size> previewSize(mhe::List) { return std::nullopt; }

  void clickTick(std::size_t tick) { view_.setChecked(tick, !view_.isChecked(tick)); }
  void pick(mhe::List list, int entry) {
    view_.setSelection(list, entry);
    editor_.selectionChanged(list);
  }
  // A front-end with no window of its own opens what the drop gives, and
  // leaves the current directory alone.
  static constexpr bool kDropEntersFolder = false;
  void drop(const std::vector<std::string>& paths) {
    if (const std::optional<std::string> path = mhe::fileToOpenOnDrop(editor_, paths)) editor_.openPickedFile(*path);
  }
  // The plain view answers every question alike.
  void answerNextBox(mhe::Answer answer) {
    if (answer != mhe::Answer::Ok) view_.questionAnswer = answer;
  }
  void whileNextBoxIsUp(std::function<void()> act) { view_.whileUp = std::move(act); }
  void press(mhe::Command command) { view_contract::runOnEditor(editor_, command); }
  bool windowShown() { return true; }
  std::vector<ShownBox> boxes() {
    std::vector<ShownBox> seen;
    for (const mhe::ShownMessage& message : view_.messages)
      seen.push_back({mhe::kApplicationTitle, message.text, message.detail, message.icon, message.defaultAnswer});
    return seen;
  }

 private:
  ModalPlainView view_;
  mhe::Editor editor_{view_};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Plain, ViewContract, PlainProbe);
INSTANTIATE_TYPED_TEST_SUITE_P(Plain, DropContract, PlainProbe);

}  // namespace
