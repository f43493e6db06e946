#include "media/ts_walk.h"

#include <algorithm>

namespace media {

namespace {

constexpr uint8_t kSyncByte = 0x47;
// The demultiplexer's cap on one packet ("max_packet_size"): a longer unbounded PES unit comes
// out in parts, the later ones without a time.
constexpr uint64_t kLargestPacket = 204800;
constexpr size_t kPesStartBytes = 6;  // start code, stream id, PES_packet_length
constexpr size_t kPesHeaderBytes = 9;  // up to PES_header_data_length
constexpr int64_t kWrap = int64_t{1} << 33;
// libavformat puts a stream's wrap reference 60 s (of 90 kHz ticks) before its first time.
constexpr int64_t kWrapMargin = 60 * 90000;

bool HasNoPesHeader(uint8_t streamId) {
  switch (streamId) {
    case 0xBC:  // program_stream_map
    case 0xBF:  // private_stream_2
    case 0xF0:  // ECM
    case 0xF1:  // EMM
    case 0xF2:  // DSMCC
    case 0xF8:  // H.222.1 type E
    case 0xFF:  // program_stream_directory
      return true;
    default:
      return false;
  }
}

int64_t PesTime(const uint8_t* bytes) {
  // The marker bits are not checked, as the demultiplexer does not check them.
  return (int64_t{bytes[0] & 0x0E} << 29) | (int64_t{(bytes[1] << 8 | bytes[2]) >> 1} << 15) |
         ((bytes[3] << 8 | bytes[4]) >> 1);
}

}  // namespace

TsWalk::TsWalk(const TsStreams& streams, Sink sink) : streams_(streams), sink_(std::move(sink)) {
  pids_[0].pid = streams.videoPid;
  pids_[0].video = true;
  pids_[1].pid = streams.audioPid;
  pids_[0].head.reserve(streams.headBytes);
}

bool TsWalk::GiveUp(const char* why) {
  if (trouble_.empty()) trouble_ = why;
  return false;
}

bool TsWalk::Walk(std::span<const uint8_t> packets) {
  if (!trouble_.empty()) return false;
  const uint8_t* packet = packets.data();
  const uint8_t* const end = packet + packets.size() / kPacketBytes * kPacketBytes;
  for (; packet != end; packet += kPacketBytes) {
    // The block has just come from the kernel, mostly not in this core's cache.
    __builtin_prefetch(packet + 16 * kPacketBytes);
    if (!Packet(packet)) return false;
    walked_ += kPacketBytes;
  }
  return true;
}

bool TsWalk::Packet(const uint8_t* packet) {
  if (packet[0] != kSyncByte) return GiveUp("lost sync");
  if ((packet[1] & 0x80) != 0) return GiveUp("a transport error indicator");
  const int number = (packet[1] & 0x1F) << 8 | packet[2];
  Pid* pid = number == pids_[0].pid ? &pids_[0] : number == pids_[1].pid ? &pids_[1] : nullptr;
  if (pid == nullptr) return true;

  if ((packet[3] & 0xC0) != 0) return GiveUp("a scrambled packet");
  const int control = (packet[3] >> 4) & 3;
  if (control == 0) return GiveUp("a reserved adaptation field control");
  const bool hasAdaptation = (control & 2) != 0;
  const bool hasPayload = (control & 1) != 0;
  const bool discontinuity = hasAdaptation && packet[4] != 0 && (packet[5] & 0x80) != 0;
  const int counter = packet[3] & 0x0F;
  const int expected = hasPayload ? (pid->lastCounter + 1) & 0x0F : pid->lastCounter;
  if (pid->lastCounter >= 0 && !discontinuity && counter != expected)
    return GiveUp("a continuity counter out of step");
  pid->lastCounter = counter;

  size_t offset = 4;
  if (hasAdaptation) {
    offset += size_t{packet[4]} + 1;
    if (offset > kPacketBytes || (hasPayload && offset == kPacketBytes))
      return GiveUp("an adaptation field past its packet");
  }
  if (!hasPayload) return true;
  std::span<const uint8_t> payload(packet + offset, kPacketBytes - offset);
  bool emitted = false;
  if ((packet[1] & 0x40) != 0) {
    // The unit before ends where the next begins.
    if (pid->gathering && pid->gathered > 0) {
      Emit(*pid);
      emitted = true;
    }
    pid->gathered = 0;
    pid->time.reset();
    pid->presentation.reset();
    pid->head.clear();
    if (!StartUnit(*pid, payload)) return false;
  }
  if (pid->gathering && !payload.empty()) Gather(*pid, payload, emitted);
  return true;
}

bool TsWalk::StartUnit(Pid& pid, std::span<const uint8_t>& payload) {
  pid.gathering = false;
  if (payload.size() < kPesStartBytes) return GiveUp("a PES header split over packets");
  if (payload[0] != 0 || payload[1] != 0 || payload[2] != 1)
    return GiveUp("a PES unit without its start code");
  const uint8_t streamId = payload[3];
  if (streamId == 0xBE) return true;  // padding, skipped
  pid.pesLength = static_cast<uint32_t>(payload[4] << 8 | payload[5]);
  if (HasNoPesHeader(streamId)) {
    pid.headerBytes = kPesStartBytes;
  } else {
    if (payload.size() < kPesHeaderBytes) return GiveUp("a PES header split over packets");
    pid.headerBytes = static_cast<uint32_t>(kPesHeaderBytes + payload[8]);
    if (payload.size() < pid.headerBytes) return GiveUp("a PES header split over packets");
    const uint8_t timeFlags = payload[7] & 0xC0;
    const size_t timeBytes = timeFlags == 0x80 ? 5 : timeFlags == 0xC0 ? 10 : 0;
    // The demultiplexer would read times beyond a header too short for them.
    if (payload[8] < timeBytes) return GiveUp("a PES header too short for its times");
    if (timeBytes > 0) pid.presentation = PesTime(&payload[9]);
    if (timeFlags == 0x80) pid.time = pid.presentation;
    if (timeFlags == 0xC0) pid.time = PesTime(&payload[14]);
  }
  payload = payload.subspan(pid.headerBytes);
  pid.gathering = true;
  return true;
}

void TsWalk::Gather(Pid& pid, std::span<const uint8_t> payload, bool emitted) {
  // As the demultiplexer does: a unit of known length comes out as soon as it is complete and
  // what follows it up to the next unit is dropped; payload running past the length in the
  // middle of a packet, or past the cap, comes out as a packet of its own without a time.
  uint64_t largest = kLargestPacket;
  if (pid.pesLength != 0 && pid.pesLength + kPesStartBytes > pid.headerBytes)
    largest = pid.pesLength + kPesStartBytes - pid.headerBytes;
  uint64_t count = payload.size();
  if (pid.gathered > 0 && pid.gathered + count > largest) {
    Emit(pid);
    pid.pesLength = 0;
    emitted = true;
  } else if (pid.gathered == 0 && count > largest) {
    count = largest;
  }
  if (pid.video && pid.head.size() < streams_.headBytes) {
    const size_t taken = std::min<size_t>(count, streams_.headBytes - pid.head.size());
    pid.head.insert(pid.head.end(), payload.begin(), payload.begin() + taken);
  }
  pid.gathered += count;
  if (!emitted && pid.pesLength != 0 &&
      pid.headerBytes + pid.gathered == pid.pesLength + kPesStartBytes) {
    Emit(pid);
    pid.gathering = false;
  }
}

void TsWalk::Emit(Pid& pid) {
  TsUnit unit;
  unit.video = pid.video;
  unit.time = Unwrapped(pid.time);
  unit.presentation = Unwrapped(pid.presentation);
  unit.bytes = pid.gathered;
  unit.end = walked_;
  unit.head = pid.head;
  sink_(unit);
  pid.gathered = 0;
  pid.time.reset();
  pid.presentation.reset();
  pid.head.clear();
}

std::optional<int64_t> TsWalk::Unwrapped(std::optional<int64_t> time) {
  if (!time) return time;
  Timeline& line = timeline_;
  if (!line.set) {
    // Set by the first time: a stream that starts within a minute of the wrap has its times
    // after the wrap moved back below it, any other has those before its start moved past it.
    line.set = true;
    line.reference = *time - kWrapMargin;
    line.addWrap = *time < kWrap - kWrapMargin;
  }
  if (line.addWrap && *time < line.reference) return *time + kWrap;
  if (!line.addWrap && *time >= line.reference) return *time - kWrap;
  return time;
}

void TsWalk::Finish() {
  if (!trouble_.empty()) return;
  // In the order of the PIDs, as the demultiplexer empties its buffers at the end.
  std::array<Pid*, 2> order{&pids_[0], &pids_[1]};
  if (order[1]->pid >= 0 && order[1]->pid < order[0]->pid) std::swap(order[0], order[1]);
  for (Pid* pid : order) {
    if (pid->pid >= 0 && pid->gathering && pid->gathered > 0) {
      Emit(*pid);
      pid->gathering = false;
    }
  }
}

}  // namespace media
