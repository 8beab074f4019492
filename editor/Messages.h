// The editor's messages, as one table: words, buttons, icon and the button
// that Enter presses; and the one place that says which message tells the
// user how a load or a save went, for the window and the command line alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "levelheader/HeaderFileIO.h"
#include "platform/HeaderFile.h"

namespace mhe {

enum class Buttons { Ok, YesNo };
enum class Icon { Error, Warning, Information };
// The icon's name in words ("error", "warning", "information"), as a web
// page's message box styles it.
const char* iconName(Icon icon);
// The button a box was closed with. A Yes/No box closed without a choice
// answers No.
enum class Answer { Ok, Yes, No };

// What follows a message's words.
enum class Subject {
  None,
  FileName,  // the shown file name in double quotes, then " !"
  Reason,    // the words are the reason alone, given when the message is shown
};

struct Message {
  const char* text;
  Subject subject;
  Buttons buttons;
  Icon icon;
  Answer defaultAnswer;  // the button that has the focus when the box shows
};

// The texts are the program's own and are kept exactly as users know them.
// "\n" starts a new line.
inline constexpr Message kCannotOpen{"Cannot Open File", Subject::FileName, Buttons::Ok, Icon::Error, Answer::Ok};
inline constexpr Message kCannotRead{"Cannot Read File", Subject::FileName, Buttons::Ok, Icon::Error, Answer::Ok};
inline constexpr Message kCannotWrite{"Cannot Write File", Subject::FileName, Buttons::Ok, Icon::Error, Answer::Ok};
inline constexpr Message kSizeMismatch{"Warning: File Size Mismatch!\nDo you want continue?", Subject::None,
                                       Buttons::YesNo, Icon::Warning, Answer::No};
inline constexpr Message kSaved{"Saved!", Subject::None, Buttons::Ok, Icon::Information, Answer::Ok};
// At start, when the game's installation record holds its folder in a value
// that cannot be read: the reason is the whole text (reasonText's "Invalid
// data type for 'InstallPath'").
inline constexpr Message kUnreadableRecord{"", Subject::Reason, Buttons::Ok, Icon::Error, Answer::Ok};

// A message as a box shows it: the text, and beneath it the detail when that
// is not empty.
struct ShownMessage {
  std::string text;
  std::string detail;
  Buttons buttons;
  Icon icon;
  Answer defaultAnswer;

  friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// The message with its subject: the shown file name for Subject::FileName
// (Cannot Open File "level.hdr" !), the reason for Subject::Reason, which
// gets a full stop when its last character sorts after '.', so "Access
// denied" gets one and "'InstallPath'" does not.
ShownMessage shownMessage(const Message& message, std::string_view subject = {}, std::string detail = {});

// A reason as a sentence: a full stop is added when its last character
// sorts after '.', so "Access denied" gets one and "'InstallPath'" does not.
std::string withFullStop(std::string_view reason);

// Why something failed, in the words every front-end shows: a sentence for a
// file or a folder ("No such file."), and for a registry value that cannot be
// read as text a phrase naming it ("Invalid data type for 'InstallPath'").
// A system's code the program has no words for is told in the system's
// words, with the code: "Stale file handle (error 116)."; an error with no
// code and no words is "The system reported an unexpected error.".
std::string reasonText(const FileError& error, std::string_view valueName = {});

// Why a save found that the file is no longer as it was loaded, in the
// window's words, which name its Reset button, and in the words of the
// command line, which has none.
inline constexpr const char* kChangedReason =
    "The file was changed by another program since it was opened; use Reset to open it again.";
inline constexpr const char* kChangedSinceReadReason =
    "The file was changed by another program since it was read; nothing was written.";

// What the user is told of a load or a save: the message, and the reason
// shown beneath it (empty when there is none to give).
struct OutcomeMessage {
  Message message;
  std::string reason;
};

// Nothing for a load that read the file or that the user declined.
std::optional<OutcomeMessage> outcomeMessage(const ReadResult& result);
// "Saved!" for a save that was written; changedReason says why when the file
// was changed. A save that left the file holding neither its earlier bytes
// nor the new ones is a "Cannot Write File" whose reason says so and gives
// the earlier bytes, in hexadecimal with their offsets, to put back:
// "No space left on the disk. The file may hold part of the new settings;
// its earlier bytes were 25 C0 ED F4 EB 7F 81 E2 at offset 0 and 00 07 03 40
// at offset 96."
OutcomeMessage outcomeMessage(const WriteResult& result, const char* changedReason = kChangedReason);

}  // namespace mhe
