// The page's commands (the page's script calls them when the user clicks,
// picks or drops): the editor over the page's view. path is the name the
// page gave the picked file, "<pick>/<file name>"; its last name shows in
// edtFileName.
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
// items: count paths the page gave the dropped items, each ended by a NUL.
EMSCRIPTEN_KEEPALIVE void mhe_drop(const char* items, int count) { mhe::openDropped(editor(), items, count); }
// The open file's path; empty while none is open.
EMSCRIPTEN_KEEPALIVE const char* mhe_open_path() { return editor().openPath().c_str(); }
EMSCRIPTEN_KEEPALIVE void mhe_close() { editor().close(); }
// id: the list's element.
EMSCRIPTEN_KEEPALIVE void mhe_selection_changed(const char* id) {
  if (const std::optional<mhe::List> list = mhe::listWithId(id)) editor().selectionChanged(*list);
}
}
