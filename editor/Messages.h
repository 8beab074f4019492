// The editor's messages, as one table: text, icon, buttons and default
// button. Styles keep the values of the classic Windows message box, so a
// style reads as one number (0x134 is Yes/No, exclamation, No the default)
// and the Windows front-end passes it on as it is.
#pragma once

#include <string>

#include "platform/HeaderFile.h"

namespace mhe {

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;

inline constexpr unsigned kButtonsMask = 0xF;
inline constexpr unsigned kIconMask = 0xF0;
inline constexpr unsigned kDefaultButtonMask = 0xF00;

// The answers a box returns.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct Message {
  const char* text;
  bool namesFile;  // followed by the shown file name in double quotes and " !"
  unsigned style;
};

// The texts are the program's own and are kept exactly as users know them.
// "\r" starts a new line.
inline constexpr Message kCannotOpen{"Cannot Open File", true, MB_OK | MB_ICONERROR};
inline constexpr Message kCannotRead{"Cannot Read File", true, MB_OK | MB_ICONERROR};
inline constexpr Message kCannotWrite{"Cannot Write File", true, MB_OK | MB_ICONERROR};
inline constexpr Message kSizeMismatch{"Warning: File Size Mismatch!\rDo you want continue?", false,
                                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2};
inline constexpr Message kSaved{"Saved!", false, MB_OK | MB_ICONINFORMATION};

// The message's text, naming shownFileName where it names the file:
// Cannot Open File "level.hdr" !
std::string messageText(const Message& message, const std::string& shownFileName);

// The sentence shown beneath a failure's main text, saying why.
std::string reasonText(FileError error);
inline constexpr const char* kChangedReason =
    "The file was changed by another program since it was opened; use Reset to open it again.";

// The text of the application's own error box for an error's message: a
// full stop is added when the message's last character sorts after '.', so
// "Access denied" gets one and "'InstallPath'" does not.
std::string errorBoxText(const std::string& message);

}  // namespace mhe
