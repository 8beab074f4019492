// What every front-end's view must do for the editor core, as one set of
// cases run against each view: the plain one, the Qt window and the Win32
// window (under Wine). A front-end that forgets a rule fails here.
//
// Each view comes with a probe that reads what its controls show and acts as
// a user does:
//   Editor& editor();                        the editor over the view
//   EditorView& view();                      the view itself
//   std::string fileNameShown();             what edtFileName shows
//   bool checkedShown(std::size_t tick);     whether a check box shows ticked
//   int selectionShown(List list);           the entry a list shows, -1 none
//   const EmbeddedPicture* previewShown(List list);  nullptr: nothing
//   std::optional<Size> previewSize(List list);      nothing: the view has none
//   void clickTick(std::size_t tick);        the user clicks a check box
//   void pick(List list, int entry);         the user picks an entry
//   void drop(std::vector<std::string> paths);  the user drops these on the
//                                            window; "" an item that is no
//                                            local file (a view with no such
//                                            items leaves it out)
//   static constexpr bool kDropEntersFolder;  whether a drop makes the
//                                            dropped file's folder the current
//                                            directory, as a desktop window
//                                            does (a page has none)
//   void answerNextBox(Answer answer);       how the next box is answered
//   void whileNextBoxIsUp(std::function<void()> act);  the next box, once up,
//                                            lets act run, as its event loop
//                                            delivers what the user does to
//                                            the window behind it; then it
//                                            takes its answer
//   void press(Command command);             a shortcut that reached the
//                                            window: its command runs as the
//                                            key runs it
//   bool windowShown();                      whether the window is still up
//   std::vector<ShownBox> boxes();            the boxes shown so far
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/Drop.h"
#include "editor/Editor.h"
#include "editor/Shortcuts.h"
#include "editor/WindowLayout.h"
#include "resources/Pictures.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

struct Size {
  int width;
  int height;

  friend bool operator==(const Size&, const Size&) = default;
};

// A message box as the user saw it.
struct ShownBox {
  std::string caption;
  std::string text;
  std::string detail;  // what shows beneath the text
  mhe::Icon icon;
  mhe::Answer defaultAnswer;

  friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

inline void PrintTo(const ShownBox& box, std::ostream* out) {
  *out << "{\"" << box.caption << "\", \"" << box.text << "\", \"" << box.detail << "\", icon "
       << static_cast<int>(box.icon) << ", default " << static_cast<int>(box.defaultAnswer) << "}";
}

template <typename Probe>
class ViewContract : public testing::Test {
 protected:
  TempFolder folder_;
  Probe probe_;

  // A header file in the folder; its path, as the editor takes it.
  std::string header(const char* name, std::size_t size, const mhe::LevelHeader& fields) {
    writeBytes(folder_ / name, withFields(randomBytes(size, 5), fields));
    return utf8(folder_ / name);
  }
  mhe::Editor& editor() { return probe_.editor(); }
};

TYPED_TEST_SUITE_P(ViewContract);

// The process's current directory as it was, back at the end of a test.
class CurrentDirectoryKept {
 public:
  CurrentDirectoryKept() : kept_(std::filesystem::current_path()) {}
  ~CurrentDirectoryKept() { std::filesystem::current_path(kept_); }
  CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
  CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

 private:
  std::filesystem::path kept_;
};

namespace view_contract {

// Blast, Hut, God Mode, map texture "A", object bank "3" (code 4).
inline constexpr mhe::LevelHeader kFields{0x04, 0x02, 10, 4, 0x0002};
inline constexpr std::size_t kBlast = 0;
inline constexpr std::size_t kVolcano = 14;
inline constexpr std::size_t kHut = 17;
inline constexpr std::size_t kGodMode = 26;
const std::string kTitle = "Morvane HDR Editor";

// A command as a front-end with no window of its own runs it: Open opens
// what its dialog picks, picked.hdr in the current folder; there is no
// window to quit.
inline void runOnEditor(mhe::Editor& editor, mhe::Command command) {
  if (editor.run(command) == mhe::Editor::FrontEndCommand::PickFileToOpen) editor.openPickedFile("picked.hdr");
}

// The messages a command brings up: the size question (answered Yes), an
// error, and "Saved!".
enum class MessageKind { SizeQuestion, Error, Saved };
inline constexpr MessageKind kMessageKinds[] = {MessageKind::SizeQuestion, MessageKind::Error, MessageKind::Saved};
inline const char* nameOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::SizeQuestion: return "the size question";
    case MessageKind::Error: return "an error";
    case MessageKind::Saved: return "Saved!";
  }
  return "";
}

// What the window shows after a message, and what the files hold; paths
// are relative to the test's folder.
struct Seen {
  std::string name;
  std::string openPath;
  std::vector<bool> ticks;
  std::array<int, 2> selections;
  std::array<const mhe::EmbeddedPicture*, 2> previews;
  std::vector<ShownBox> boxes;
  std::vector<std::optional<std::string>> files;
  std::filesystem::path currentDirectory;
  bool windowShown;
};

// level.hdr is open with Volcano ticked, unsaved; a command brings up a
// message of kind, and while it is up the user does act to the window
// behind it (dropped: a header of other fields in a folder of its own).
template <typename Probe>
Seen afterMessage(Probe& probe, MessageKind kind, const std::function<void(Probe&, const std::string&)>& act) {
  const CurrentDirectoryKept kept;
  const TempFolder folder;
  std::filesystem::create_directory(folder / "other");
  const auto header = [&folder](const char* name, std::size_t size, const mhe::LevelHeader& fields) {
    writeBytes(folder / name, withFields(randomBytes(size, 7), fields));
    return utf8(folder / name);
  };
  const std::string level = header("level.hdr", 616, kFields);
  const std::string shorter = header("short.hdr", 615, {0x10000, 0x20, 35, 6, 0x0001});
  const std::string dropped = header("other/dropped.hdr", 616, {0x100, 0x08, 20, 3, 0x0003});
  probe.editor().openPickedFile(level);
  probe.clickTick(kVolcano);

  const std::size_t boxesBefore = probe.boxes().size();
  if (act) probe.whileNextBoxIsUp([&probe, act, dropped] { act(probe, dropped); });
  switch (kind) {
    case MessageKind::SizeQuestion:
      probe.answerNextBox(mhe::Answer::Yes);
      probe.editor().openPickedFile(shorter);
      break;
    case MessageKind::Error:
      probe.answerNextBox(mhe::Answer::Ok);
      probe.editor().openPickedFile(utf8(folder / "missing.hdr"));
      break;
    case MessageKind::Saved:
      probe.answerNextBox(mhe::Answer::Ok);
      probe.editor().save();
      break;
  }

  Seen seen{probe.fileNameShown(), "", {}, {}, {}, {}, {}, std::filesystem::current_path(), probe.windowShown()};
  const std::string path = probe.editor().openPath();
  seen.openPath = path.substr(std::min(path.size(), utf8(folder.path()).size()));
  for (std::size_t tick = 0; tick < mhe::kTickCount; ++tick) seen.ticks.push_back(probe.checkedShown(tick));
  for (const mhe::List list : mhe::kLists) {
    seen.selections.at(static_cast<std::size_t>(list)) = probe.selectionShown(list);
    seen.previews.at(static_cast<std::size_t>(list)) = probe.previewShown(list);
  }
  const std::vector<ShownBox> boxes = probe.boxes();
  seen.boxes.assign(boxes.begin() + static_cast<std::ptrdiff_t>(std::min(boxesBefore, boxes.size())), boxes.end());
  for (const char* name : {"level.hdr", "short.hdr", "other/dropped.hdr", "missing.hdr"})
    seen.files.push_back(readBytes(folder / name));
  return seen;
}

// What the user did behind the box changed nothing: the window shows what
// it shows when nothing was done. A pick moves its list (the test reaches
// past the box), but the editor took no list event: the preview stays.
template <typename Probe>
void expectNothingTakenWhileUp(Probe& probe, const std::function<void(Probe&, const std::string&)>& act,
                               bool listPicked = false) {
  for (const MessageKind kind : kMessageKinds) {
    SCOPED_TRACE(nameOf(kind));
    const Seen nothingDone = afterMessage<Probe>(probe, kind, {});
    const Seen seen = afterMessage<Probe>(probe, kind, act);
    EXPECT_EQ(seen.name, nothingDone.name);
    EXPECT_EQ(seen.openPath, nothingDone.openPath);
    EXPECT_EQ(seen.ticks, nothingDone.ticks);
    if (!listPicked) {
      EXPECT_EQ(seen.selections, nothingDone.selections);
    }
    EXPECT_EQ(seen.previews, nothingDone.previews);
    EXPECT_EQ(seen.boxes, nothingDone.boxes);
    EXPECT_TRUE(seen.files == nothingDone.files) << "the files differ";
    EXPECT_EQ(seen.currentDirectory, nothingDone.currentDirectory);
    EXPECT_EQ(seen.windowShown, nothingDone.windowShown);
  }
}

}  // namespace view_contract

TYPED_TEST_P(ViewContract, StartsWithNothingShown) {
  auto& probe = this->probe_;
  EXPECT_EQ(probe.fileNameShown(), "");
  for (std::size_t tick = 0; tick < mhe::kTickCount; ++tick) EXPECT_FALSE(probe.checkedShown(tick)) << tick;
  for (const mhe::List list : mhe::kLists) {
    EXPECT_EQ(probe.selectionShown(list), -1);
    EXPECT_EQ(probe.previewShown(list), nullptr);
  }
}

// Open shows the file's name, ticks and entries, and each list's preview
// shows its entry's picture; the map texture's preview takes its picture's
// size, the object bank's keeps its own.
TYPED_TEST_P(ViewContract, OpenShowsTheFile) {
  using namespace view_contract;
  auto& probe = this->probe_;
  this->editor().openPickedFile(this->header("level.hdr", 616, kFields));

  EXPECT_EQ(probe.fileNameShown(), "level.hdr");
  for (std::size_t tick = 0; tick < mhe::kTickCount; ++tick)
    EXPECT_EQ(probe.checkedShown(tick), tick == kBlast || tick == kHut || tick == kGodMode) << tick;
  EXPECT_EQ(probe.selectionShown(mhe::List::MapTexture), 10);
  EXPECT_EQ(probe.selectionShown(mhe::List::ObjectBank), 2);
  EXPECT_EQ(probe.previewShown(mhe::List::MapTexture), mhe::findPicture("t0a"));
  EXPECT_EQ(probe.previewShown(mhe::List::ObjectBank), mhe::findPicture("o04"));
  if (const std::optional<Size> size = probe.previewSize(mhe::List::MapTexture)) {
    EXPECT_EQ(*size, (Size{135, 120}));
    EXPECT_EQ(probe.previewSize(mhe::List::ObjectBank), (Size{132, 64}));
  }
  EXPECT_EQ(probe.boxes(), std::vector<ShownBox>{});
}

// A file name outside ASCII shows as it is.
TYPED_TEST_P(ViewContract, FileNamesOutsideAscii) {
  const char* name = "niveau \xC3\xA9t\xC3\xA9 \xE6\xB0\xB4.hdr";
  this->editor().openPickedFile(this->header(name, 616, view_contract::kFields));
  EXPECT_EQ(this->probe_.fileNameShown(), name);
}

// Save reads the ticks and entries the user set in the controls; setting an
// entry from code is no pick, so only the user's pick moves the preview.
TYPED_TEST_P(ViewContract, SaveWritesWhatTheControlsShow) {
  using namespace view_contract;
  auto& probe = this->probe_;
  this->editor().openPickedFile(this->header("level.hdr", 616, kFields));

  probe.clickTick(kVolcano);
  probe.clickTick(kHut);
  probe.pick(mhe::List::MapTexture, 35);
  EXPECT_EQ(probe.previewShown(mhe::List::MapTexture), mhe::findPicture("t23"));
  probe.view().setSelection(mhe::List::ObjectBank, 4);
  EXPECT_EQ(probe.selectionShown(mhe::List::ObjectBank), 4);
  EXPECT_EQ(probe.previewShown(mhe::List::ObjectBank), mhe::findPicture("o04"));

  probe.answerNextBox(mhe::Answer::Ok);
  this->editor().save();

  EXPECT_EQ(probe.boxes(), (std::vector<ShownBox>{{kTitle, "Saved!", "", mhe::Icon::Information, mhe::Answer::Ok}}));
  const mhe::LevelHeader written = fieldsOf(readBytes(this->folder_ / "level.hdr").value_or(""));
  EXPECT_EQ(written.spells, 0x10004u);
  EXPECT_EQ(written.buildings, 0u);
  EXPECT_EQ(written.mapTexture, 35);
  EXPECT_EQ(written.objectBank, 6);
  EXPECT_EQ(written.miscFlags, 0x2);
}

// A size other than 616 bytes is asked about, No the default; No leaves no
// file open and the controls as they were, Yes opens it.
TYPED_TEST_P(ViewContract, TheSizeQuestion) {
  using namespace view_contract;
  auto& probe = this->probe_;
  const std::string path = this->header("level.hdr", 615, kFields);
  probe.answerNextBox(mhe::Answer::No);
  this->editor().openPickedFile(path);
  EXPECT_EQ(probe.fileNameShown(), "");
  EXPECT_EQ(probe.selectionShown(mhe::List::MapTexture), -1);

  probe.answerNextBox(mhe::Answer::Yes);
  this->editor().openPickedFile(path);
  EXPECT_EQ(probe.fileNameShown(), "level.hdr");
  EXPECT_EQ(probe.selectionShown(mhe::List::MapTexture), 10);

  const ShownBox question{kTitle, "Warning: File Size Mismatch!\nDo you want continue?", "", mhe::Icon::Warning,
                          mhe::Answer::No};
  EXPECT_EQ(probe.boxes(), (std::vector<ShownBox>{question, question}));
}

// A file that cannot be opened is told, with the reason beneath.
TYPED_TEST_P(ViewContract, AFailureSaysWhy) {
  auto& probe = this->probe_;
  probe.answerNextBox(mhe::Answer::Ok);
  this->editor().openPickedFile(utf8(this->folder_ / "missing.hdr"));
  EXPECT_EQ(probe.boxes(), (std::vector<ShownBox>{{view_contract::kTitle, "Cannot Open File \"missing.hdr\" !",
                                                   "No such file.", mhe::Icon::Error, mhe::Answer::Ok}}));
  EXPECT_EQ(probe.fileNameShown(), "");
}

// Close clears every control; the previews keep their size.
TYPED_TEST_P(ViewContract, CloseClearsEverything) {
  auto& probe = this->probe_;
  this->editor().openPickedFile(this->header("level.hdr", 616, view_contract::kFields));
  this->editor().close();
  EXPECT_EQ(probe.fileNameShown(), "");
  for (std::size_t tick = 0; tick < mhe::kTickCount; ++tick) EXPECT_FALSE(probe.checkedShown(tick)) << tick;
  for (const mhe::List list : mhe::kLists) {
    EXPECT_EQ(probe.selectionShown(list), -1);
    EXPECT_EQ(probe.previewShown(list), nullptr);
  }
  if (probe.previewSize(mhe::List::MapTexture)) {
    EXPECT_EQ(probe.previewSize(mhe::List::MapTexture), (Size{135, 120}));
  }
}

// A message box is modal: while the size question, an error or "Saved!" is
// up, the shortcuts and a pick in a list that reach the window behind it
// change nothing, on the screen or on disk. All of them come while one box
// is up: an Open, Save, Reset, Close or Quit taken would show.
TYPED_TEST_P(ViewContract, AMessageBoxTakesNoShortcutOrPick) {
  view_contract::expectNothingTakenWhileUp<TypeParam>(
      this->probe_,
      [](TypeParam& user, const std::string&) {
        for (const mhe::Shortcut& shortcut : mhe::kShortcuts) user.press(shortcut.command);
        user.pick(mhe::List::MapTexture, 3);
      },
      true);
}

REGISTER_TYPED_TEST_SUITE_P(ViewContract, StartsWithNothingShown, OpenShowsTheFile, FileNamesOutsideAscii,
                            SaveWritesWhatTheControlsShow, TheSizeQuestion, AFailureSaysWhy, CloseClearsEverything,
                            AMessageBoxTakesNoShortcutOrPick);

// Drops of paths from a file manager, or of the items a page was given.
template <typename Probe>
class DropContract : public ViewContract<Probe> {};

TYPED_TEST_SUITE_P(DropContract);

// A drop opens the first dropped file as Open does once it is picked: the
// same size question, and in a window the current directory follows to its
// folder. Folders, and items that are no local file, are passed over.
TYPED_TEST_P(DropContract, ADropOpensTheFirstFileAsOpenDoes) {
  using namespace view_contract;
  const CurrentDirectoryKept kept;
  auto& probe = this->probe_;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directory(this->folder_ / "sub");
  const std::string first = this->header("sub/first.hdr", 615, kFields);
  const std::string second = this->header("second.hdr", 616, kFields);

  probe.answerNextBox(mhe::Answer::Yes);
  probe.drop({"", utf8(this->folder_.path()), first, second});

  EXPECT_EQ(probe.fileNameShown(), "first.hdr");
  EXPECT_EQ(probe.selectionShown(mhe::List::MapTexture), 10);
  EXPECT_EQ(probe.boxes(), (std::vector<ShownBox>{{kTitle, "Warning: File Size Mismatch!\nDo you want continue?", "",
                                                   mhe::Icon::Warning, mhe::Answer::No}}));
  if (TypeParam::kDropEntersFolder) {
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), this->folder_ / "sub"));
  } else {
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
}

// A drop with nothing to open changes nothing: the open file stays open.
TYPED_TEST_P(DropContract, ADropOfFoldersOnlyChangesNothing) {
  const CurrentDirectoryKept kept;
  auto& probe = this->probe_;
  this->editor().openPickedFile(this->header("level.hdr", 616, view_contract::kFields));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directory(this->folder_ / "sub");

  probe.drop({utf8(this->folder_ / "sub"), ""});

  EXPECT_EQ(probe.fileNameShown(), "level.hdr");
  EXPECT_EQ(probe.boxes(), std::vector<ShownBox>{});
  EXPECT_EQ(std::filesystem::current_path(), before);
}

// A drop while a message box is up opens nothing and leaves the current
// directory where it was: answering the size question Yes opens the file it
// asked about.
TYPED_TEST_P(DropContract, AMessageBoxTakesNoDrop) {
  view_contract::expectNothingTakenWhileUp<TypeParam>(
      this->probe_, [](TypeParam& user, const std::string& dropped) { user.drop({dropped}); });
}

REGISTER_TYPED_TEST_SUITE_P(DropContract, ADropOpensTheFirstFileAsOpenDoes, ADropOfFoldersOnlyChangesNothing,
                            AMessageBoxTakesNoDrop);
