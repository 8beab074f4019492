// The editor's state held in plain variables, for running the file commands
// without a window; shared by the tests, the benchmarks and the fuzzers.
// Message boxes are answered from a script and recorded, and so are the
// lists' change events.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorState.h"
#include "platform/HeaderFile.h"
#include "levelheader/LevelHeader.h"
#include "editor/Messages.h"

class PlainEditorState : public mhe::EditorState {
 public:
  struct ShownMessage {
    std::string text;
    std::string detail;
    unsigned style;
  };

  // A file open as the file commands leave it after loading it: full path,
  // bare name, and the file's identity and size as they are now (none when
  // it cannot be opened for loading).
  PlainEditorState() = default;
  PlainEditorState(std::string path, std::string name) : file(std::move(path)), shownName(std::move(name)) {
    mhe::FileError ignored = mhe::FileError::None;
    if (const auto opened = mhe::HeaderFile::openForLoad(file, ignored)) loaded = {opened->identity(), opened->size()};
  }

  std::string file;
  mhe::LoadedFile loaded;
  std::string shownName;
  mhe::LevelSettings view;

  // The answer to a Yes/No question; a box with only OK answers IDOK.
  int questionAnswer = mhe::IDNO;
  std::vector<ShownMessage> messages;
  // One entry per change event fired: the handler's name and the list's
  // selection at the moment it ran, e.g. "cbMapTextureChange 35".
  std::vector<std::string> events;

  std::string currentFile() const override { return file; }
  void setCurrentFile(const std::string& path) override { file = path; }
  mhe::LoadedFile loadedFile() const override { return loaded; }
  void setLoadedFile(const mhe::LoadedFile& loadedFile) override { loaded = loadedFile; }
  std::string shownFileName() const override { return shownName; }
  void setShownFileName(const std::string& name) override { shownName = name; }

  bool ticked(std::size_t tick) const override { return view.ticks.at(tick); }
  void setTicked(std::size_t tick, bool on) override { view.ticks.at(tick) = on; }

  int mapTextureSelection() const override { return view.mapTexture; }
  void setMapTextureSelection(int entry) override { view.mapTexture = entry; }
  int objectBankSelection() const override { return view.objectBank; }
  void setObjectBankSelection(int entry) override { view.objectBank = entry; }

  void fireMapTextureChange() override { events.push_back("cbMapTextureChange " + std::to_string(view.mapTexture)); }
  void fireObjectBankChange() override { events.push_back("cbObjectBankChange " + std::to_string(view.objectBank)); }

  void clearPreviews() override { events.push_back("clearPreviews"); }

  int showMessage(const std::string& text, const std::string& detail, unsigned style) override {
    messages.push_back({text, detail, style});
    return (style & mhe::MB_YESNO) != 0 ? questionAnswer : mhe::IDOK;
  }

  // The texts of the messages shown, in order.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& message : messages) texts.push_back(message.text);
    return texts;
  }
};
