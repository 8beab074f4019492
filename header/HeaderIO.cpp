#include "header/HeaderIO.h"

void loadHeader(EditorState&) {}
void saveHeader(EditorState&) {}
