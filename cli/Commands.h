// The commands of morvane-hdr. Each goes through every file, whatever
// happens to the others, and returns the exit status.
#pragma once

#include <istream>
#include <ostream>

#include "cli/CommandLine.h"

namespace mhe {

// Prints what the window would show of each file, and what saving it would
// change. Files are opened only for reading, whatever their size.
ExitStatus runShow(const ShowCommand& show, std::ostream& out, std::ostream& errors);

// Changes each file as the window would: open it, make the edits, save it.
ExitStatus runSet(const SetCommand& set, std::ostream& out, std::ostream& errors);

// Reads the JSON document (from in for "-") and, when all of it is valid,
// gives each file it names its settings as set would.
ExitStatus runApply(const ApplyCommand& apply, std::istream& in, std::ostream& out, std::ostream& errors);

// Lists the names of the ticks and the labels of the lists.
ExitStatus runNames(const NamesCommand& names, std::ostream& out);

}  // namespace mhe
