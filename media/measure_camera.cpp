#include "media/measure_camera.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "calc/camera_address.h"
#include "media/av_handles.h"
#include "media/camera_answers.h"
#include "media/frame_headers.h"
#include "media/frame_tally.h"
#include "media/stream_figures.h"
#include "media/stream_names.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReportEvery = std::chrono::milliseconds(50);
// The TEARDOWN at the end goes out at once; a camera that no longer reads is not waited for.
constexpr auto kLongestClose = std::chrono::seconds(1);
// FFmpeg's RTSP demultiplexer keeps the user and password in a buffer of this size.
constexpr size_t kLongestCredentials = 127;
constexpr size_t kLargestAllocation = 512u * 1024 * 1024;

class CameraWatch;

// This thread's measurement, while one runs: the demultiplexer's notes go to its answers.
thread_local CameraAnswers* tAnswers = nullptr;
thread_local CameraWatch* tWatch = nullptr;
// The RTP packets it found lost or too late on this thread, counted on.
thread_local uint64_t tLosses = 0;

void AllowOneMoreConnection(CameraWatch& watch);

// Nothing is printed, as with the quiet level files are measured at: every failure reaches the
// caller as a reason. The notes kept are those of the camera's answers (each header byte and
// line, and a redirect), checked as they come, and of RTP packets lost or dropped as too late:
// the packet after a loss may begin a frame of its own.
void HearNotes(void* /*context*/, int /*level*/, const char* format, va_list arguments) {
  if (format == nullptr) return;
  const std::string_view text(format);
  if (text.starts_with("RTP: missed") || text.starts_with("RTP: dropping old packet")) ++tLosses;
  if (tAnswers == nullptr) return;
  if (text == "ret=%d c=%02x [%c]\n") {
    tAnswers->HeardByte();
  } else if (text == "line='%s'\n") {
    const char* line = va_arg(arguments, const char*);
    tAnswers->HeardLine(line != nullptr ? line : "");
  } else if (text.find("Redirecting to") != std::string_view::npos) {
    char message[2048];
    std::vsnprintf(message, sizeof message, format, arguments);
    const std::string_view said(message);
    const size_t to = said.find("Redirecting to ");
    std::string_view target = said.substr(to + 15);
    while (!target.empty() && std::isspace(static_cast<unsigned char>(target.back())))
      target.remove_suffix(1);
    if (tAnswers->HeardRedirect(target) && tWatch != nullptr) AllowOneMoreConnection(*tWatch);
  }
}

void SetUpLibrariesOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_QUIET);
    av_log_set_callback(&HearNotes);
    av_max_alloc(kLargestAllocation);
    avformat_network_init();
  });
}

std::string SecondsText(std::chrono::milliseconds limit) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", std::chrono::duration<double>(limit).count());
  return text;
}

int RefuseOpen(AVFormatContext* /*context*/, AVIOContext** /*pb*/, const char* /*url*/,
               int /*flags*/, AVDictionary** /*options*/) {
  return AVERROR(EPERM);
}

// The clock of one camera measurement, consulted by libavformat's interrupt callback while it
// waits on the network and by the packet loop: the answer and silence limits, the cancel
// answer of the progress callback, and the lock on further connections.
class CameraWatch {
 public:
  enum class Stop { None, Cancelled, NoAnswer, Silent, Refused, Closing };

  CameraWatch(const CameraOptions& options, const CameraAnswers& answers,
              std::string openWhitelist, std::string lockedWhitelist)
      : options_(options),
        answers_(answers),
        openWhitelist_(std::move(openWhitelist)),
        lockedWhitelist_(std::move(lockedWhitelist)),
        start_(Clock::now()) {}

  // The context whose later connections are refused once the first one is up.
  void Attach(AVFormatContext* format) { format_ = format; }

  static int Interrupted(void* opaque) { return static_cast<CameraWatch*>(opaque)->Poll() ? 1 : 0; }

  // True when the measurement must stop now.
  bool Poll() {
    LockConnections();
    const auto now = Clock::now();
    // An answer that breaks a rule stops everything at once, the TEARDOWN too: nothing more
    // goes out after it, least of all to a host it names.
    if (answers_.Refusal()) stop_ = Stop::Refused;
    if (stop_ == Stop::Closing) return now - closingSince_ >= kLongestClose;
    if (stop_ != Stop::None) return true;
    if (!firstFrame_) {
      if (now - start_ >= options_.answerLimit) stop_ = Stop::NoAnswer;
    } else if (now - lastPacket_ >= options_.silenceLimit) {
      stop_ = Stop::Silent;
    }
    Report(now);
    return stop_ != Stop::None;
  }

  void PacketArrived(bool video) {
    lastPacket_ = Clock::now();
    if (video && !firstFrame_) firstFrame_ = lastPacket_;
  }
  bool DurationReached() const {
    return firstFrame_ && Clock::now() - *firstFrame_ >= options_.duration;
  }
  double Seconds() const {
    if (!firstFrame_) return 0;
    return std::chrono::duration<double>(lastPacket_ - *firstFrame_).count();
  }
  Stop Stopped() const { return stop_; }
  void StartClosing() {
    if (stop_ == Stop::None) stop_ = Stop::Closing;
    closingSince_ = Clock::now();
  }
  // A redirect to the same camera's other path: its one connection may be made.
  void AllowOneMoreConnection() {
    if (format_ == nullptr) return;
    locked_ = false;
    av_freep(&format_->protocol_whitelist);
    format_->protocol_whitelist = av_strdup(openWhitelist_.c_str());
  }
  void ReportDone() {
    if (options_.progress && stop_ != Stop::Cancelled) options_.progress(1);
  }

 private:
  // Called from the interrupt callback, which libavformat first consults once the connection
  // to the camera is being made: any connection after it (a redirect) meets an empty list.
  void LockConnections() {
    if (locked_ || format_ == nullptr) return;
    locked_ = true;
    av_freep(&format_->protocol_whitelist);
    format_->protocol_whitelist = av_strdup(lockedWhitelist_.c_str());
  }

  void Report(Clock::time_point now) {
    if (!options_.progress) return;
    if (reported_ && now - lastReport_ < kReportEvery) return;
    reported_ = true;
    lastReport_ = now;
    double done = 0;
    if (firstFrame_) {
      done = std::chrono::duration<double>(now - *firstFrame_).count() /
             std::max(std::chrono::duration<double>(options_.duration).count(), 1e-3);
    }
    if (!options_.progress(std::clamp(done, 0.0, 1.0))) stop_ = Stop::Cancelled;
  }

  const CameraOptions& options_;
  const CameraAnswers& answers_;
  std::string openWhitelist_;
  std::string lockedWhitelist_;
  AVFormatContext* format_ = nullptr;
  bool locked_ = false;
  Clock::time_point start_;
  std::optional<Clock::time_point> firstFrame_;
  Clock::time_point lastPacket_;
  Clock::time_point lastReport_;
  Clock::time_point closingSince_;
  bool reported_ = false;
  Stop stop_ = Stop::None;
};

void AllowOneMoreConnection(CameraWatch& watch) { watch.AllowOneMoreConnection(); }

// Why the camera could not be opened, in the user's words.
MeasureError OpenFailure(int code, const CameraWatch& watch, const CameraOptions& options,
                         bool credentialsGiven, const CameraAnswers& answers) {
  const auto failed = [](std::string reason) {
    return MeasureError{MeasureFailure::CannotOpen, std::move(reason)};
  };
  switch (watch.Stopped()) {
    case CameraWatch::Stop::Cancelled:
      return CancelledError();
    case CameraWatch::Stop::NoAnswer:
      return failed("the camera did not answer within " + SecondsText(options.answerLimit));
    case CameraWatch::Stop::Refused:
      return *answers.Refusal();
    default:
      break;
  }
  if (code == AVERROR_HTTP_UNAUTHORIZED) {
    return failed(credentialsGiven
                      ? "the camera refused the user and password (401 Unauthorized)"
                      : "the camera asks for a user and password (401 Unauthorized)");
  }
  if (code == AVERROR_HTTP_FORBIDDEN)
    return failed("the camera refused access to this stream (403 Forbidden)");
  if (code == AVERROR_HTTP_NOT_FOUND)
    return failed("the camera has no stream at this address (404 Not Found)");
  if (code == AVERROR(ECONNREFUSED))
    return failed("the camera refused the connection: nothing listens at that address and port");
  if (code == AVERROR(ETIMEDOUT))
    return failed("the camera did not answer within " + SecondsText(options.answerLimit));
  if (answers.Redirected() && !answers.Followed()) {
    return failed(
        "the camera sent the measurement to another address (a redirect), which is not opened");
  }
  if (answers.Redirected()) {
    return failed("the camera sent the measurement to another path, and from there elsewhere "
                  "again; one redirect is followed");
  }
  if (code == AVERROR_INVALIDDATA || code == AVERROR_EOF) {
    return {MeasureFailure::Damaged,
            "the camera's answer is not an RTSP stream that can be read (" + ErrorText(code) +
                ")"};
  }
  return failed("the camera cannot be read (" + ErrorText(code) + ")");
}

class CameraMeasurement {
 public:
  CameraMeasurement(const CameraOptions& options, CameraAddress address)
      : options_(options),
        address_(std::move(address)),
        answers_(address_, options.udp),
        watch_(options, answers_, options.udp ? "tcp,tls,rtp,udp" : "tcp,tls",
               options.udp ? "rtp,udp" : "none") {}

  CameraResult Run();

 private:
  std::variant<FormatContext, MeasureError> Open();
  std::optional<MeasureError> ChooseStreams(const AVFormatContext& format);
  FrameTally FreshTally(const AVFormatContext& format) const;
  // Reads until the duration is up; the reason when the stream ended before.
  std::optional<MeasureError> TallyPackets(AVFormatContext& format, FrameTally& tally);
  // Why the watch stopped the measurement; nothing while it goes on.
  std::optional<MeasureError> StopReason() const;

  const CameraOptions& options_;
  CameraAddress address_;
  CameraAnswers answers_;
  CameraWatch watch_;
  RecordingFigures figures_;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
};

std::variant<FormatContext, MeasureError> CameraMeasurement::Open() {
  const bool fieldsGiven = !options_.user.empty();
  const std::string& user = fieldsGiven ? options_.user : address_.user;
  const std::string& password = fieldsGiven ? options_.password : address_.password;
  const std::string url = address_.WithCredentials(user, password);
  if (url.size() - address_.Shown().size() > kLongestCredentials + 1) {
    return MeasureError{MeasureFailure::CannotOpen,
                        "the user and password are too long (at most " +
                            std::to_string(kLongestCredentials) + " bytes together, encoded)"};
  }
  const AVInputFormat* rtsp = av_find_input_format("rtsp");
  AVFormatContext* raw = avformat_alloc_context();
  if (rtsp == nullptr || raw == nullptr) {
    avformat_free_context(raw);
    return MeasureError{MeasureFailure::CannotOpen, "this FFmpeg cannot read RTSP streams"};
  }
  raw->interrupt_callback = {&CameraWatch::Interrupted, &watch_};
  raw->io_open = &RefuseOpen;
  // Frames are told apart by their RTP times and keyframes by their headers, as in a transport
  // stream: FFmpeg's parser would scan every byte, and it leaves the first frame without a time.
  raw->flags |= AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN;
  watch_.Attach(raw);
  std::unique_ptr<AVDictionary, DictionaryFree> settings;
  {
    AVDictionary* list = nullptr;
    // The control connection, then RTP over it or over UDP; nothing else.
    av_dict_set(&list, "protocol_whitelist", options_.udp ? "tcp,tls,rtp,udp" : "tcp,tls", 0);
    av_dict_set(&list, "rtsp_transport", options_.udp ? "udp" : "tcp", 0);
    // Over UDP the RTP and RTCP sockets are connected to the camera's host (never to another
    // one: its answers are checked), so that they send to it alone and take packets only from it.
    if (options_.udp) av_dict_set(&list, "rtsp_flags", "filter_src", 0);
    av_dict_set(&list, "allowed_media_types", "video+audio", 0);
    av_dict_set(&list, "codec_whitelist", "none", 0);
    const auto socketLimit =
        std::chrono::duration_cast<std::chrono::microseconds>(options_.answerLimit).count();
    av_dict_set_int(&list, "timeout", std::max<int64_t>(socketLimit, 1), 0);
    settings.reset(list);
  }
  AVDictionary* rawSettings = settings.release();
  const int opened = avformat_open_input(&raw, url.c_str(), rtsp, &rawSettings);
  settings.reset(rawSettings);
  // On failure avformat_open_input has freed the context.
  if (opened < 0) {
    watch_.Attach(nullptr);
    return OpenFailure(opened, watch_, options_, !user.empty(), answers_);
  }
  return FormatContext(raw);
}

// The picture size from the parameter sets of the session description, where the stream's
// parameters do not say, so that the stream's name and the figures have it before any frame.
void DescribePictureSize(AVCodecParameters& parameters) {
  if (parameters.width > 0 || parameters.extradata_size <= 0) return;
  const std::unique_ptr<FrameHeaders> headers = FrameHeaders::ForCodec(parameters.codec_id);
  if (!headers) return;
  const FrameHeaders::Frame described =
      headers->Read({parameters.extradata, static_cast<size_t>(parameters.extradata_size)});
  parameters.width = described.width;
  parameters.height = described.height;
}

std::optional<MeasureError> CameraMeasurement::ChooseStreams(const AVFormatContext& format) {
  std::vector<int> videoIndexes;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    AVStream& stream = *format.streams[i];
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      DescribePictureSize(*stream.codecpar);
      videoIndexes.push_back(static_cast<int>(i));
      figures_.videoStreams.push_back(
          {static_cast<int>(i), VideoStreamDisplayName(stream, videoIndexes.size())});
    } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex_ < 0) {
      audioIndex_ = static_cast<int>(i);
    }
  }
  if (videoIndexes.empty())
    return MeasureError{MeasureFailure::NoVideo, "the camera's stream has no video"};
  const size_t chosen = options_.videoStream.value_or(0);
  if (chosen >= videoIndexes.size()) {
    return MeasureError{MeasureFailure::NoVideo,
                        "there is no video stream " + std::to_string(chosen + 1) +
                            "; the camera's stream has " + std::to_string(videoIndexes.size())};
  }
  figures_.measuredStream = chosen;
  videoIndex_ = videoIndexes[chosen];
  return std::nullopt;
}

FrameTally CameraMeasurement::FreshTally(const AVFormatContext& format) const {
  const AVRational base = format.streams[videoIndex_]->time_base;
  PacketTally video(base.num, base.den);
  std::optional<PacketTally> audio;
  if (audioIndex_ >= 0) {
    const AVRational audioBase = format.streams[audioIndex_]->time_base;
    audio.emplace(audioBase.num, audioBase.den);
  }
  // The parameter sets of the session description give the picture size before any frame.
  const AVCodecParameters& parameters = *format.streams[videoIndex_]->codecpar;
  std::unique_ptr<FrameHeaders> headers = FrameHeaders::ForCodec(parameters.codec_id);
  FrameHeaders::Frame described;
  if (headers && parameters.extradata_size > 0)
    described = headers->Read({parameters.extradata, static_cast<size_t>(parameters.extradata_size)});
  FrameTally tally(std::move(video), std::move(audio), std::move(headers));
  tally.SetPictureSize(described.width, described.height);
  return tally;
}

std::optional<MeasureError> CameraMeasurement::StopReason() const {
  switch (watch_.Stopped()) {
    case CameraWatch::Stop::Cancelled:
      return CancelledError();
    case CameraWatch::Stop::Refused:
      return answers_.Refusal();
    case CameraWatch::Stop::NoAnswer:
      return MeasureError{MeasureFailure::CannotOpen,
                          "the camera sent no video within " + SecondsText(options_.answerLimit)};
    case CameraWatch::Stop::Silent:
      return MeasureError{MeasureFailure::TimeLimit,
                          "the camera stopped sending frames: none came for " +
                              SecondsText(options_.silenceLimit)};
    default:
      return std::nullopt;
  }
}

std::optional<MeasureError> CameraMeasurement::TallyPackets(AVFormatContext& format,
                                                            FrameTally& tally) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const int index = static_cast<int>(i);
    if (index != videoIndex_ && index != audioIndex_) format.streams[i]->discard = AVDISCARD_ALL;
  }
  const AVCodecID codec = format.streams[videoIndex_]->codecpar->codec_id;
  CameraFrameTimes videoTimes(codec == AV_CODEC_ID_H264   ? CameraFrameTimes::Codec::H264
                              : codec == AV_CODEC_ID_HEVC ? CameraFrameTimes::Codec::H265
                                                          : CameraFrameTimes::Codec::Other);
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!packet) return MeasureError{MeasureFailure::Damaged, "not enough memory to read the stream"};
  bool lossBefore = false;  // since the last video packet
  while (!watch_.DurationReached()) {
    const uint64_t lossesBefore = tLosses;
    const int status = av_read_frame(&format, packet.get());
    lossBefore = lossBefore || tLosses != lossesBefore;
    if (status < 0) {
      if (auto reason = StopReason()) return reason;
      if (status == AVERROR_EOF)
        return MeasureError{MeasureFailure::Damaged, "the camera ended the stream"};
      return MeasureError{MeasureFailure::Damaged,
                          "the camera's stream broke off (" + ErrorText(status) + ")"};
    }
    const bool isVideo = packet->stream_index == videoIndex_;
    if (isVideo || packet->stream_index == audioIndex_) watch_.PacketArrived(isVideo);
    const auto time = packet->dts != AV_NOPTS_VALUE   ? std::optional<int64_t>(packet->dts)
                      : packet->pts != AV_NOPTS_VALUE ? std::optional<int64_t>(packet->pts)
                                                      : std::nullopt;
    const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    const auto bytes = static_cast<uint64_t>(packet->size);
    if (isVideo) {
      const std::span<const uint8_t> data{packet->data, static_cast<size_t>(packet->size)};
      tally.AddVideo(videoTimes.Steady(time, data, lossBefore), bytes, data, key);
      lossBefore = false;
    } else if (packet->stream_index == audioIndex_) {
      tally.AddAudio(time, bytes, key);
    }
    av_packet_unref(packet.get());
    if (watch_.Poll()) return StopReason();
  }
  return std::nullopt;
}

CameraResult CameraMeasurement::Run() {
  CameraResult out;
  out.shownAddress = address_.Shown();
  tAnswers = &answers_;
  tWatch = &watch_;
  struct Forget {
    ~Forget() {
      tAnswers = nullptr;
      tWatch = nullptr;
    }
  } forget;
  auto opened = Open();
  if (auto* error = std::get_if<MeasureError>(&opened)) {
    out.result = *error;
    return out;
  }
  FormatContext format = std::move(std::get<FormatContext>(opened));
  figures_.container = "RTSP stream";
  if (auto error = ChooseStreams(*format)) {
    watch_.StartClosing();
    out.result = *error;
    return out;
  }
  FrameTally tally = FreshTally(*format);
  const std::optional<MeasureError> ended = TallyPackets(*format, tally);
  out.seconds = watch_.Seconds();
  figures_.video.width = tally.Width();
  figures_.video.height = tally.Height();
  const AVStream* audio = audioIndex_ >= 0 ? format->streams[audioIndex_] : nullptr;
  const auto unmeasured = FiguresFromTallies(*format->streams[videoIndex_], audio, tally.Video(),
                                             tally.Audio(), figures_);
  watch_.StartClosing();
  format.reset();  // TEARDOWN
  if (unmeasured) {
    // Too little came to measure: the reason it stopped says more.
    out.result = ended ? *ended : *unmeasured;
    return out;
  }
  // A stream has no file to cover; the pauses between its frames are told as for a file.
  figures_.coverage = {0, 0, figures_.video.durationSeconds,
                       figures_.video.durationSeconds - tally.Video().GapSeconds()};
  if (!ended) watch_.ReportDone();
  out.result = figures_;
  out.endedEarly = ended;
  return out;
}

}  // namespace

CameraResult MeasureCamera(const CameraOptions& options) {
  SetUpLibrariesOnce();
  CameraResult out;
  const auto address = ParseCameraAddress(options.address);
  if (!address) {
    out.result = MeasureError{MeasureFailure::CannotOpen,
                              "not a camera address: " +
                                  CameraAddressProblem(options.address).value_or("")};
    return out;
  }
  return CameraMeasurement(options, *address).Run();
}

}  // namespace media
