// The editor's view held in plain variables, for running the editor without a
// window; shared by the tests, the benchmarks and the fuzzers. Message boxes
// are answered from a script and recorded, and so is what the previews were
// told to show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editor/EditorView.h"
#include "editor/WindowLayout.h"
#include "levelheader/LevelHeader.h"

class PlainEditorView : public mhe::EditorView {
 public:
  std::string fileName;  // what edtFileName was last told to show
  mhe::LevelSettings settings;
  // What each preview shows, by List; nullptr for nothing.
  std::array<const mhe::EmbeddedPicture*, mhe::kListCount> previews{};

  // The answer to a Yes/No question; a box with only OK answers Ok.
  mhe::Answer questionAnswer = mhe::Answer::No;
  std::vector<mhe::ShownMessage> messages;
  // One entry for each time a preview was told to show a picture, "t__ t23",
  // or both were cleared, "cleared".
  std::vector<std::string> previewEvents;

  void showFileName(const std::string& name) override { fileName = name; }

  bool isChecked(std::size_t tick) const override { return settings.ticks.at(tick); }
  void setChecked(std::size_t tick, bool checked) override { settings.ticks.at(tick) = checked; }

  int selection(mhe::List list) const override { return settings.selection(list); }
  void setSelection(mhe::List list, int entry) override { settings.selection(list) = entry; }

  void showPreview(mhe::List list, const mhe::EmbeddedPicture& picture, const std::string&) override {
    previews.at(static_cast<std::size_t>(list)) = &picture;
    previewEvents.push_back(std::string(mhe::control(mhe::previewOf(list)).name) + " " + picture.name);
  }
  void clearPreviews() override {
    previews = {};
    previewEvents.push_back("cleared");
  }

  mhe::Answer showMessage(const mhe::ShownMessage& message) override {
    messages.push_back(message);
    return message.buttons == mhe::Buttons::YesNo ? questionAnswer : mhe::Answer::Ok;
  }

  // The texts of the messages shown, in order.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const mhe::ShownMessage& message : messages) texts.push_back(message.text);
    return texts;
  }
};
