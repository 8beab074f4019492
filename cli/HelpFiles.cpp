#include "cli/HelpFiles.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>

#include "cli/Names.h"

namespace mhe {

namespace {

// ---- What an option is, as the manual and the shells need it

// What follows an option: nothing, the name of a tick, the label of a list's
// entry, a file, a backup control (only joined by "="), or any text.
enum class Value { None, TickName, Label, File, Control, Text };

// The word of an option's argument: "NAME" of " NAME", "CONTROL" of
// "[=CONTROL]".
std::string_view placeholder(const OptionSpec& option) {
  const std::string_view argument = option.argument;
  const std::size_t start = std::min(argument.find_first_not_of(" [="), argument.size());
  return argument.substr(start, argument.find_first_of(']', start) - start);
}

bool joinedOnly(const OptionSpec& option) { return option.argument.starts_with("[="); }

// A list's option by its list; the others by the word of their argument.
Value valueOf(const OptionSpec& option) {
  if (option.list != nullptr) return Value::Label;
  if (option.argument.empty()) return Value::None;
  const std::string_view word = placeholder(option);
  if (word == "NAME") return Value::TickName;
  if (word == "FILE") return Value::File;
  if (word == "CONTROL") return Value::Control;
  return Value::Text;
}

std::string letterOf(const OptionSpec& option) { return option.letter != 0 ? std::string{'-', option.letter} : ""; }

// "-n" and "--dry-run", or "--dry-run" alone.
std::vector<std::string> namesOf(const OptionSpec& option) {
  std::vector<std::string> names;
  if (option.letter != 0) names.push_back(letterOf(option));
  names.emplace_back(option.name);
  return names;
}

// The options that name something set changes in each file: a tick or an
// entry of a list.
bool namesAnEdit(const OptionSpec& option) {
  const Value value = valueOf(option);
  return value == Value::TickName || value == Value::Label;
}

// The extension written after a command's operand: ".json" of
// "DOCUMENT.json"; none of "FILE|FOLDER...".
std::string_view extensionOf(const CommandSpec& command) {
  const std::string_view operands = command.operands;
  const std::size_t dot = operands.find('.');
  const bool extension = dot + 1 < operands.size() && operands[dot + 1] != '.';
  return extension ? operands.substr(dot) : std::string_view{};
}

// What a command's operands are: none, files and folders, or files whose
// names end in the extension written after the operand.
enum class Operands { None, Files, WithExtension };

Operands operandsOf(const CommandSpec& command) {
  if (command.operands.empty()) return Operands::None;
  return extensionOf(command).empty() ? Operands::Files : Operands::WithExtension;
}

// The help of an option or a command up to its first colon, semicolon or
// parenthesis: what a shell shows beside it.
std::string_view shortHelp(std::string_view help) {
  std::size_t end = help.size();
  for (const std::string_view stop : {": ", "; ", " ("}) end = std::min(end, help.find(stop));
  return help.substr(0, end);
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : std::string(separator)) + item;
  return text;
}

std::string replaced(std::string_view text, char what, std::string_view with) {
  std::string result;
  for (const char c : text) result += c == what ? std::string(with) : std::string(1, c);
  return result;
}

std::string lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// ---- The manual page

// Minus signs as roff writes them, so that they can be copied from the page.
std::string roff(std::string_view text) { return replaced(text, '-', "\\-"); }

// "[--on NAME]", "[--backup[=CONTROL]]", "[--json | --table | --csv]" as
// lines of roff: names in bold, values in italics.
std::string synopsisItem(const std::vector<const OptionSpec*>& item) {
  const OptionSpec& option = *item[0];
  const std::string name = roff(option.letter != 0 ? letterOf(option) : std::string(option.name));
  const std::string word(placeholder(option));
  const std::string repeated = option.synopsis == InSynopsis::Repeated ? "...\\&" : "";
  if (item.size() > 1) {
    std::vector<std::string> names;
    for (const OptionSpec* each : item) names.push_back(roff(each->name));
    return ".RB [ " + joined(names, " \" | \" ") + " ]\n";
  }
  if (option.argument.empty()) return ".RB [ " + name + " ]" + repeated + "\n";
  if (joinedOnly(option)) return ".RB [ " + name + " [\\c\n.BI = " + word + "\\c\n]]" + repeated + "\n";
  if (option.argument.starts_with('=')) return ".RB [ " + name + "\\c\n.BI = " + word + "\\c\n]" + repeated + "\n";
  return ".RB [ " + name + "\n.IR " + word + " ]" + repeated + "\n";
}

// "FILE|FOLDER..." as ".IR FILE | FOLDER ...": capitals in italics, the
// rest in roman.
std::string operandsLine(std::string_view operands) {
  std::vector<std::string> runs;
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  for (std::size_t start = 0; start < operands.size();) {
    std::size_t end = start;
    while (end < operands.size() && capital(operands[end]) == capital(operands[start])) ++end;
    runs.emplace_back(operands.substr(start, end - start));
    start = end;
  }
  return (capital(operands[0]) ? ".IR " : ".RI ") + joined(runs, " ") + "\n";
}

std::string synopsis(std::span<const OptionSpec> options) {
  std::string text;
  for (const CommandSpec& command : kCommands) {
    text += ".B morvane-hdr " + std::string(command.name) + "\n";
    for (const std::vector<const OptionSpec*>& item : synopsisItems(command.bit, options)) text += synopsisItem(item);
    if (!command.operands.empty()) text += operandsLine(command.operands);
    text += ".br\n";
  }
  std::vector<std::string> always;
  for (const OptionSpec& option : options)
    if (option.commands == kEveryCommand)
      for (const std::string& name : namesOf(option)) always.push_back(roff(name));
  return text + ".B morvane-hdr\n.BR " + joined(always, " \" | \" ") + "\n";
}

// The tag of an option's paragraph: ".BR \-n \", \" \-\-dry\-run",
// ".BI \-\-on \" NAME\"".
std::string tag(const OptionSpec& option) {
  const std::string name = roff(option.name);
  const std::string letter = roff(letterOf(option));
  const std::string word(placeholder(option));
  if (option.argument.empty()) return option.letter != 0 ? ".BR " + letter + " \", \" " + name : ".B " + name;
  if (joinedOnly(option)) return ".BR " + name + " [\\c\n.BI = " + word + "\\c\n]";
  const std::string equals = option.argument.starts_with('=') ? "=" : "";
  const std::string bold = option.letter != 0 ? "\"" + letter + ", " + name + equals + "\"" : name + equals;
  return ".BI " + bold + (equals.empty() ? " \" " + word + "\"" : " " + word);
}

// "0 to 9 or A to Z (either case)": the labels of a list, a run of three or
// more letters or digits in a row given by its first and last, as roff
// lines.
std::string labelsDescribed(const ListDescriptor& list) {
  std::vector<std::vector<std::string_view>> items;  // a label, or the first and last of a run
  for (std::size_t i = 0; i < list.entries.size();) {
    std::size_t end = i + 1;
    const auto follows = [&](std::size_t at) {
      const std::string_view before = list.entries[at - 1].label, label = list.entries[at].label;
      return before.size() == 1 && label.size() == 1 && label[0] == before[0] + 1;
    };
    while (end < list.entries.size() && follows(end)) ++end;
    if (end - i >= 3) {
      items.push_back({list.entries[i].label, list.entries[end - 1].label});
    } else {
      end = i + 1;
      items.push_back({list.entries[i].label});
    }
    i = end;
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i + 1 == items.size() && i > 0)
      lines.emplace_back("or");
    else if (i > 0)
      lines.back() = ".BR " + lines.back().substr(3) + " ,";
    lines.push_back(".B " + roff(items[i].front()));
    if (items[i].size() == 2) {
      lines.emplace_back("to");
      lines.push_back(".B " + roff(items[i].back()));
    }
  }
  const bool letters = std::ranges::any_of(list.entries, [](const ListEntry& entry) {
    return std::ranges::any_of(entry.label, [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
  });
  if (letters)
    lines.emplace_back("(either case).");
  else
    lines.back() = ".BR " + lines.back().substr(3) + " .";
  return joined(lines, "\n") + "\n";
}

std::string listOptionDescribed(const OptionSpec& option) {
  return "Picks the " + std::string(option.list->name) + " labelled\n.IR " + std::string(placeholder(option)) +
         " :\n" + labelsDescribed(*option.list);
}

// Items in bold on one roff line, separated by commas, or by "and" before
// the last (join "and"), with trail after the last: "--on, --off and
// --from", "mapTexture, objectBank,".
std::string boldList(const std::vector<std::string>& items, std::string_view join, std::string_view trail) {
  std::string line = ".BR";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool last = i + 1 == items.size();
    const bool beforeLast = i + 2 == items.size();
    line += " " + items[i] + (last ? "" : beforeLast && join == "and" ? " \" and \"" : " \", \"");
  }
  return line + (trail.empty() ? "" : " " + std::string(trail)) + "\n";
}

// The options that name a tick or an entry, as boldList gives them.
std::string editsLine(std::span<const OptionSpec> options, std::string_view join, std::string_view trail) {
  std::vector<std::string> names;
  for (const OptionSpec& option : options)
    if (namesAnEdit(option)) names.push_back(roff(option.name));
  return boldList(names, join, trail);
}

// Each list's JSON key in form ("{key}WithoutEntry"), as boldList gives
// them.
std::string listKeysLine(std::span<const OptionSpec> options, std::string_view form, std::string_view join,
                         std::string_view trail) {
  constexpr std::string_view kKey = "{key}";
  std::vector<std::string> keys;
  for (const OptionSpec& option : options)
    if (option.list != nullptr) {
      std::string key(form);
      if (const std::size_t at = key.find(kKey); at != std::string::npos) key.replace(at, kKey.size(), option.list->key);
      keys.push_back(key);
    }
  return boldList(keys, join, trail);
}

// Calls each with every piece of text between separators (a line without
// its line feed, a word), leaving out empty ones after the last separator.
void forEachPiece(std::string_view text, char separator, const std::function<void(std::string_view)>& each) {
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    each(text.substr(start, end - start));
    start = end + 1;
  }
}
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& each) {
  forEachPiece(text, '\n', each);
}
void forEachWord(std::string_view text, const std::function<void(std::string_view)>& each) {
  forEachPiece(text, ' ', each);
}

// ---- The completion scripts

// Text in single quotes for bash and zsh, and for fish, which also takes a
// backslash in them as an escape.
std::string quoted(std::string_view text) { return "'" + replaced(text, '\'', "'\\''") + "'"; }
std::string fishQuoted(std::string_view text) {
  return "'" + replaced(replaced(text, '\\', "\\\\"), '\'', "\\'") + "'";
}

// "none off simple ...".
std::string controlWords() {
  std::string text;
  for (const std::string_view word : backupControlWords()) (text += text.empty() ? "" : " ") += word;
  return text;
}

bool takes(const CommandSpec& command, const OptionSpec& option) { return (option.commands & command.bit) != 0; }

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const CommandSpec& command : kCommands) names.emplace_back(command.name);
  return names;
}

// The names of the options of every command, which may also come without
// one.
std::vector<std::string> namesAlone(std::span<const OptionSpec> options) {
  std::vector<std::string> names;
  for (const OptionSpec& option : options)
    if (option.commands == kEveryCommand) std::ranges::copy(namesOf(option), std::back_inserter(names));
  return names;
}

std::string bashValue(const OptionSpec& option) {
  switch (valueOf(option)) {
    case Value::TickName: return "names";
    case Value::Label: return quoted("labels:" + pluralName(*option.list));
    case Value::File: return "file";
    case Value::Control: return "control";
    case Value::Text: return "text";
    case Value::None: break;
  }
  return {};
}

std::string bashOperands(const CommandSpec& command) {
  switch (operandsOf(command)) {
    case Operands::None: return "none";
    case Operands::Files: return "files";
    case Operands::WithExtension: return std::string(extensionOf(command));
  }
  return {};
}

std::string bashTables(std::span<const OptionSpec> options) {
  std::string text =
      "# The commands, and the options of every command, which may also come\n"
      "# without one.\n"
      "_morvane_hdr_commands=" +
      quoted(joined(commandNames(), " ")) + "\n_morvane_hdr_alone=" + quoted(joined(namesAlone(options), " ")) +
      "\n# The options each command takes.\ndeclare -gA _morvane_hdr_options=(\n";
  for (const CommandSpec& command : kCommands) {
    std::vector<std::string> names;
    for (const OptionSpec& option : options)
      if (takes(command, option)) std::ranges::copy(namesOf(option), std::back_inserter(names));
    text += "  [" + std::string(command.name) + "]=" + quoted(joined(names, " ")) + "\n";
  }
  text +=
      ")\n"
      "# What follows an option of a command: names (of ticks), labels:LIST (of\n"
      "# the list that 'morvane-hdr names' calls LIST), file, control (a backup\n"
      "# control, joined by \"=\") or text.\n"
      "declare -gA _morvane_hdr_values=(\n";
  for (const CommandSpec& command : kCommands)
    for (const OptionSpec& option : options)
      if (takes(command, option) && valueOf(option) != Value::None)
        for (const std::string& name : namesOf(option))
          text += "  [" + quoted(std::string(command.name) + " " + name) + "]=" + bashValue(option) + "\n";
  text += ")\n_morvane_hdr_controls=" + quoted(controlWords()) +
          "\n# What each command's operands are: files, files ending in an extension\n"
          "# (.json), or none.\n"
          "declare -gA _morvane_hdr_operands=(\n";
  for (const CommandSpec& command : kCommands)
    text += "  [" + std::string(command.name) + "]=" + bashOperands(command) + "\n";
  return text + ")\n";
}

// "--on=[tick a spell, building or switch]:name:_morvane_hdr_tick_names" and
// the like, as _arguments takes them: options that exclude each other in
// parentheses, "*" for an option that may come again, "=" for a value
// (joined or not), "=-" for one only joined.
std::vector<std::string> zshSpecifications(const CommandSpec& command, std::span<const OptionSpec> options) {
  std::vector<std::string> specifications;
  for (const OptionSpec& option : options) {
    if (!takes(command, option)) continue;
    std::vector<std::string> excluded = option.commands == kEveryCommand ? std::vector<std::string>{"-", "*"}
                                                                          : namesOf(option);
    if (option.synopsis == InSynopsis::OneOf) {
      excluded.clear();
      for (const OptionSpec& other : options)
        if (takes(command, other) && other.synopsis == InSynopsis::OneOf && &other != &option)
          excluded.emplace_back(other.name);
    }
    const std::string exclusion = excluded.size() > 1 || option.synopsis == InSynopsis::OneOf
                                      ? "(" + joined(excluded, " ") + ")"
                                      : "";
    const std::string repeated = option.synopsis == InSynopsis::Repeated ? "*" : "";
    const Value value = valueOf(option);
    std::string action;
    switch (value) {
      case Value::None: break;
      case Value::TickName: action = ":name:_morvane_hdr_tick_names"; break;
      case Value::Label: action = ":label:_morvane_hdr_labels \"" + pluralName(*option.list) + "\""; break;
      case Value::File: action = ":file:_files"; break;
      case Value::Control:
        action = "::control:(" + controlWords() + ")";
        break;
      case Value::Text: action = ":" + lowercase(placeholder(option)) + ": "; break;
    }
    std::string help = replaced(replaced(shortHelp(option.help), '[', "\\["), ']', "\\]");
    for (const std::string& name : namesOf(option)) {
      const std::string suffix = value == Value::None ? ""
                                 : joinedOnly(option) ? "=-"
                                 : name.size() == 2   ? "+"
                                                      : "=";
      specifications.push_back(quoted(exclusion + repeated + name + suffix + "[" + help + "]" + action));
    }
  }
  switch (operandsOf(command)) {
    case Operands::None: break;
    case Operands::Files: specifications.push_back(quoted("*:file or folder:_files")); break;
    case Operands::WithExtension:
      specifications.push_back(quoted(":document:_files -g \"*" + std::string(extensionOf(command)) + "(-.)\""));
      break;
  }
  return specifications;
}

std::string zshTables(std::span<const OptionSpec> options) {
  std::string text =
      "# The commands, with what each does, and the options of every command,\n"
      "# which may also come without one.\n"
      "_morvane_hdr_commands() {\n"
      "  local -a commands=(\n";
  for (const CommandSpec& command : kCommands)
    text += "    " + quoted(std::string(command.name) + ":" + replaced(shortHelp(command.help), ':', "\\:")) + "\n";
  text += "  )\n  _describe -t commands command commands\n  compadd -- " + joined(namesAlone(options), " ") +
          "\n}\n\n"
          "# The options and operands of a command, given as its first argument.\n"
          "_morvane_hdr_arguments() {\n"
          "  case $1 in\n";
  for (const CommandSpec& command : kCommands)
    text += "    " + std::string(command.name) + ")\n      _arguments -S \\\n        " +
            joined(zshSpecifications(command, options), " \\\n        ") + " ;;\n";
  return text + "  esac\n}\n";
}

// "-n '__fish_seen_subcommand_from set apply'" for the options of set and
// apply; nothing for those of every command.
std::string fishCondition(Commands commands) {
  if (commands == kEveryCommand) return "";
  std::vector<std::string> names;
  for (const CommandSpec& command : kCommands)
    if ((command.bit & commands) != 0) names.emplace_back(command.name);
  return " -n '__fish_seen_subcommand_from " + joined(names, " ") + "'";
}

std::string fishValue(const OptionSpec& option) {
  switch (valueOf(option)) {
    case Value::TickName: return " -x -a '(__morvane_hdr_tick_names)'";
    case Value::Label: return " -x -a " + fishQuoted("(__morvane_hdr_labels \"" + pluralName(*option.list) + "\")");
    case Value::File: return " -r -F";
    case Value::Text: return " -x";
    case Value::Control:  // only joined, which fish does not offer
    case Value::None: break;
  }
  return {};
}

std::string fishTables(std::span<const OptionSpec> options) {
  std::string text = "set -l commands " + joined(commandNames(), " ") + "\ncomplete -c morvane-hdr -f\n";
  for (const CommandSpec& command : kCommands)
    text += "complete -c morvane-hdr -n \"not __fish_seen_subcommand_from $commands\" -a " +
            std::string(command.name) + " -d " + fishQuoted(shortHelp(command.help)) + "\n";
  for (const OptionSpec& option : options)
    text += "complete -c morvane-hdr" + fishCondition(option.commands) +
            (option.letter != 0 ? std::string(" -s ") + option.letter : "") + " -l " +
            std::string(option.name.substr(2)) + fishValue(option) + " -d " + fishQuoted(shortHelp(option.help)) +
            "\n";
  for (const CommandSpec& command : kCommands) {
    const std::string condition = fishCondition(command.bit);
    switch (operandsOf(command)) {
      case Operands::None: break;
      case Operands::Files: text += "complete -c morvane-hdr" + condition + " -F\n"; break;
      case Operands::WithExtension:
        text += "complete -c morvane-hdr" + condition + " -k -a '(__fish_complete_suffix " +
                std::string(extensionOf(command)) + ")'\n";
        break;
    }
  }
  return text;
}

}  // namespace

MadeFile manualPage(std::string_view pageTemplate, std::span<const OptionSpec> options) {
  MadeFile made;
  std::vector<bool> described(options.size());
  std::string section;
  const auto describe = [&](std::size_t i) {
    if (described[i]) made.faults.push_back(std::string(options[i].name) + " is described twice in " + section);
    described[i] = true;
    made.text += ".TP\n" + tag(options[i]) + "\n";
  };
  forEachLine(pageTemplate, [&](std::string_view line) {
    if (line.starts_with(".SH ") || line.starts_with(".SS ")) section = line.substr(4);
    constexpr std::string_view kMarker = ".\\\" @";
    if (!line.starts_with(kMarker)) {
      made.text += std::string(line) + "\n";
      return;
    }
    const std::string_view marker = line.substr(kMarker.size());
    const std::string_view word = marker.substr(0, marker.find(' '));
    const std::string_view rest = marker.substr(std::min(marker.size(), word.size() + 1));
    std::vector<std::string_view> words;  // of rest
    forEachWord(rest, [&](std::string_view each) { words.push_back(each); });
    const auto inSection = [&](const OptionSpec& option) { return optionsHeading(option.commands) == section; };
    if (word == "synopsis") {
      made.text += synopsis(options);
    } else if (word == "option") {
      const auto found = std::ranges::find_if(
          options, [&](const OptionSpec& option) { return option.name == rest && inSection(option) && !option.list; });
      if (found == options.end())
        made.faults.push_back("no option " + std::string(rest) + " belongs in the section " + section);
      else
        describe(static_cast<std::size_t>(found - options.begin()));
    } else if (word == "list-options") {
      for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].list != nullptr && inSection(options[i])) {
          describe(i);
          made.text += listOptionDescribed(options[i]);
        }
    } else if (word == "edits" && words.size() <= 2) {
      made.text += editsLine(options, words[0], words.size() == 2 ? words[1] : "");
    } else if (word == "list-keys" && words.size() >= 2 && words.size() <= 3) {
      made.text += listKeysLine(options, words[0], words[1], words.size() == 3 ? words[2] : "");
    } else {
      made.faults.push_back("unknown marker: " + std::string(line));
    }
  });
  for (std::size_t i = 0; i < options.size(); ++i)
    if (!described[i])
      made.faults.push_back("the section " + optionsHeading(options[i].commands) + " does not describe " +
                            std::string(options[i].name) +
                            (options[i].list != nullptr ? " (no @list-options)" : " (no @option line)"));
  return made;
}

MadeFile completionScript(Shell shell, std::string_view scriptTemplate, std::span<const OptionSpec> options) {
  MadeFile made;
  bool generated = false;
  forEachLine(scriptTemplate, [&](std::string_view line) {
    if (line != "# @generated") {
      made.text += std::string(line) + "\n";
      return;
    }
    generated = true;
    switch (shell) {
      case Shell::Bash: made.text += bashTables(options); break;
      case Shell::Zsh: made.text += zshTables(options); break;
      case Shell::Fish: made.text += fishTables(options); break;
    }
  });
  if (!generated) made.faults.emplace_back("the template has no line '# @generated'");
  return made;
}

}  // namespace mhe
