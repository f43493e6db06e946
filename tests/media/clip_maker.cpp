/*
 * Runs ffmpeg to make test clips once and keep them on disk, and turns ffprobe's listing into
 * packet data to compare measurements with. Clip, JoinedClip and HeadClip work alike: hash the
 * recipe into a folder, return the file if it is there, else write it under a name with the
 * process id and hard-link it to its final name. They report failure as an empty path, which
 * callers have to check. Probe runs ffprobe twice, for the stream and then for its packets.
 */
#include "tests/media/clip_maker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace media_test {

namespace {

// Reads one field of ffprobe's compact output, where '|' splits the fields. The key is compared
// only at the start of a field, so a longer name ending in it does not match: in
// "packet|pts=3600|size=42" the key "size" matches at offset 16 and gives "42". A missing key and
// an empty value both give an empty string.
std::string ValueOf(const std::string& line, const std::string& key) {
  const std::string prefix = key + "=";
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find('|', start);
    if (end == std::string::npos) end = line.size();
    if (line.compare(start, prefix.size(), prefix) == 0)
      return line.substr(start + prefix.size(), end - start - prefix.size());
    start = end + 1;
  }
  return {};
}

std::optional<int64_t> Number(const std::string& text) {
  if (text.empty() || text == "N/A") return std::nullopt;
  return std::stoll(text);
}

// The folder of a clip's recipe: a hash of the ffmpeg program's version and every argument,
// so that a changed command, or another ffmpeg, makes the clip anew.
std::string RecipeFolder(const std::vector<std::string>& ffmpegArguments) {
  static const std::string version = RunTool({"ffmpeg", "-version"}).out;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto add = [&hash](const std::string& text) {
    // The added zero byte marks where an argument ends; without it {"ab", "c"} and {"a", "bc"}
    // would share a folder.
    for (const char c : text + '\0') {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
  };
  add(version.substr(0, version.find('\n')));
  for (const std::string& argument : ffmpegArguments) add(argument);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The first clip made stays: a test that measured it must not see it replaced by another
// process's encoding, whose bytes may differ.
std::string LinkedIntoPlace(const std::filesystem::path& partial, const std::filesystem::path& clip) {
  std::error_code linkError;
  std::filesystem::create_hard_link(partial, clip, linkError);
  std::error_code ignored;
  std::filesystem::remove(partial, ignored);
  // Linking fails when the clip already exists, which is how the first one stays, and that counts
  // as success. Only a failure with no clip in place gives an empty path.
  if (linkError && !std::filesystem::exists(clip)) return {};
  return clip.string();
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments, bool captureOutput) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (captureOutput) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to be closed before the read loop, which runs until end of file.
  // With output unwanted or a failed spawn, no writer is then left and the loop ends at once.
  close(pipeEnds[1]);
  ToolResult result;
  char buffer[65536];
  ssize_t count = 0;
  while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, count);
  close(pipeEnds[0]);
  if (spawned != 0) return result;
  int status = 0;
  // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
  // block while writing and never exit.
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, the same as one that could not be started.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool HaveFfmpeg() {
  static const bool have = RunTool({"ffmpeg", "-version"}).status == 0 &&
                           RunTool({"ffprobe", "-version"}).status == 0;
  return have;
}

std::string Clip(const std::string& name, std::vector<std::string> ffmpegArguments) {
  // The recipe is hashed before "{out}" is replaced, so the process id in the partial name does
  // not change the folder. The clip's name is no part of the hash: h264.mp4 and h264.ts, made with
  // equal arguments, lie in one folder.
  const std::filesystem::path folder =
      std::filesystem::path(OSTREL_MEDIA_CLIPS) / RecipeFolder(ffmpegArguments);
  const std::filesystem::path clip = folder / name;
  if (std::filesystem::exists(clip)) return clip.string();
  std::filesystem::create_directories(folder);
  // Made under a name of its own and linked into place, so that tests running side by side
  // never see half a clip.
  const std::filesystem::path partial =
      folder / (std::to_string(getpid()) + ".partial." + name);
  // The partial name ends in the clip's own name because ffmpeg picks the container from the
  // extension. With -y it writes over a partial left by an earlier process of the same id.
  std::vector<std::string> arguments{"ffmpeg", "-nostdin", "-v", "error", "-y"};
  for (std::string& argument : ffmpegArguments)
    arguments.push_back(argument == "{out}" ? partial.string() : argument);
  if (RunTool(arguments).status != 0) return {};
  return LinkedIntoPlace(partial, clip);
}

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written under a name of its own and linked into place, as Clip does; kept under its recipe
// (what it is made of), so that a part made anew makes it anew.
std::string ClipOfBytes(const std::string& name, const std::vector<std::string>& recipe,
                        const std::function<std::string()>& bytes) {
  const std::filesystem::path clip =
      std::filesystem::path(OSTREL_MEDIA_CLIPS) / RecipeFolder(recipe) / name;
  if (std::filesystem::exists(clip)) return clip.string();
  const std::string content = bytes();
  if (content.empty()) return {};
  std::filesystem::create_directories(clip.parent_path());
  const std::filesystem::path partial =
      clip.parent_path() / (std::to_string(getpid()) + ".partial." + name);
  std::ofstream(partial, std::ios::binary) << content;
  return LinkedIntoPlace(partial, clip);
}

}  // namespace

std::string JoinedClip(const std::string& name, const std::vector<std::string>& parts) {
  std::vector<std::string> recipe{"join"};
  recipe.insert(recipe.end(), parts.begin(), parts.end());
  return ClipOfBytes(name, recipe, [&parts] {
    std::string joined;
    for (const std::string& part : parts) {
      // An empty path stands for a part that could not be made. Returning no bytes at all makes
      // ClipOfBytes write nothing, rather than keep a clip that lacks a part.
      if (part.empty()) return std::string();
      joined += ReadAll(part);
    }
    return joined;
  });
}

std::string HeadClip(const std::string& name, const std::string& whole, double part) {
  return ClipOfBytes(name, {"head", whole, std::to_string(part)}, [&] {
    if (whole.empty()) return std::string();
    const std::string bytes = ReadAll(whole);
    // Rounds down: 0.6 of 1001 bytes keeps 600. A part of 1 or more keeps the whole file.
    return bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * part));
  });
}

uint64_t ProbedStream::Bytes() const {
  uint64_t bytes = 0;
  for (const ProbedPacket& packet : packets) bytes += packet.size;
  return bytes;
}

uint64_t ProbedStream::Keyframes() const {
  return static_cast<uint64_t>(
      std::count_if(packets.begin(), packets.end(), [](const auto& p) { return p.key; }));
}

uint64_t ProbedStream::PeakSecondBytesByBruteForce() const {
  uint64_t peak = 0;
  for (const ProbedPacket& start : packets) {
    if (!start.time) continue;
    uint64_t bytes = 0;
    for (const ProbedPacket& other : packets) {
      // The second is tested in whole ticks, without rounding: at a time base of 1/90000 a packet
      // 89999 ticks after the start counts and one 90000 after does not. With frames 3600 ticks
      // apart a window thus holds at most 25.
      if (other.time && *other.time >= *start.time &&
          (*other.time - *start.time) * timeBaseNumerator < timeBaseDenominator)
        bytes += other.size;
    }
    peak = std::max(peak, bytes);
  }
  return peak;
}

// Looks for the minimum and maximum over all packets, because B-frames put presentation times out
// of order in the list. For 50 packets 3600 ticks apart and 3600 long at 1/90000, starting at 0,
// the end is 176400 + 3600 = 180000, which gives 2 s. Without any timed packet the result is 0.
double ProbedStream::PresentationSpanSeconds() const {
  std::optional<int64_t> first;
  std::optional<int64_t> end;
  for (const ProbedPacket& packet : packets) {
    if (!packet.presentation) continue;
    if (!first || *packet.presentation < *first) first = packet.presentation;
    if (!end || *packet.presentation + packet.duration > *end)
      end = *packet.presentation + packet.duration;
  }
  if (!first) return 0;
  return static_cast<double>(*end - *first) * timeBaseNumerator / timeBaseDenominator;
}

ProbedStream Probe(const std::string& path, const std::string& stream,
                   const std::vector<std::string>& demuxerOptions) {
  ProbedStream probed;
  const auto ffprobe = [&](const std::string& entries) {
    std::vector<std::string> arguments{"ffprobe", "-v", "error"};
    arguments.insert(arguments.end(), demuxerOptions.begin(), demuxerOptions.end());
    for (const char* more : {"-select_streams", stream.c_str(), "-show_entries", entries.c_str(),
                             "-of", "compact", path.c_str()})
      arguments.emplace_back(more);
    return RunTool(arguments);
  };
  const ToolResult streamInfo = ffprobe("stream=id,time_base,duration:format=duration");
  std::istringstream infoLines(streamInfo.out);
  std::string line;
  double formatDuration = 0;
  while (std::getline(infoLines, line)) {
    if (line.rfind("stream|", 0) == 0) {
      const std::string base = ValueOf(line, "time_base");
      const size_t slash = base.find('/');
      if (slash != std::string::npos) {
        probed.timeBaseNumerator = std::stoi(base.substr(0, slash));
        probed.timeBaseDenominator = std::stoi(base.substr(slash + 1));
      }
      const std::string duration = ValueOf(line, "duration");
      if (!duration.empty() && duration != "N/A") probed.durationSeconds = std::stod(duration);
      const std::string id = ValueOf(line, "id");
      // Base 0 lets stoi read hexadecimal as well: "0x100" becomes 256.
      if (!id.empty() && id != "N/A") probed.id = std::stoi(id, nullptr, 0);
    } else if (line.rfind("format|", 0) == 0) {
      const std::string duration = ValueOf(line, "duration");
      if (!duration.empty() && duration != "N/A") formatDuration = std::stod(duration);
    }
  }
  // Done after the loop, so the order of the stream and format lines does not matter.
  if (probed.durationSeconds == 0) probed.durationSeconds = formatDuration;

  const ToolResult packets = ffprobe("packet=pts,dts,duration,size,flags");
  std::istringstream packetLines(packets.out);
  while (std::getline(packetLines, line)) {
    if (line.rfind("packet|", 0) != 0) continue;
    ProbedPacket packet;
    packet.time = Number(ValueOf(line, "dts"));
    packet.presentation = Number(ValueOf(line, "pts"));
    // Each time stands in for the other, so both stay empty only when the packet has neither.
    if (!packet.time) packet.time = packet.presentation;
    if (!packet.presentation) packet.presentation = packet.time;
    packet.duration = Number(ValueOf(line, "duration")).value_or(0);
    packet.size = static_cast<uint64_t>(std::stoull(ValueOf(line, "size")));
    packet.key = ValueOf(line, "flags").find('K') != std::string::npos;
    probed.packets.push_back(packet);
  }
  // A raw stream's packets carry durations only: they follow one another.
  if (std::none_of(probed.packets.begin(), probed.packets.end(),
                   [](const ProbedPacket& packet) { return packet.time.has_value(); })) {
    // Durations of 1, 1, 1 give the times 0, 1, 2. A single packet with a time is enough to skip
    // this, so times from the file are never mixed with counted ones.
    int64_t at = 0;
    for (ProbedPacket& packet : probed.packets) {
      packet.time = packet.presentation = at;
      at += packet.duration;
    }
  }
  return probed;
}

}  // namespace media_test
