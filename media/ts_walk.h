#pragma once
// Walks the 188-byte packets of an MPEG transport stream and gives the packets of one video and
// one audio PID exactly as libavformat's demultiplexer (FFmpeg 5.1) cuts them from the PES
// units, without copying their payloads: the size, the time and, for video, the first bytes.
// What it does not follow exactly (lost sync, a transport error, scrambling, a broken
// continuity counter, a PES header split over packets or not starting with 00 00 01, an
// adaptation field past its packet) makes it give up, and the caller reads the file the
// demultiplexer's way instead. Plain C++: the tests feed it bytes directly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace media {

struct TsStreams {
  int videoPid = -1;
  int audioPid = -1;  // -1: no audio; else of the same program as the video
  // How many of a video packet's first bytes are passed on.
  size_t headBytes = 8 * 1024;
};

// One packet as the demultiplexer gives it.
struct TsUnit {
  bool video = false;
  // DTS, else PTS, in 90 kHz ticks; carried past the 33-bit wrap as libavformat does, from
  // the first time of the program (see Unwrapped).
  std::optional<int64_t> time;
  std::optional<int64_t> presentation;  // the PTS, carried past the wrap the same way
  uint64_t bytes = 0;
  uint64_t end = 0;  // about where in the walk it ends: the bytes walked before it came out
  // The first bytes of a video packet (up to TsStreams::headBytes); valid during the call.
  std::span<const uint8_t> head;
};

class TsWalk {
 public:
  static constexpr size_t kPacketBytes = 188;
  using Sink = std::function<void(const TsUnit&)>;

  TsWalk(const TsStreams& streams, Sink sink);

  // Whole packets in the file's order (a partial packet at the end of the file is left out).
  // False once the walk has given up; later calls do nothing.
  bool Walk(std::span<const uint8_t> packets);
  // The end of the file: the packets still being gathered come out.
  void Finish();
  // Why the walk gave up; empty while it has not.
  const std::string& Trouble() const { return trouble_; }

 private:
  struct Pid {
    int pid = -1;
    bool video = false;
    bool gathering = false;  // within a PES unit's payload (else skipping to the next unit)
    int lastCounter = -1;
    uint64_t gathered = 0;   // bytes of the packet being gathered
    uint32_t pesLength = 0;  // PES_packet_length; 0: unbounded
    uint32_t headerBytes = 0;
    std::optional<int64_t> time;  // as read, 33 bits
    std::optional<int64_t> presentation;
    std::vector<uint8_t> head;
  };
  struct Timeline {
    bool set = false;
    bool addWrap = true;
    int64_t reference = 0;
  };

  bool Packet(const uint8_t* packet);
  bool StartUnit(Pid& pid, std::span<const uint8_t>& payload);
  void Gather(Pid& pid, std::span<const uint8_t> payload, bool emitted);
  void Emit(Pid& pid);
  std::optional<int64_t> Unwrapped(std::optional<int64_t> time);
  bool GiveUp(const char* why);

  TsStreams streams_;
  Sink sink_;
  std::array<Pid, 2> pids_;  // video, audio
  Timeline timeline_;
  std::string trouble_;
  uint64_t walked_ = 0;  // the bytes of the packets walked
};

}  // namespace media
