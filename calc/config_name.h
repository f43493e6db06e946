#pragma once
// A configuration's name as the rules take it: white space around a name is not part of it, so
// "Lobby " is the name Lobby for the duplicate-name rule and the list.
#include <string>
#include <string_view>

// The name without the white space (space, tab, line breaks) before and after it.
std::string_view TrimmedConfigName(std::string_view name);

// Whether two names are the same name: equal, case-sensitively, once trimmed.
bool SameConfigName(std::string_view a, std::string_view b);

// The name as the list and the questions show it: trimmed, on one line (see OnOneLine).
std::string ShownConfigName(std::string_view name);
