// The one setting the editor needs from each game launcher's own files: where
// the launcher keeps its Wine prefixes. Each reader takes the file's text and
// gives the paths as the file writes them (perhaps with "~" or relative); a
// text it cannot read as its format gives nothing, never a part of it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mhe {

// Steam's steamapps/libraryfolders.vdf, in Valve's KeyValues text:
//
//   "libraryfolders"
//   {
//     "0" { "path" "/home/me/.local/share/Steam" "label" "" ... }
//     "1" { "path" "/mnt/games/SteamLibrary" ... }
//   }
//
// Calls found(path) with the value of every "path" key (any case), in the
// file's order, once the whole text is known to be well-formed; for none
// when it is not: a string left open, braces that do not pair, a key without
// a value. Strings take the escapes \\ \" \n \t; "//" starts a comment. No
// list of the paths is made: a file of a megabyte may name a hundred
// thousand.
void forEachSteamLibraryPath(std::string_view vdf, const std::function<void(const std::string& path)>& found);

// A Lutris game file (YAML, as Lutris writes it):
//
//   game:
//     exe: /home/me/Games/morvane/drive_c/Games/Morvane/Morvane.exe
//     prefix: /home/me/Games/morvane
//
// The "prefix" of the top-level "game" section: a plain, 'single-quoted' or
// "double-quoted" scalar (with YAML's escapes), which may go on over more
// deeply indented lines. Nothing when there is none, it is null ("~"), or
// its value is malformed.
std::optional<std::string> lutrisPrefix(std::string_view yaml);

// A Heroic game settings file (GamesConfig/<app>.json, JSON):
//
//   { "<app>": { "winePrefix": "/home/me/Games/Heroic/Prefixes/default/Morvane", ... },
//     "version": "v0" }
//
// The string "winePrefix" of each object at the top level, in the file's
// order. Empty when the text is not JSON, or nests deeper than 64 (which no
// file of Heroic's does).
std::vector<std::string> heroicWinePrefixes(std::string_view json);

}  // namespace mhe
