#pragma once
// Test clips made with the ffmpeg program, and the packets ffprobe lists for them: the
// reference the measurement is compared with.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace media_test {

struct ToolResult {
  int status = -1;
  std::string out;
};

// Runs a program found on PATH with its standard output captured, or sent to /dev/null when
// not wanted (standard error is dropped).
ToolResult RunTool(const std::vector<std::string>& arguments, bool captureOutput = true);
bool HaveFfmpeg();  // ffmpeg and ffprobe both

// The clip of that name in the clip folder, made by ffmpeg with the arguments (which end with
// the output, written as "{out}") unless the same recipe made it already: clips are kept in a
// folder of their recipe (the arguments and ffmpeg's version), under their name. Empty when
// ffmpeg failed.
std::string Clip(const std::string& name, std::vector<std::string> ffmpegArguments);

// The clip of that name made of other clips' bytes (empty when they are not there): joined end
// to end as `cat` joins a recorder's files, or the head of one as a copy cut short leaves it.
std::string JoinedClip(const std::string& name, const std::vector<std::string>& parts);
std::string HeadClip(const std::string& name, const std::string& whole, double part);

struct ProbedPacket {
  std::optional<int64_t> time;  // dts, else pts
  std::optional<int64_t> presentation;  // pts, else dts
  int64_t duration = 0;
  uint64_t size = 0;
  bool key = false;
};

struct ProbedStream {
  int id = -1;  // the container's own number (a transport stream's PID)
  int timeBaseNumerator = 1;
  int timeBaseDenominator = 1;
  double durationSeconds = 0;  // the stream's, else the container's
  std::vector<ProbedPacket> packets;
  uint64_t Bytes() const;
  uint64_t Keyframes() const;
  // The most bytes in a window [t, t + 1 s) starting at a packet, by trying every start.
  uint64_t PeakSecondBytesByBruteForce() const;
  // From the earliest presentation time to the latest end of a packet (its time and duration).
  double PresentationSpanSeconds() const;
};

// ffprobe's packet list of a stream ("v:0", "a:0"), the demultiplexer given the options
// ("-fflags", "+noparse" lists its packets before any frame parser).
ProbedStream Probe(const std::string& path, const std::string& stream,
                   const std::vector<std::string>& demuxerOptions = {});

}  // namespace media_test
