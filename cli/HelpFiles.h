// The manual page and the bash, zsh and fish completion scripts of
// morvane-hdr, made from the tables of its commands and options while the
// program is built (cli/helpfiles/). Each comes from a template that holds
// what is written by hand: the manual's prose and each option's description,
// the scripts' shell logic. Every option, its value, its commands and its
// place in the synopsis come from the table; the options of the lists are
// described from the lists alone.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"

namespace mhe {

// A file made from its template, or what is wrong with the template.
struct MadeFile {
  std::string text;
  std::vector<std::string> faults;
};

// The manual page. The template's lines of the form
//   .\" @synopsis           become the synopsis of every command;
//   .\" @option --dry-run   become the tag of that option, whose description
//                           follows; it stands in the section of its
//                           commands (optionsHeading), as each option must;
//   .\" @list-options       become each list's option of the section, tag
//                           and description;
//   .\" @edits JOIN [TRAIL]
//                           become the options that name a tick or an entry
//                           on one line, in bold, separated by commas, or by
//                           "and" before the last when JOIN is "and", and
//                           TRAIL after the last: "--on, --off, ... and
//                           --object-bank";
//   .\" @list-keys FORM JOIN [TRAIL]
//                           become each list's JSON key in FORM
//                           ("{key}WithoutEntry"), as @edits gives options.
MadeFile manualPage(std::string_view pageTemplate, std::span<const OptionSpec> options);

enum class Shell { Bash, Zsh, Fish };

// A completion script: the template's line "# @generated" becomes the
// shell's statements that give the commands, each command's options, what
// each option's value is (a tick's name, a list's labels, a file, a backup
// control) and what each command's operands are.
MadeFile completionScript(Shell shell, std::string_view scriptTemplate, std::span<const OptionSpec> options);

}  // namespace mhe
