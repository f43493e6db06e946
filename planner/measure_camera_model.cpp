/*
 * Takes one camera measurement from the typed fields to an offer for the editor. Start cleans the
 * fields, checks the address and raises the measuring flag; the caller does the reading and must
 * hand the outcome to Finished, which lowers the flag. Until then Start refuses and Summary
 * reports progress only. Summary and CloseQuestion store nothing: they rebuild their answer from
 * the last result and the current audio choice.
 */
#include "planner/measure_camera_model.h"

#include <algorithm>
#include <utility>

#include "calc/camera_address.h"
#include "calc/text_format.h"
#include "planner/texts.h"

namespace planner {

namespace {

std::string Kbps(double kbps) { return FormatFixed(kbps, 0) + " kbps"; }

std::string Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  // Text of white space only ends here; past this line a last visible character must exist too, so
  // the length below is at least 1.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

// The host of the address, the name the configuration's notes use for the camera.
std::string HostOf(const std::string& shownAddress) {
  const auto address = ParseCameraAddress(shownAddress);
  if (!address) return "camera";
  const std::string& authority = address->authority;
  const size_t colon = authority.rfind(':');
  // A bracketed host holds colons of its own, so the last colon starts a port only if the text
  // does not end in ']': "[a::b]:554" loses ":554", while "[a::b]" is kept whole until its
  // brackets go.
  const bool port = colon != std::string::npos && authority.back() != ']';
  std::string host = port ? authority.substr(0, colon) : authority;
  std::erase(host, '[');
  std::erase(host, ']');
  return host;
}

std::string FiguresText(const media::CameraResult& result,
                        const media::RecordingFigures& figures) {
  const media::VideoFigures& video = figures.video;
  const std::string picture =
      video.width > 0 ? std::to_string(video.width) + " x " + std::to_string(video.height)
                      : "picture size unknown";
  std::string text = result.shownAddress;
  text += "\n" + video.codec + ", " + picture + ", " + FormatFixed(video.frameRate, 2) +
          " fps, read for " + FormatFixed(result.seconds, 1) + " s";
  text += "\nAverage " + Kbps(video.averageKbps) + ", peak " + Kbps(video.peakKbps) +
          " (busiest second), audio " +
          (figures.audio ? Kbps(figures.audio->averageKbps) : std::string("none"));
  if (result.endedEarly) {
    text += "\nStopped early (" + result.endedEarly->reason +
            "); the figures are those so far.";
  }
  return text;
}

}  // namespace

CameraCredentialFields MoveCredentialsToFields(CameraCredentialFields fields) {
  // White space around a pasted address would leave it unparsed and the credentials lost.
  const std::string typed = Trimmed(fields.address);
  // The fields come back as typed here, white space included, which is why Start trims the address
  // once more.
  if (!FindUserInformation(typed)) return fields;
  const auto address = ParseCameraAddress(typed);
  // User and password are taken as a pair, so a password typed without a user is replaced as well;
  // with a user already in its field, neither is taken.
  if (address && fields.user.empty()) {
    fields.user = address->user;
    fields.password = address->password;
  }
  fields.address = WithoutUserInformation(typed);
  return fields;
}

// The last choice is held by reference: Remember writes straight into the caller's object, which
// has to outlive this model.
MeasureCameraModel::MeasureCameraModel(std::string currentResolution, std::string date,
                                       LastCameraChoice& last)
    : currentResolution_(std::move(currentResolution)), date_(std::move(date)), last_(last) {}

void MeasureCameraModel::Remember(std::string_view typedAddress, std::chrono::seconds duration) {
  last_.address = WithoutUserInformation(Trimmed(typedAddress));
  last_.duration = std::clamp(duration, media::kShortestCameraDuration,
                              media::kLongestCameraDuration);
}

std::optional<media::CameraOptions> MeasureCameraModel::Start(const CameraInputs& inputs) {
  if (measuring_) return std::nullopt;
  const CameraCredentialFields fields = MoveCredentialsToFields(inputs.fields);
  // Dropped before the address is checked, so a refused address leaves no earlier figures behind
  // to apply.
  result_.reset();
  media::CameraOptions options;
  options.address = Trimmed(fields.address);
  addressProblem_ = CameraAddressProblem(options.address);
  if (addressProblem_) return std::nullopt;
  options.user = fields.user;
  options.password = fields.password;
  options.duration = inputs.duration;
  options.udp = inputs.udp;
  // Raised only once the options are complete; a refused address leaves it down and the user can
  // start again at once.
  measuring_ = true;
  return options;
}

void MeasureCameraModel::Finished(media::CameraResult result) {
  result_ = std::move(result);
  measuring_ = false;
}

CameraSummary MeasureCameraModel::FiguresSummary(const media::RecordingFigures& figures) const {
  // Needs a result that holds figures; Summary calls this only then, and the figures passed in are
  // part of that result.
  const std::string host = HostOf(result_->shownAddress);
  // A negative size becomes 0 before the cast, because -1 as a 32-bit unsigned number would read
  // as 4294967295.
  const MeasuredVideo video{host,
                            figures.video.codec,
                            static_cast<uint32_t>(std::max(figures.video.width, 0)),
                            static_cast<uint32_t>(std::max(figures.video.height, 0)),
                            figures.video.frameRate,
                            kHoursPerDay};
  const RecordingShare share{&figures, kHoursPerDay};
  const MeasuredFile file{host, kHoursPerDay, &figures};
  CameraSummary summary{FiguresText(*result_, figures),
                        OfferOf({{&video, 1}, {&file, 1}, AverageOverDay({&share, 1})},
                                includeAudio_, currentResolution_, date_)};
  if (summary.offer.toApply) {
    // The record names the camera by its address, without user and password.
    BitRateMeasurement& kept = summary.offer.toApply->measurement;
    // An empty measurement has no first recording to name. Plausibility is judged after the
    // address is filled in, so the check sees the measurement as it would be kept; one that fails
    // is emptied while the rest of the offer stays.
    if (!kept.IsEmpty()) kept.Recordings[0].Address = result_->shownAddress;
    if (!IsPlausible(kept)) kept = {};
  }
  return summary;
}

CameraSummary MeasureCameraModel::Summary() const {
  // The order matters: a refused address leaves no result either, so its problem has to be named
  // before the prompt for a missing result.
  if (measuring_) return {"Measuring...", {}};
  if (addressProblem_) return {"Not a camera address: " + *addressProblem_ + '.', {}};
  if (!result_) return {"Type the camera's address and measure its stream for the time chosen.", {}};
  if (const auto* figures = std::get_if<media::RecordingFigures>(&result_->result))
    return FiguresSummary(*figures);
  return {"Cannot be measured: " + std::get<media::MeasureError>(result_->result).reason, {}};
}

std::optional<Question> MeasureCameraModel::CloseQuestion() const {
  return Summary().offer.CloseQuestion(texts::kMeasureCameraCaption);
}

}  // namespace planner
