// Check boxes and list entries as a user names them on the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelheader/LevelHeader.h"

namespace mhe {

// The check boxes a name stands for, as indices into kTicks. A name is a
// caption or a control name ("Fire Storm", "chkFireStorm"), compared without
// case, spaces or punctuation, so "firestorm" and "fire-storm" also name Fire
// Storm. A name that matches none exactly may be the beginning of one
// ("ghost army"). None: an unknown name; more than one: an ambiguous one
// ("fire").
std::vector<std::size_t> ticksNamed(std::string_view name);

// The check box whose caption or control name is closest to name, when one
// is close enough to be what was meant ("fire strom"): a "did you mean".
std::optional<std::size_t> tickCloseTo(std::string_view name);

// Of candidates, the one closest to typed, when one is close enough (a few
// letters apart, ignoring case); for options and commands.
std::optional<std::string_view> closestOf(std::string_view typed, const std::vector<std::string_view>& candidates);

// What a tick may be, from its groups: "spell, building or switch".
std::string tickKinds();

// The two names of a check box, the control name in a column of its own:
// "chkFireStorm               Fire Storm".
std::string tickNames(std::size_t tick);

// The entry of list with this label, ignoring case ("z" is "Z"); none for a
// label the list does not have.
std::optional<int> entryLabelled(const ListDescriptor& list, std::string_view label);

// Every label of a list, separated by blanks: "0 1 ... Z", "1 2 3 4 5".
std::string labelsOf(const ListDescriptor& list);

// What a list is called for all its entries: "map textures", and in JSON
// "mapTextures".
std::string pluralName(const ListDescriptor& list);
std::string pluralKey(const ListDescriptor& list);

// Why a label names no entry of list: "'Q' is no object bank; the object
// banks are: 1 2 3 4 5".
std::string noEntryLabelled(const ListDescriptor& list, std::string_view label);

}  // namespace mhe
