#pragma once
// The diagnostic trace: a write-only channel for fallbacks the user does not see. It writes
// to standard error unless a sink is installed (tests capture it that way).
#include <functional>
#include <string_view>

using TraceSink = std::function<void(std::string_view)>;

void WriteTrace(std::string_view text);

// Installs a sink (an empty one restores standard error) and returns the previous sink.
TraceSink SetTraceSink(TraceSink sink);
