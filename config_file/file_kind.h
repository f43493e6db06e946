#pragma once
// What a file is that a plan cannot be read from, known by its first bytes, so that Load says
// "UTF-16 text; save it as UTF-8" or "not a configuration file: it is a PDF document" rather than
// where the XML went wrong.
#include <optional>
#include <string>
#include <string_view>

// The reason for a file of another text encoding or of a known kind other than text; none for
// anything else (it is then told where its XML goes wrong).
std::optional<std::string> ForeignFileReason(std::string_view bytes);
