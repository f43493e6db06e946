#pragma once
// Which way a measurement read the packets: the container's index, our own walk of a
// transport stream, of an FLV file or of a program stream, or libavformat's packet loop. For the tests and the benchmarks, which check
// that the walk is taken and that it gives what the packet loop gives.
#include <cstdint>
#include <span>
#include <string>

#include "media/measure_recording.h"

namespace media {

enum class PacketPass { Index, TransportStreamWalk, FlvWalk, ProgramStreamWalk, PacketLoop };

struct PassChoice {
  bool walkAllowed = true;  // false: a transport stream, FLV or program stream goes through the packet loop
  PacketPass taken = PacketPass::Index;  // set by the measurement
};

MeasureResult MeasureFile(const std::string& path, const MeasureOptions& options,
                          PassChoice& pass);
MeasureResult MeasureBytes(std::span<const uint8_t> bytes, const MeasureOptions& options,
                           PassChoice& pass);
MeasureResult MeasureReader(const std::string& name, int64_t size, ReadBytesAt read,
                            const MeasureOptions& options, PassChoice& pass);
class InputBytes;
MeasureResult MeasureInput(InputBytes& input, const MeasureOptions& options, PassChoice& pass);

}  // namespace media
