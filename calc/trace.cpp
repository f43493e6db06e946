/*
 * Passes each trace text to the one installed sink, or writes it to stderr as long as no sink is
 * set.
 */
#include "calc/trace.h"

#include <cstdio>
#include <utility>

namespace {
TraceSink& CurrentSink() {
  static TraceSink sink;
  return sink;
}
}  // namespace

void WriteTrace(std::string_view text) {
  if (const TraceSink& sink = CurrentSink()) {
    sink(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

TraceSink SetTraceSink(TraceSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }
