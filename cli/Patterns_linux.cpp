#include "cli/Patterns.h"

namespace mhe {

// The shell has expanded every pattern: a "*" left in an argument is part
// of a file name.
std::optional<PatternMatches> expandPattern(const std::string&) { return std::nullopt; }

}  // namespace mhe
