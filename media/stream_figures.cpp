/*
 * Works out a recording's figures from the packet tallies of its video and, where there is one,
 * its audio. Codec and size come from the stream's parameters, the rest from counts and times,
 * with the video's duration as the divisor of the averages. An error can leave the codec names and
 * size already filled in.
 */
#include "media/stream_figures.h"

#include "media/stream_names.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

std::optional<MeasureError> FiguresFromTallies(const AVStream& stream, const AVStream* audioStream,
                                               PacketTally& video,
                                               std::optional<PacketTally>& audio,
                                               RecordingFigures& figures) {
  VideoFigures& out = figures.video;
  out.codec = CodecDisplayName(stream.codecpar->codec_id);
  out.codecName = CodecShortName(stream.codecpar->codec_id);
  // Both sides must be positive to replace the size; otherwise what figures already held stays.
  if (stream.codecpar->width > 0 && stream.codecpar->height > 0) {
    out.width = stream.codecpar->width;
    out.height = stream.codecpar->height;
  }
  if (video.Packets() == 0)
    return MeasureError{MeasureFailure::TooShort, "the video stream holds no frames"};
  const std::vector<double> runs = video.RunSeconds();
  // Stays empty when there are no runs. Runs of 10, 5 and 2 seconds give jumps at 10 and 15 and a
  // duration of 17; no jump follows the last run.
  std::optional<double> duration;
  for (size_t run = 0; run < runs.size(); ++run) {
    duration = duration.value_or(0) + runs[run];
    if (run + 1 < runs.size()) out.jumpsAtSeconds.push_back(*duration);
  }
  // Keeps the divisions below from dividing by zero.
  if (!duration || *duration <= 0) {
    return MeasureError{
        MeasureFailure::TooShort,
        "the video stream holds fewer than two frames with times, too few to measure"};
  }
  out.frames = video.Packets();
  out.keyframes = video.Keyframes();
  out.bytes = video.Bytes();
  out.durationSeconds = *duration;
  out.frameRate = static_cast<double>(out.frames) / *duration;
  out.keyframeInterval =
      out.keyframes > 0 ? static_cast<double>(out.frames) / static_cast<double>(out.keyframes) : 0;
  // For example, 1,250,000 bytes over 10 seconds are 1000 kbit/s.
  out.averageKbps = static_cast<double>(out.bytes) * 8 / *duration / 1000;
  // A recording shorter than the window has no full second to look at.
  out.peakKbps = *duration < 1 ? out.averageKbps
                               : static_cast<double>(video.PeakSecondBytes()) * 8 / 1000;

  if (audioStream != nullptr && audio && audio->Packets() > 0) {
    AudioFigures sound;
    sound.codec = CodecDisplayName(audioStream->codecpar->codec_id);
    sound.codecName = CodecShortName(audioStream->codecpar->codec_id);
    sound.bytes = audio->Bytes();
    // Over the video's duration: the sound runs beside the pictures, and the times of audio
    // packets that each carry several frames (in a transport stream) tell less.
    sound.averageKbps = static_cast<double>(sound.bytes) * 8 / *duration / 1000;
    figures.audio = sound;
  }
  return std::nullopt;
}

}  // namespace media
