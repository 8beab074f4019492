// The editor in a web page: the front-end interface over the page's controls
// (made from the layout by PageGenerator.cpp), and the commands the page
// calls when the user clicks or picks (web/page.js). This file is where the
// page meets the editor core; the rules stay in the core.
//
// A call that shows a message box waits for the user's answer, and one that
// reads or writes a header file waits for the browser (Asyncify): the page
// runs one command at a time.
#include <emscripten.h>

#include <optional>
#include <string>

#include "editor/EditorState.h"
#include "editor/FileCommands.h"
#include "editor/Messages.h"
#include "editor/Previews.h"
#include "editor/WindowLayout.h"
#include "resources/Pictures.h"

namespace mhe {
namespace {

// The lists' first entry is a hidden one that stands for "nothing chosen";
// entry e of the editor is option e + 1.
// clang-format off
EM_JS(int, isChecked, (const char* id), {
  return document.getElementById(UTF8ToString(id)).checked ? 1 : 0;
});
EM_JS(void, setChecked, (const char* id, int on), {
  document.getElementById(UTF8ToString(id)).checked = on !== 0;
});
EM_JS(int, selectedEntry, (const char* id), {
  return document.getElementById(UTF8ToString(id)).selectedIndex - 1;
});
EM_JS(void, selectEntry, (const char* id, int entry), {
  document.getElementById(UTF8ToString(id)).selectedIndex = entry + 1;
});
EM_JS(void, setText, (const char* id, const char* text), {
  document.getElementById(UTF8ToString(id)).value = UTF8ToString(text);
});
EM_JS(void, showJpeg, (const char* id, const char* name, const unsigned char* jpeg, int size,
                       const char* description), {
  Module.page.showPicture(UTF8ToString(id), UTF8ToString(name), HEAPU8.subarray(jpeg, jpeg + size),
                          UTF8ToString(description));
});
EM_JS(void, clearPicture, (const char* id), {
  Module.page.clearPicture(UTF8ToString(id));
});
// Returns the button chosen: 0 OK, 1 Yes, 2 No.
EM_ASYNC_JS(int, askUser, (const char* text, const char* detail, const char* caption, const char* icon, int yesNo,
                           int noIsDefault), {
  return await Module.page.showMessage(UTF8ToString(text), UTF8ToString(detail), UTF8ToString(caption),
                                       UTF8ToString(icon), yesNo !== 0, noIsDefault !== 0);
});
// clang-format on

const char* iconName(unsigned style) {
  switch (style & kIconMask) {
    case MB_ICONERROR: return "error";
    case MB_ICONWARNING: return "warning";
    case MB_ICONINFORMATION: return "information";
    default: return "";
  }
}

class PageState : public EditorState {
 public:
  std::string currentFile() const override { return currentFile_; }
  void setCurrentFile(const std::string& path) override { currentFile_ = path; }
  LoadedFile loadedFile() const override { return loadedFile_; }
  void setLoadedFile(const LoadedFile& file) override { loadedFile_ = file; }

  // edtFileName is read-only: only this sets it.
  std::string shownFileName() const override { return shownFileName_; }
  void setShownFileName(const std::string& name) override {
    shownFileName_ = name;
    setText("edtFileName", name.c_str());
  }

  bool ticked(std::size_t tick) const override { return isChecked(kTicks.at(tick).control) != 0; }
  void setTicked(std::size_t tick, bool on) override { setChecked(kTicks.at(tick).control, on); }

  int mapTextureSelection() const override { return selectedEntry("cbMapTexture"); }
  void setMapTextureSelection(int entry) override { selectEntry("cbMapTexture", entry); }
  int objectBankSelection() const override { return selectedEntry("cbObjectBank"); }
  void setObjectBankSelection(int entry) override { selectEntry("cbObjectBank", entry); }

  // The lists' change handlers; with no entry chosen the preview keeps what
  // it showed.
  void fireMapTextureChange() override {
    const int entry = mapTextureSelection();
    showPicture("t__", mapTexturePictureName(entry), mapTextureDescription(entry));
  }
  void fireObjectBankChange() override {
    const int entry = objectBankSelection();
    showPicture("o__", objectBankPictureName(entry), objectBankDescription(entry));
  }

  void clearPreviews() override {
    clearPicture("o__");
    clearPicture("t__");
  }

  int showMessage(const std::string& text, const std::string& detail, unsigned style) override {
    const bool yesNo = (style & kButtonsMask) == MB_YESNO;
    const bool noIsDefault = (style & kDefaultButtonMask) == MB_DEFBUTTON2;
    const int chosen =
        askUser(text.c_str(), detail.c_str(), kApplicationTitle, iconName(style), yesNo, yesNo && noIsDefault);
    if (!yesNo) return IDOK;
    return chosen == 1 ? IDYES : IDNO;
  }

 private:
  static void showPicture(const char* preview, const std::optional<std::string>& name, const std::string& description) {
    const EmbeddedPicture* picture = name ? findPicture(*name) : nullptr;
    if (picture == nullptr) return;
    showJpeg(preview, picture->name, picture->jpeg.data(), static_cast<int>(picture->jpeg.size()), description.c_str());
  }

  std::string currentFile_;
  LoadedFile loadedFile_;
  std::string shownFileName_;
};

PageState& page() {
  static PageState state;
  return state;
}

}  // namespace
}  // namespace mhe

// The page's commands. path is the name the page gave the picked file;
// shownName is its bare name.
extern "C" {

EMSCRIPTEN_KEEPALIVE void mhe_open(const char* path, const char* shownName) {
  mhe::openPickedFile(mhe::page(), path, shownName);
}
EMSCRIPTEN_KEEPALIVE void mhe_save() { mhe::saveHeader(mhe::page()); }
EMSCRIPTEN_KEEPALIVE void mhe_reset() { mhe::reloadFile(mhe::page()); }
EMSCRIPTEN_KEEPALIVE void mhe_close() { mhe::closeFile(mhe::page()); }
EMSCRIPTEN_KEEPALIVE void mhe_map_texture_changed() { mhe::page().fireMapTextureChange(); }
EMSCRIPTEN_KEEPALIVE void mhe_object_bank_changed() { mhe::page().fireObjectBankChange(); }
}
