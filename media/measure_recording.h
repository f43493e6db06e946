#pragma once
// Measures a recording's video stream (and its audio beside it) by demultiplexing only: no
// decoder is opened, and nothing but the given file or bytes is read. Formats that open other
// files or addresses (playlists, manifests, concat lists, image sequences, network sessions)
// are refused, and so is every attempt of a demultiplexer to open anything else.
//
// Thread-safe in the sense that separate calls share nothing; a window runs one on a worker
// thread and learns of it through the progress callback.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "media/recording_figures.h"

namespace media {

enum class MeasureFailure {
  CannotOpen,       // the system's reason: missing, no permission, a folder, a FIFO
  Empty,            // zero bytes
  NotRecognised,    // no format of a recording fits the bytes
  RefusedFormat,    // a format that refers to other files or addresses
  OpensOtherInput,  // the demultiplexer tried to open another file or address
  Damaged,          // cut off or broken beyond reading
  NoVideo,          // no video stream, or the one chosen does not exist
  TooShort,         // fewer than two frames with times
  NeedsFrameRate,   // a raw stream without timing information, and no frame rate given
  TimeLimit,        // took longer than MeasureOptions::timeLimit
  Cancelled,        // the progress callback asked to stop
  Unavailable,      // the program's media library cannot be loaded
};

struct MeasureError {
  MeasureFailure failure = MeasureFailure::Damaged;
  std::string reason;  // a sentence for the user, without the file's name
};

using MeasureResult = std::variant<RecordingFigures, MeasureError>;

// What a measurement stopped by its caller gives.
MeasureError CancelledError();

// What a measurement gives whose file could not be read, with the system's error (errno): a
// read that fails midway would otherwise pass for the end of the file.
MeasureError ReadFailedError(int systemError);

// Called on the measuring thread with the part done (0 to 1), at most about 20 times a second
// and once with 1 at the end. Returning false stops the measurement (MeasureFailure::Cancelled).
using MeasureProgress = std::function<bool(double done)>;

inline constexpr std::chrono::seconds kDefaultTimeLimit{120};

struct MeasureOptions {
  // The position among the file's video streams; the first when not given.
  std::optional<size_t> videoStream;
  // Frames per second of a raw elementary stream (H.264, H.265, MJPEG) whose own timing
  // information gives none; a stream that has it keeps its own.
  std::optional<double> frameRate;
  std::chrono::milliseconds timeLimit = kDefaultTimeLimit;
  MeasureProgress progress;
};

// A regular local file; the path is taken as it is (no protocol prefix is interpreted).
MeasureResult MeasureFile(const std::string& path, const MeasureOptions& options = {});

// Bytes in memory, read through the same code as a file.
MeasureResult MeasureBytes(std::span<const uint8_t> bytes, const MeasureOptions& options = {});

// Reads up to buffer.size() bytes of a file at the offset, fewer only at its end: the count,
// or a negative errno.
using ReadBytesAt = std::function<int64_t(int64_t offset, std::span<uint8_t> buffer)>;

// A file of that size kept elsewhere (a browser's File), read through the function in blocks as
// the measurement needs them, never whole. The name (without a folder) is what a file's name
// tells the format's probe.
MeasureResult MeasureReader(const std::string& name, int64_t size, ReadBytesAt read,
                            const MeasureOptions& options = {});

}  // namespace media
