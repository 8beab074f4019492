#include "app/LevelFolder.h"

std::optional<std::string> chooseStartFolder() { return std::nullopt; }
