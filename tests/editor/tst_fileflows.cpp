// The editor core's file commands over real files, with the editor's state
// in plain variables: Open, Save, Reset and Close, the size question, the
// check that Save still writes into the file that was loaded, and the
// reasons given when a path is no header file. Built for Linux and Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/FileCommands.h"
#include "support/PlainEditorState.h"
#include "tests/support/HeaderFixtures.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

namespace {

using Texts = std::vector<std::string>;

const std::string kName = "level.hdr";
const std::string kSaved = "Saved!";
const std::string kSizeWarning = "Warning: File Size Mismatch!\rDo you want continue?";
const std::string kCannotOpen = "Cannot Open File \"level.hdr\" !";
const std::string kCannotWrite = "Cannot Write File \"level.hdr\" !";

class FileFlows : public testing::Test {
 protected:
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / kName;

  // A state that shows earlierView() and has opened path through the
  // front-end's Open.
  PlainEditorState openedState(const std::filesystem::path& path, int sizeAnswer = IDNO) {
    PlainEditorState state;
    state.view = earlierView();
    state.questionAnswer = sizeAnswer;
    openPickedFile(state, utf8(path), kName);
    return state;
  }
};

// Open, edit, Save, Reset, Close: twelve bytes change on disk and nothing
// else, Reset shows what was saved, and after Close, Save touches nothing.
TEST_F(FileFlows, OpenSaveResetClose) {
  const std::string before = headerFixture(616);
  writeBytes(file_, before);
  PlainEditorState state = openedState(file_);
  ASSERT_EQ(state.messageTexts(), Texts{});
  EXPECT_EQ(state.view.mapTexture, 35);
  EXPECT_EQ(state.view.objectBank, 4);

  state.view = editedView();
  saveHeader(state);
  EXPECT_EQ(state.messageTexts(), Texts{kSaved});
  EXPECT_EQ(state.messages.back().style, 0x40u);
  EXPECT_EQ(readBytes(file_), afterSave(before, kEditedBytes));

  state.view = earlierView();
  state.events.clear();
  reloadFile(state);
  EXPECT_TRUE(state.view == editedView());
  EXPECT_EQ(state.events, (Texts{"cbMapTextureChange 35", "cbObjectBankChange 4"}));

  closeFile(state);
  EXPECT_TRUE(state.file.empty());
  EXPECT_TRUE(state.shownName.empty());
  EXPECT_EQ(state.view, LevelSettings{});
  saveHeader(state);
  EXPECT_EQ(state.messageTexts(), Texts{kSaved});
  EXPECT_EQ(readBytes(file_), afterSave(before, kEditedBytes));
}

// A file shorter than the fields grows to hold them, with zeros between.
TEST_F(FileFlows, SaveGrowsAShortFile) {
  for (const std::size_t size : {0u, 50u, 99u}) {
    SCOPED_TRACE(size);
    const std::string before = randomBytes(size, static_cast<std::uint32_t>(size));
    writeBytes(file_, before);
    PlainEditorState state = openedState(file_, IDYES);
    state.view = editedView();
    saveHeader(state);
    EXPECT_EQ(state.messageTexts(), (Texts{kSizeWarning, kSaved}));
    EXPECT_EQ(readBytes(file_), afterSave(before, kEditedBytes));
  }
}

// A size other than 616 bytes asks first; No leaves no file open and the
// controls as they were.
TEST_F(FileFlows, SizeQuestion) {
  struct Case {
    std::size_t size;
    int answer;
    bool loads;
  };
  for (const Case c : {Case{615, IDYES, true}, Case{615, IDNO, false}, Case{617, IDYES, true}, Case{617, IDNO, false},
                       Case{0, IDYES, true}, Case{0, IDNO, false}}) {
    SCOPED_TRACE(std::to_string(c.size) + (c.answer == IDYES ? " bytes, Yes" : " bytes, No"));
    writeBytes(file_, headerFixture(c.size));
    const PlainEditorState state = openedState(file_, c.answer);
    EXPECT_EQ(state.messageTexts(), Texts{kSizeWarning});
    EXPECT_EQ(state.messages.at(0).style, 0x134u);
    EXPECT_EQ(state.file.empty(), !c.loads);
    EXPECT_EQ(state.shownName.empty(), !c.loads);
    if (c.loads) {
      EXPECT_EQ(state.view.mapTexture, c.size > 96 ? 35 : 0);
    } else {
      EXPECT_EQ(state.view, earlierView());
    }
  }
}

// Save writes only into the file that was loaded, and only while it is no
// shorter: a file replaced or cut short meanwhile is left as it is, one that
// grew is written.
TEST_F(FileFlows, SaveChecksTheLoadedFileIsStillThere) {
  const std::string loaded = headerFixture(616);
  const std::string other = randomBytes(616, 7);
  struct Case {
    const char* what;
    void (*change)(const std::filesystem::path& file, const std::filesystem::path& spare, const std::string& bytes);
    bool writes;
  };
  const Case cases[] = {
      {"replaced",
       [](const std::filesystem::path& file, const std::filesystem::path& spare, const std::string& bytes) {
         writeBytes(spare, bytes);
         std::filesystem::rename(spare, file);
       },
       false},
      {"shortened",
       [](const std::filesystem::path& file, const std::filesystem::path&, const std::string&) {
         std::filesystem::resize_file(file, 600);
       },
       false},
      {"appended to",
       [](const std::filesystem::path& file, const std::filesystem::path&, const std::string& bytes) {
         appendBytes(file, bytes);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file_, loaded);
    PlainEditorState state = openedState(file_);
    c.change(file_, folder_ / "spare.hdr", other);
    const std::optional<std::string> changed = readBytes(file_);

    state.view = editedView();
    saveHeader(state);

    if (c.writes) {
      EXPECT_EQ(state.messageTexts(), Texts{kSaved});
      EXPECT_EQ(readBytes(file_), afterSave(*changed, kEditedBytes));
    } else {
      EXPECT_EQ(state.messageTexts(), Texts{kCannotWrite});
      EXPECT_EQ(state.messages.at(0).detail, kChangedReason);
      EXPECT_EQ(readBytes(file_), changed);
    }
  }
}

// A path that is no header file opens neither for Open nor for Save, says
// why, and nothing is created in its place.
TEST_F(FileFlows, PathsThatAreNoHeaderFile) {
  std::filesystem::create_directory(folder_ / "folder");
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  const Case cases[] = {
      {folder_ / "missing.hdr", "No such file."},
      {folder_ / "missing" / "level.hdr", "No such file."},
      {folder_ / "folder", "It is a folder, not a file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.path));
    PlainEditorState loading = openedState(c.path);
    EXPECT_EQ(loading.messageTexts(), Texts{kCannotOpen});
    EXPECT_EQ(loading.messages.at(0).detail, c.reason);
    EXPECT_EQ(loading.messages.at(0).style, 0x10u);
    EXPECT_EQ(loading.view, earlierView());
    EXPECT_TRUE(loading.file.empty());

    PlainEditorState saving(utf8(c.path), kName);
    saving.view = editedView();
    saveHeader(saving);
    EXPECT_EQ(saving.messageTexts(), Texts{kCannotOpen});
    EXPECT_EQ(saving.messages.at(0).detail, c.reason);
    EXPECT_EQ(saving.file, utf8(c.path));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.hdr"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "folder"));
}

// Names outside ASCII (and outside any one ANSI code page) reach the file.
TEST_F(FileFlows, NamesOutsideAscii) {
  const std::filesystem::path file = folder_ / "niveau \xC3\xA9t\xC3\xA9 \xE6\xB0\xB4.hdr";
  const std::string before = headerFixture(616);
  writeBytes(file, before);
  PlainEditorState state = openedState(file);
  state.view = editedView();
  saveHeader(state);
  EXPECT_EQ(state.messageTexts(), Texts{kSaved});
  EXPECT_EQ(readBytes(file), afterSave(before, kEditedBytes));
}

}  // namespace
