// The page's commands (web/page.js calls them when the user clicks or picks):
// the editor over the page's view. path is the name the page gave the picked
// file, "<pick>/<file name>"; its last name shows in edtFileName.
#include <emscripten.h>

#include "editor/Editor.h"
#include "web/WebView.h"

namespace {

mhe::Editor& editor() {
  static mhe::WebView view;
  static mhe::Editor editor(view);
  return editor;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void mhe_open(const char* path) { editor().openPickedFile(path); }
EMSCRIPTEN_KEEPALIVE void mhe_save() { editor().save(); }
EMSCRIPTEN_KEEPALIVE void mhe_reset() { editor().reset(); }
EMSCRIPTEN_KEEPALIVE void mhe_close() { editor().close(); }
// id: the list's element.
EMSCRIPTEN_KEEPALIVE void mhe_selection_changed(const char* id) {
  if (const std::optional<mhe::List> list = mhe::listWithId(id)) editor().selectionChanged(*list);
}
}
