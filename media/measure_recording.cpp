#include "media/measure_recording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "media/av_handles.h"
#include "media/container_data.h"
#include "media/container_facts.h"
#include "media/frame_headers.h"
#include "media/flv_walk.h"
#include "media/ps_walk.h"
#include "media/frame_tally.h"
#include "media/input_bytes.h"
#include "media/measure_passes.h"
#include "media/packet_figures.h"
#include "media/stream_figures.h"
#include "media/recording_formats.h"
#include "media/stream_search.h"
#include "media/stream_names.h"
#include "media/ts_pass.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {

// FFmpeg's allocations are capped, so that a few crafted bytes cannot ask for gigabytes.
constexpr size_t kLargestAllocation = 512u * 1024 * 1024;

void SetUpLibrariesOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Every failure reaches the caller as a reason; FFmpeg's own lines would only repeat it.
    av_log_set_level(AV_LOG_QUIET);
    av_max_alloc(kLargestAllocation);
  });
}

// What the demultiplexers of one measurement tried to open beyond the input.
struct OpenAttempts {
  int count = 0;
};

// Installed as AVFormatContext::io_open: no demultiplexer opens anything but the input.
int RefuseOpen(AVFormatContext* context, AVIOContext** /*pb*/, const char* /*url*/, int /*flags*/,
               AVDictionary** /*options*/) {
  if (context != nullptr && context->opaque != nullptr)
    ++static_cast<OpenAttempts*>(context->opaque)->count;
  return AVERROR(EPERM);
}

class Measurement {
 public:
  Measurement(InputBytes& input, std::string probeName, const MeasureOptions& options,
              PassChoice& pass)
      : input_(input),
        probeName_(std::move(probeName)),
        options_(options),
        pass_(pass),
        watch_(options.timeLimit, options.progress) {}

  MeasureResult Run();

 private:
  MeasureResult Read();
  std::variant<const AVInputFormat*, MeasureError> Probe();
  std::variant<FormatContext, MeasureError> Open(const AVInputFormat& found);
  MeasureError Failure(MeasureFailure failure, std::string reason);
  MeasureError ReadError(int code);
  std::optional<MeasureError> ChooseStreams(const AVFormatContext& format);
  bool IndexHoldsEveryPacket(const AVFormatContext& format, AVStream& stream) const;
  std::optional<MeasureError> TallyIndex(AVStream& stream, PacketTally& tally, ByteSpans& spans);
  FrameTally FreshTally(const AVFormatContext& format, bool readHeaders = false) const;
  std::optional<PsStreams> ProgramStreams(const AVFormatContext& format) const;
  std::optional<MeasureError> TallyPackets(AVFormatContext& format, FrameTally& tally);
  std::optional<MeasureError> TimeElementaryStream(FrameTally& tally, const std::string& codec);
  std::optional<MeasureError> Finish(const AVFormatContext& format, PacketTally& video,
                                     std::optional<PacketTally>& audio);

  InputBytes& input_;
  std::string probeName_;
  const MeasureOptions& options_;
  PassChoice& pass_;
  MeasureWatch watch_;
  OpenAttempts openAttempts_;
  RecordingFigures figures_;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  bool elementary_ = false;
};

MeasureError Measurement::Failure(MeasureFailure failure, std::string reason) {
  if (openAttempts_.count > 0) {
    return {MeasureFailure::OpensOtherInput,
            "the file refers to other files or addresses, which are not opened"};
  }
  if (watch_.Stopped()) return watch_.StopError();
  return {failure, std::move(reason)};
}

MeasureError Measurement::ReadError(int code) {
  return Failure(MeasureFailure::Damaged,
                 "the file is damaged or cut off (" + ErrorText(code) + ")");
}

std::variant<const AVInputFormat*, MeasureError> Measurement::Probe() {
  if (input_.Size() == 0) return MeasureError{MeasureFailure::Empty, "the file is empty"};
  AVIOContext* io = input_.Context(watch_);
  if (io == nullptr) return MeasureError{MeasureFailure::Damaged, "not enough memory to read the file"};
  const AVInputFormat* found = nullptr;
  const int score = av_probe_input_buffer2(io, &found, probeName_.c_str(), nullptr, 0, 0);
  if (score < 0 || found == nullptr) {
    if (watch_.Stopped()) return watch_.StopError();
    return MeasureError{MeasureFailure::NotRecognised,
                        "not a recording: no video container format fits its content"};
  }
  if (auto refusal = RefusalOf(*found)) return *refusal;
  // A weak guess may rest on the file's name alone: a text renamed .mp4 is no MP4.
  if (score < AVPROBE_SCORE_RETRY && !probeName_.empty() && !ContentAloneFits(input_, *found)) {
    return MeasureError{MeasureFailure::NotRecognised,
                        "not a recording: its content is no video format, whatever its name says"};
  }
  return found;
}

std::variant<FormatContext, MeasureError> Measurement::Open(const AVInputFormat& found) {
  AVIOContext* io = input_.Context(watch_);
  FormatContext format(avformat_alloc_context());
  if (io == nullptr || !format) {
    return MeasureError{MeasureFailure::Damaged, "not enough memory to read the file"};
  }
  // Each opening reads from the start.
  if (avio_seek(io, 0, SEEK_SET) < 0) return ReadError(AVERROR(EIO));
  format->pb = io;
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // A transport stream carries each frame in a packet of its own, so FFmpeg's parser, which
  // scans every byte for frame boundaries, is not needed to find them.
  if (NameListHas(found.name, "mpegts")) format->flags |= AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN;
  // So does an FLV file, a tag a frame, with the keyframe flag in the tag.
  if (NameListHas(found.name, "flv") || NameListHas(found.name, "live_flv"))
    format->flags |= AVFMT_FLAG_NOPARSE;
  format->interrupt_callback = {&MeasureWatch::Interrupted, &watch_};
  format->opaque = &openAttempts_;
  format->io_open = &RefuseOpen;
  std::unique_ptr<AVDictionary, DictionaryFree> settings;
  {
    AVDictionary* raw = nullptr;
    // Belt and braces behind io_open: nothing but local files, and no decoder for probing.
    av_dict_set(&raw, "protocol_whitelist", "file", 0);
    av_dict_set(&raw, "codec_whitelist", "none", 0);
    av_dict_set(&raw, "enable_drefs", "0", 0);
    av_dict_set(&raw, "use_absolute_path", "0", 0);
    settings.reset(raw);
  }
  AVFormatContext* raw = format.release();
  AVDictionary* rawSettings = settings.release();
  const int opened = avformat_open_input(&raw, "", &found, &rawSettings);
  settings.reset(rawSettings);
  // On failure avformat_open_input has freed the context (but not our I/O context).
  if (opened == AVERROR_EOF) {
    return Failure(MeasureFailure::Damaged,
                   "the file ends before its first frame: it is empty or cut off");
  }
  if (opened < 0) return ReadError(opened);
  return FormatContext(raw);
}

std::optional<MeasureError> Measurement::ChooseStreams(const AVFormatContext& format) {
  std::vector<int> videoIndexes;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream& stream = *format.streams[i];
    const AVCodecParameters& parameters = *stream.codecpar;
    // A cover picture is a still image, not the stream a camera records.
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO &&
        (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
      videoIndexes.push_back(static_cast<int>(i));
      figures_.videoStreams.push_back(
          {static_cast<int>(i), VideoStreamDisplayName(stream, videoIndexes.size())});
    } else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO && audioIndex_ < 0) {
      audioIndex_ = static_cast<int>(i);
    }
  }
  if (videoIndexes.empty()) return Failure(MeasureFailure::NoVideo, "the file has no video stream");
  const size_t chosen = options_.videoStream.value_or(0);
  if (chosen >= videoIndexes.size()) {
    return Failure(MeasureFailure::NoVideo,
                   "there is no video stream " + std::to_string(chosen + 1) + "; the file has " +
                       std::to_string(videoIndexes.size()));
  }
  figures_.measuredStream = chosen;
  videoIndex_ = videoIndexes[chosen];
  // The sound beside the pictures: that of the video's program, where the file has programs.
  for (unsigned p = 0; p < format.nb_programs; ++p) {
    const AVProgram& program = *format.programs[p];
    const auto* begin = program.stream_index;
    const auto* end = begin + program.nb_stream_indexes;
    if (std::find(begin, end, static_cast<unsigned>(videoIndex_)) == end) continue;
    for (const auto* index = begin; index != end; ++index) {
      if (*index < format.nb_streams &&
          format.streams[*index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
          (audioIndex_ < 0 || !std::count(begin, end, static_cast<unsigned>(audioIndex_)) ||
           static_cast<int>(*index) < audioIndex_))
        audioIndex_ = static_cast<int>(*index);
    }
    break;
  }
  return std::nullopt;
}

// The MP4/MOV demultiplexer lists every sample with its size, time and keyframe flag in its
// index once the header is read; the AVI demultiplexer lists every chunk but the empty ones,
// which are no packets either. Other containers index keyframes only, if anything.
bool Measurement::IndexHoldsEveryPacket(const AVFormatContext& format, AVStream& stream) const {
  const int64_t samples = stream.nb_frames;
  const int64_t entries = avformat_index_get_entries_count(&stream);
  if (NameListHas(format.iformat->name, "avi")) return entries > 0 && entries <= samples;
  return samples > 0 && entries == samples;
}

std::optional<MeasureError> Measurement::TallyIndex(AVStream& stream, PacketTally& tally,
                                                    ByteSpans& spans) {
  const int count = avformat_index_get_entries_count(&stream);
  for (int i = 0; i < count; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(&stream, i);
    if (entry == nullptr) break;
    if (entry->pos < 0 || entry->size < 0)
      return Failure(MeasureFailure::Damaged, "the file is damaged: its index is broken");
    // An index pointing past the end of the file belongs to a file that was cut off: what it
    // still holds is measured, and the figures say how much is missing (IndexedEnd).
    if (entry->pos > input_.Size() || entry->size > input_.Size() - entry->pos) continue;
    tally.Add(entry->timestamp != AV_NOPTS_VALUE ? std::optional<int64_t>(entry->timestamp)
                                                 : std::nullopt,
              static_cast<uint64_t>(entry->size), (entry->flags & AVINDEX_KEYFRAME) != 0);
    spans.Add(entry->pos, static_cast<uint64_t>(entry->size));
    if ((i & 0xFFF) == 0) {
      if (watch_.Stopped()) return watch_.StopError();
      watch_.Report(static_cast<double>(i) / count);
    }
  }
  if (watch_.Stopped()) return watch_.StopError();
  return std::nullopt;
}

// Empty tallies for the chosen streams, for a pass over the packets from the start.
FrameTally Measurement::FreshTally(const AVFormatContext& format, bool readHeaders) const {
  const AVStream& videoStream = *format.streams[videoIndex_];
  PacketTally video(videoStream.time_base.num, videoStream.time_base.den);
  std::optional<PacketTally> audio;
  if (audioIndex_ >= 0) {
    const AVRational base = format.streams[audioIndex_]->time_base;
    audio.emplace(base.num, base.den);
  }
  // Where FFmpeg's frame parser is off (transport streams) or passed by (our walk of a program
  // stream), our own reads the frame headers.
  std::unique_ptr<FrameHeaders> headers;
  if ((format.flags & AVFMT_FLAG_NOPARSE) != 0 || elementary_ || readHeaders)
    headers = FrameHeaders::ForCodec(
        videoStream.codecpar->codec_id,
        {videoStream.codecpar->extradata,
         static_cast<size_t>(std::max(videoStream.codecpar->extradata_size, 0))});
  // PES units of a transport stream may carry parts of a frame; other packets are frames.
  return FrameTally(std::move(video), std::move(audio), std::move(headers),
                    NameListHas(format.iformat->name, "mpegts"));
}

std::optional<MeasureError> Measurement::TallyPackets(AVFormatContext& format, FrameTally& tally) {
  // Streams that appear with their packets come later and are passed over as they come.
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const int index = static_cast<int>(i);
    if (index != videoIndex_ && index != audioIndex_) format.streams[i]->discard = AVDISCARD_ALL;
  }
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!packet) return Failure(MeasureFailure::Damaged, "not enough memory to read the file");
  const double size = static_cast<double>(std::max<int64_t>(input_.Size(), 1));
  int64_t frames = 0;
  for (uint64_t read = 0;; ++read) {
    const int status = av_read_frame(&format, packet.get());
    if (status == AVERROR_EOF) break;
    if (status < 0) {
      // A stream cut off mid-packet still measures up to the cut; nothing read at all does not.
      if (tally.Video().Packets() > 0 && !watch_.Stopped() && openAttempts_.count == 0) break;
      return ReadError(status);
    }
    auto time = packet->dts != AV_NOPTS_VALUE   ? std::optional<int64_t>(packet->dts)
                : packet->pts != AV_NOPTS_VALUE ? std::optional<int64_t>(packet->pts)
                                                : std::nullopt;
    const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    const uint64_t bytes = static_cast<uint64_t>(packet->size);
    // A raw stream is frames from end to end; its parser's positions are those of its reads.
    if (!elementary_) tally.Spans().Add(packet->pos, bytes);
    if (packet->stream_index == videoIndex_) {
      std::optional<int64_t> presentation;
      if (packet->pts != AV_NOPTS_VALUE) presentation = packet->pts;
      // A raw stream's frames are counted; their rate turns the count into times at the end.
      if (elementary_) {
        time = frames++;
        presentation.reset();
      }
      tally.AddVideo(time, bytes, {packet->data, static_cast<size_t>(bytes)}, key, presentation, packet->duration);
      const AVCodecParserContext* parser = av_stream_get_parser(format.streams[videoIndex_]);
      if (!tally.HavePictureSize() && parser != nullptr)
        tally.SetPictureSize(parser->width, parser->height);
    } else if (packet->stream_index == audioIndex_) {
      tally.AddAudio(time, bytes, key);
    }
    av_packet_unref(packet.get());
    if ((read & 0xFF) == 0) {
      if (watch_.Stopped()) return watch_.StopError();
      watch_.Report(static_cast<double>(avio_tell(format.pb)) / size);
    }
  }
  if (watch_.Stopped()) return watch_.StopError();
  return std::nullopt;
}

// The walk follows the "mpeg" demultiplexer with its frame parsers for H.264 video and MPEG
// audio, whose stream ids are the PES stream ids.
std::optional<PsStreams> Measurement::ProgramStreams(const AVFormatContext& format) const {
  if (std::string_view(format.iformat->name) != "mpeg") return std::nullopt;
  const AVStream& video = *format.streams[videoIndex_];
  if (video.codecpar->codec_id != AV_CODEC_ID_H264 || video.id < 0x1E0 || video.id > 0x1EF ||
      video.time_base.num != 1 || video.time_base.den != 90000)
    return std::nullopt;
  PsStreams streams;
  streams.videoId = video.id & 0xFF;
  streams.headBytes = FrameHeaders::kHeaderBytes;
  if (audioIndex_ >= 0) {
    const AVStream& audio = *format.streams[audioIndex_];
    const AVCodecID codec = audio.codecpar->codec_id;
    if ((codec != AV_CODEC_ID_MP2 && codec != AV_CODEC_ID_MP3) || audio.id < 0x1C0 ||
        audio.id > 0x1DF || audio.time_base.num != 1 || audio.time_base.den != 90000)
      return std::nullopt;
    streams.audioId = audio.id & 0xFF;
  }
  return streams;
}

// The frame rate of a raw stream: its own timing information, else the one given.
std::optional<MeasureError> Measurement::TimeElementaryStream(FrameTally& tally,
                                                              const std::string& codec) {
  VideoFigures& out = figures_.video;
  AVRational rate{0, 1};
  if (const auto own = tally.StreamFrameRate()) {
    rate = {own->first, own->second};
    out.frameRateSource = FrameRateSource::StreamTiming;
  } else if (options_.frameRate && *options_.frameRate > 0 && std::isfinite(*options_.frameRate)) {
    rate = av_d2q(*options_.frameRate, 1 << 20);
    out.frameRateSource = FrameRateSource::Given;
  }
  if (rate.num <= 0 || rate.den <= 0) {
    return Failure(MeasureFailure::NeedsFrameRate,
                   "the raw " + codec +
                       " stream carries no times and no frame rate of its own; give its frame "
                       "rate");
  }
  // One tick a frame.
  tally.Video().SetTimeBase(rate.den, rate.num);
  return std::nullopt;
}

std::optional<MeasureError> Measurement::Finish(const AVFormatContext& format,
                                                PacketTally& video,
                                                std::optional<PacketTally>& audio) {
  const AVStream* audioStream = audioIndex_ >= 0 ? format.streams[audioIndex_] : nullptr;
  if (auto error = FiguresFromTallies(*format.streams[videoIndex_], audioStream, video, audio,
                                      figures_))
    return Failure(error->failure, std::move(error->reason));
  return std::nullopt;
}

MeasureResult Measurement::Run() {
  MeasureResult result = Read();
  // A disk's error, or a file taken away meanwhile.
  if (const auto failure = input_.ReadFailure(); failure && !watch_.Stopped())
    return ReadFailedError(*failure);
  return result;
}

MeasureResult Measurement::Read() {
  SetUpLibrariesOnce();
  auto probed = Probe();
  if (auto* error = std::get_if<MeasureError>(&probed)) return *error;
  const AVInputFormat& found = *std::get<const AVInputFormat*>(probed);
  auto opened = Open(found);
  if (auto* error = std::get_if<MeasureError>(&opened)) return *error;
  // The streams and their parameters come from this opening; the packets may come from another.
  FormatContext format = std::move(std::get<FormatContext>(opened));
  figures_.container = format->iformat->long_name != nullptr ? format->iformat->long_name
                                                             : format->iformat->name;
  elementary_ = IsElementaryStream(found);
  bool readPackets = false;
  if ((format->ctx_flags & AVFMTCTX_NOHEADER) != 0 && StreamsStillToCome(*format)) {
    const int status = ReadUntilStreamsKnown(*format, watch_);
    if (watch_.Stopped()) return watch_.StopError();
    if (status < 0 || openAttempts_.count > 0) return ReadError(status);
    readPackets = true;
  }
  if (auto error = ChooseStreams(*format)) return *error;

  AVStream& videoStream = *format->streams[videoIndex_];
  AVStream* audioStream = audioIndex_ >= 0 ? format->streams[audioIndex_] : nullptr;
  figures_.fromIndex = !readPackets && IndexHoldsEveryPacket(*format, videoStream) &&
                       (audioStream == nullptr || IndexHoldsEveryPacket(*format, *audioStream));
  if (figures_.fromIndex) {
    figures_.fromIndex = PresentedInDecodeOrder(*format, videoIndex_);
    readPackets = true;
  }
  FrameTally tally = FreshTally(*format);
  std::optional<MeasureError> error;
  if (figures_.fromIndex) {
    pass_.taken = PacketPass::Index;
    error = TallyIndex(videoStream, tally.Video(), tally.Spans());
    // The container's end of the stream is the end of its last frame, unless the file ends
    // before it.
    if (videoStream.duration != AV_NOPTS_VALUE && videoStream.duration > 0 &&
        IndexedEnd(videoStream) <= input_.Size())
      tally.Video().SetEnd(videoStream.duration);
    if (!error && audioStream != nullptr)
      error = TallyIndex(*audioStream, *tally.Audio(), tally.Spans());
  } else {
    const auto streams = pass_.walkAllowed ? TsWalkableStreams(*format, videoIndex_, audioIndex_) : std::nullopt;
    WalkEnd walked =
        streams ? WalkTransportStream(input_, watch_, *streams, tally) : WalkEnd::GaveUp;
    if (walked == WalkEnd::Finished) pass_.taken = PacketPass::TransportStreamWalk;
    if (!streams && pass_.walkAllowed && FlvWalkable(*format)) {
      const FlvWalkResult flv =
          WalkFlv(input_, watch_, audioIndex_ >= 0, FrameHeaders::kHeaderBytes, tally);
      walked = flv.end;
      if (walked == WalkEnd::Finished) pass_.taken = PacketPass::FlvWalk;
    }
    const auto program = pass_.walkAllowed ? ProgramStreams(*format) : std::nullopt;
    if (program) {
      tally = FreshTally(*format, true);
      const AVRational rate = format->streams[videoIndex_]->r_frame_rate;
      tally.TimeFramesAsTheParser(
          rate.num > 0 && rate.den > 0
              ? av_rescale_rnd(1, int64_t{rate.den} * 90000, rate.num, AV_ROUND_DOWN)
              : 0);
      const PsWalkResult ps = WalkPs(input_, watch_, *program, tally);
      walked = ps.end;
      if (walked == WalkEnd::Finished) pass_.taken = PacketPass::ProgramStreamWalk;
    }
    if (walked == WalkEnd::Stopped) return watch_.StopError();
    if (walked != WalkEnd::Finished) {
      pass_.taken = PacketPass::PacketLoop;
      tally = FreshTally(*format);
      // From a fresh start: where packets were read already, from a second opening.
      FormatContext again;
      if (readPackets) {
        auto reopened = Open(found);
        if (auto* failure = std::get_if<MeasureError>(&reopened)) return *failure;
        again = std::move(std::get<FormatContext>(reopened));
      }
      error = TallyPackets(again ? *again : *format, tally);
    }
  }
  figures_.video.width = tally.Width();
  figures_.video.height = tally.Height();
  if (!error && elementary_)
    error = TimeElementaryStream(tally, CodecDisplayName(videoStream.codecpar->codec_id));
  if (!error) error = Finish(*format, tally.Video(), tally.Audio());
  if (error) return *error;
  const auto fileBytes = static_cast<uint64_t>(std::max<int64_t>(input_.Size(), 0));
  AddContainerData(input_, found, tally.Spans());
  figures_.coverage = {fileBytes, tally.Spans().Covered(fileBytes), figures_.video.durationSeconds,
                       figures_.video.durationSeconds - tally.Video().GapSeconds()};
  const int64_t indexed = std::max(IndexedEnd(videoStream),
                                   audioStream != nullptr ? IndexedEnd(*audioStream) : 0);
  if (indexed > input_.Size()) {
    figures_.coverage.describedBytes = static_cast<uint64_t>(indexed);
    figures_.coverage.describedSeconds = DescribedSeconds(*format, videoStream);
  }
  watch_.Report(1);
  return figures_;
}

// The name probing sees: the file's own name only, for formats known by their extension.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MeasureError ReadFailedError(int systemError) {
  return {MeasureFailure::CannotOpen,
          std::string("the file could not be read (") + std::strerror(systemError) + ")"};
}

MeasureResult MeasureFile(const std::string& path, const MeasureOptions& options,
                          PassChoice& pass) {
  auto opened = InputBytes::OpenFile(path);
  if (auto* error = std::get_if<MeasureError>(&opened)) return *error;
  auto& input = *std::get<std::unique_ptr<InputBytes>>(opened);
  return Measurement(input, FileNameOf(path), options, pass).Run();
}

MeasureResult MeasureBytes(std::span<const uint8_t> bytes, const MeasureOptions& options,
                           PassChoice& pass) {
  auto input = InputBytes::FromMemory(bytes);
  return MeasureInput(*input, options, pass);
}

MeasureResult MeasureInput(InputBytes& input, const MeasureOptions& options, PassChoice& pass) {
  return Measurement(input, "", options, pass).Run();
}

MeasureResult MeasureReader(const std::string& name, int64_t size, ReadBytesAt read,
                            const MeasureOptions& options, PassChoice& pass) {
  auto input = InputBytes::FromReader(size, std::move(read));
  return Measurement(*input, name, options, pass).Run();
}

MeasureResult MeasureFile(const std::string& path, const MeasureOptions& options) {
  PassChoice pass;
  return MeasureFile(path, options, pass);
}

MeasureResult MeasureBytes(std::span<const uint8_t> bytes, const MeasureOptions& options) {
  PassChoice pass;
  return MeasureBytes(bytes, options, pass);
}

MeasureResult MeasureReader(const std::string& name, int64_t size, ReadBytesAt read,
                            const MeasureOptions& options) {
  PassChoice pass;
  return MeasureReader(name, size, std::move(read), options, pass);
}

}  // namespace media
