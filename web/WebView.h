// The editor's view over the web page: the page's form elements, made from
// the layout by PageGenerator.cpp (each element's id is its control's name),
// and the page's previews and message box (view.js). It holds nothing of its
// own; the editor core decides, this shows.
//
// A message box waits for the user's answer (Asyncify): the page runs one
// command at a time.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "editor/Editor.h"
#include "editor/EditorView.h"

namespace mhe {

class WebView : public EditorView {
 public:
  void showFileName(const std::string& name) override;
  bool isChecked(std::size_t tick) const override;
  void setChecked(std::size_t tick, bool checked) override;
  int selection(List list) const override;
  void setSelection(List list, int entry) override;
  void showPreview(List list, const EmbeddedPicture& picture, const std::string& description) override;
  void clearPreviews() override;
  Answer showMessage(const ShownMessage& message) override;
};

// The answers of the page's message box: each of its buttons carries its
// answer's index here as its value.
inline constexpr std::array<Answer, 3> kPageAnswers{Answer::Ok, Answer::Yes, Answer::No};

// The list whose element has that id; nothing for another id.
std::optional<List> listWithId(std::string_view id);

// A drop on the page: items holds count paths, each ended by a NUL, that the
// page gave the dropped items ("" for one that is no file). The editor opens
// the file the drop opens as Open does; a page has no current directory.
void openDropped(Editor& editor, const char* items, int count);

}  // namespace mhe
