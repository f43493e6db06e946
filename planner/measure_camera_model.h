#pragma once
// "Measure from Camera" without its widgets, for the window's dialog and the page's alike: the
// address typed (a user and password in it moved to their own fields, never shown or kept), the
// options to read the camera with, its figures as shown, and what Apply gives the editor, with
// the camera standing for the whole day. Reading the camera is the view's: it starts with the
// options Start() gives and hands the result back to Finished().
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "media/measure_camera.h"
#include "planner/measurement_offer.h"

namespace planner {

// What the dialog opens with the next time in the same run of the program: the last address
// without its user and password, and the last duration. The view that outlives the dialog
// holds it.
struct LastCameraChoice {
  std::string address;
  std::chrono::seconds duration = media::kDefaultCameraDuration;
};

// The address, user and password as the dialog's fields hold them.
struct CameraCredentialFields {
  std::string address;
  std::string user;
  std::string password;
  bool operator==(const CameraCredentialFields&) const = default;
};

struct CameraInputs {
  CameraCredentialFields fields;
  std::chrono::milliseconds duration = media::kDefaultCameraDuration;
  bool udp = false;
};

struct CameraSummary {
  std::string figuresText;  // the address shown, the figures, or why there are none
  MeasurementOffer offer;
};

// A user and password typed into the address go to their own fields, so that the password is
// shown masked from then on; the fields win where they hold a user already. Unchanged for an
// address without them.
CameraCredentialFields MoveCredentialsToFields(CameraCredentialFields fields);

class MeasureCameraModel {
 public:
  // currentResolution: the editor's, kept when it has the measured size; date: the day the
  // measurement is recorded on ("YYYY-MM-DD"); last: the choice of the run, read and kept.
  MeasureCameraModel(std::string currentResolution, std::string date, LastCameraChoice& last);

  // What the fields start with.
  const LastCameraChoice& Last() const { return last_; }
  // Kept for the next time the dialog opens: the address as typed less its user and password.
  void Remember(std::string_view typedAddress, std::chrono::seconds duration);

  // The options to read the camera with, the user and password taken out of the address; none
  // for an address that is none, which Summary() then names.
  std::optional<media::CameraOptions> Start(const CameraInputs& inputs);
  void Finished(media::CameraResult result);
  bool Measuring() const { return measuring_; }

  void SetIncludeAudio(bool include) { includeAudio_ = include; }
  bool IncludeAudio() const { return includeAudio_; }

  CameraSummary Summary() const;
  // What closing asks while there is a measurement to apply.
  std::optional<Question> CloseQuestion() const;

 private:
  CameraSummary FiguresSummary(const media::RecordingFigures& figures) const;

  std::string currentResolution_;
  std::string date_;
  LastCameraChoice& last_;
  std::optional<media::CameraResult> result_;
  std::optional<std::string> addressProblem_;  // of the address last measured
  bool measuring_ = false;
  bool includeAudio_ = true;
};

}  // namespace planner
