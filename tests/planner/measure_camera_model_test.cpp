// Measure from Camera without its widgets: a user and password typed into the address moved to
// their fields and never kept, the options to read the camera with, its figures as shown, the
// record named by the address without credentials, the address and duration remembered for
// the run, and what closing asks.
#include <gtest/gtest.h>

#include "planner/measure_camera_model.h"
#include "planner/texts.h"
#include "tests/planner/measure_figures.h"

namespace {

using namespace std::chrono_literals;
using measure_test::Clip;
using planner::CameraCredentialFields;
using planner::MeasureCameraModel;

constexpr const char* kDate = "2026-05-04";

media::CameraResult Streamed(const std::string& shownAddress, const Clip& clip = {}) {
  media::CameraResult result;
  result.result = measure_test::FiguresOf(clip);
  result.shownAddress = shownAddress;
  result.seconds = 60;
  return result;
}

struct MoveCase {
  const char* name;
  CameraCredentialFields typed;
  CameraCredentialFields moved;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class CredentialsMoved : public testing::TestWithParam<MoveCase> {};

TEST_P(CredentialsMoved, LeaveTheAddress) {
  EXPECT_EQ(planner::MoveCredentialsToFields(GetParam().typed), GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialsMoved,
    testing::Values(
        MoveCase{"NoneTyped", {"rtsp://10.0.0.5/live", "", ""}, {"rtsp://10.0.0.5/live", "", ""}},
        MoveCase{"UserAndPassword",
                 {"rtsp://viewer:pa%3Ass@10.0.0.5:554/live", "", ""},
                 {"rtsp://10.0.0.5:554/live", "viewer", "pa:ss"}},
        MoveCase{"TheFieldsWin",
                 {"rtsp://someone:else@10.0.0.5/live", "viewer", "secret"},
                 {"rtsp://10.0.0.5/live", "viewer", "secret"}},
        MoveCase{"AroundWhiteSpace",
                 {" rtsp://viewer:secret@10.0.0.5/live\n", "", ""},
                 {"rtsp://10.0.0.5/live", "viewer", "secret"}},
        MoveCase{"NoAddressStillLosesThem",
                 {"http://viewer:secret@10.0.0.5/", "", ""},
                 {"http://10.0.0.5/", "", ""}}));

TEST(MeasureCameraModel, StartGivesTheOptionsWithTheCredentialsApart) {
  planner::LastCameraChoice last;
  MeasureCameraModel model("", kDate, last);
  EXPECT_EQ(model.Summary().figuresText,
            "Type the camera's address and measure its stream for the time chosen.");
  const std::optional<media::CameraOptions> options =
      model.Start({{" rtsp://viewer:secret@10.0.0.5/live ", "", ""}, 90s, true});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->address, "rtsp://10.0.0.5/live");
  EXPECT_EQ(options->user, "viewer");
  EXPECT_EQ(options->password, "secret");
  EXPECT_EQ(options->duration, 90s);
  EXPECT_TRUE(options->udp);
  EXPECT_TRUE(model.Measuring());
  EXPECT_EQ(model.Summary().figuresText, "Measuring...");
  EXPECT_FALSE(model.Start({{"rtsp://10.0.0.5/live", "", ""}, 90s, false})) << "measuring";
}

TEST(MeasureCameraModel, AnAddressThatIsNoneIsNamedAndNothingStarts) {
  for (const char* typed : {"", "http://10.0.0.5/", "rtsp://10.0.0.5:99999/live"}) {
    SCOPED_TRACE(typed);
    planner::LastCameraChoice last;
    MeasureCameraModel model("", kDate, last);
    EXPECT_FALSE(model.Start({{typed, "", ""}, 60s, false}));
    EXPECT_FALSE(model.Measuring());
    EXPECT_EQ(model.Summary().figuresText.rfind("Not a camera address: ", 0), 0u)
        << model.Summary().figuresText;
    EXPECT_FALSE(model.Summary().offer.toApply);
  }
}

TEST(MeasureCameraModel, TheRecordNamesTheCameraByItsHostAndAddressWithoutCredentials) {
  struct Case {
    const char* shown;
    const char* host;
  };
  for (const Case c : {Case{"rtsp://192.168.1.20/stream1", "192.168.1.20"},
                       Case{"rtsp://[::1]:8554/gate", "::1"},
                       Case{"rtsps://cam.example:322/a", "cam.example"}}) {
    SCOPED_TRACE(c.shown);
    planner::LastCameraChoice last;
    MeasureCameraModel model("", kDate, last);
    ASSERT_TRUE(model.Start({{std::string(c.shown), "viewer", "secret"}, 60s, false}));
    model.Finished(Streamed(c.shown));
    const planner::CameraSummary summary = model.Summary();
    EXPECT_EQ(summary.figuresText, std::string(c.shown) +
                                       "\nH.264, 1920 x 1080, 25.00 fps, read for 60.0 s\n"
                                       "Average 3000 kbps, peak 4000 kbps (busiest second), "
                                       "audio none");
    ASSERT_TRUE(summary.offer.toApply);
    const BitRateMeasurement& kept = summary.offer.toApply->measurement;
    ASSERT_EQ(kept.Recordings.size(), 1u);
    EXPECT_EQ(kept.Recordings[0].FileName, c.host);
    EXPECT_EQ(kept.Recordings[0].Address, c.shown);
    EXPECT_EQ(kept.Recordings[0].Hours, 24);
    EXPECT_EQ(kept.Recordings[0].Date, kDate);
    EXPECT_EQ(summary.offer.toApply->settings.bitRateKbps, 3000u);
  }
}

TEST(MeasureCameraModel, AStreamCutShortKeepsItsFiguresAndAFailureGivesNone) {
  planner::LastCameraChoice last;
  MeasureCameraModel model("", kDate, last);
  ASSERT_TRUE(model.Start({{"rtsp://10.0.0.5/live", "", ""}, 60s, false}));
  media::CameraResult cut = Streamed("rtsp://10.0.0.5/live");
  cut.endedEarly = media::MeasureError{media::MeasureFailure::Cancelled,
                                       "the measurement was cancelled"};
  model.Finished(cut);
  EXPECT_NE(model.Summary().figuresText.find(
                "\nStopped early (the measurement was cancelled); the figures are those so far."),
            std::string::npos);
  EXPECT_TRUE(model.Summary().offer.toApply);

  ASSERT_TRUE(model.Start({{"rtsp://10.0.0.5/live", "", ""}, 60s, false}));
  EXPECT_FALSE(model.Summary().offer.toApply) << "the figures before are gone";
  media::CameraResult refused;
  refused.result = media::MeasureError{media::MeasureFailure::CannotOpen,
                                       "the camera refused the user and password (401 "
                                       "Unauthorized)"};
  model.Finished(refused);
  EXPECT_EQ(model.Summary().figuresText,
            "Cannot be measured: the camera refused the user and password (401 Unauthorized)");
  EXPECT_FALSE(model.Summary().offer.toApply);
  EXPECT_FALSE(model.CloseQuestion());
}

TEST(MeasureCameraModel, AudioIsOfferedWhereTheStreamHasIt) {
  planner::LastCameraChoice last;
  MeasureCameraModel model("", kDate, last);
  ASSERT_TRUE(model.Start({{"rtsp://10.0.0.5/live", "", ""}, 60s, false}));
  model.Finished(Streamed("rtsp://10.0.0.5/live", {.audioKbps = 64}));
  EXPECT_TRUE(model.Summary().offer.offerAudio);
  EXPECT_EQ(model.Summary().offer.toApply->settings.bitRateKbps, 3064u);
  EXPECT_EQ(model.Summary().offer.toApply->measurement.IncludedAudioKbps, 64);
  model.SetIncludeAudio(false);
  EXPECT_EQ(model.Summary().offer.toApply->settings.bitRateKbps, 3000u);
  EXPECT_FALSE(model.Summary().offer.toApply->measurement.IncludedAudioKbps);
}

TEST(MeasureCameraModel, ClosingWithFiguresNotAppliedAsksAndKeepsThemByDefault) {
  planner::LastCameraChoice last;
  MeasureCameraModel model("", kDate, last);
  EXPECT_FALSE(model.CloseQuestion());
  ASSERT_TRUE(model.Start({{"rtsp://10.0.0.5/live", "", ""}, 60s, false}));
  EXPECT_FALSE(model.CloseQuestion()) << "measuring";
  model.Finished(Streamed("rtsp://10.0.0.5/live"));
  const std::optional<planner::Question> question = model.CloseQuestion();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->title, planner::texts::kMeasureCameraCaption);
  EXPECT_EQ(question->text, planner::texts::kDiscardMeasurement);
  EXPECT_FALSE(question->defaultYes);
}

// What the next dialog of the run opens with: never a user or password.
TEST(MeasureCameraModel, RemembersTheAddressWithoutCredentialsAndTheDurationForTheRun) {
  struct Case {
    const char* typed;
    std::chrono::seconds duration;
    const char* address;
    std::chrono::seconds kept;
  };
  for (const Case c : {Case{"rtsp://10.0.0.5/live", 90s, "rtsp://10.0.0.5/live", 90s},
                       Case{" rtsp://viewer:secret@10.0.0.5/live ", 600s, "rtsp://10.0.0.5/live",
                            600s},
                       Case{"rtsps://viewer@cam.example/a", 5s, "rtsps://cam.example/a", 10s},
                       Case{"", 100000s, "", 86400s}}) {
    SCOPED_TRACE(c.typed);
    planner::LastCameraChoice last;
    EXPECT_EQ(MeasureCameraModel("", kDate, last).Last().duration, media::kDefaultCameraDuration);
    MeasureCameraModel("", kDate, last).Remember(c.typed, c.duration);
    const MeasureCameraModel next("", kDate, last);
    EXPECT_EQ(next.Last().address, c.address);
    EXPECT_EQ(next.Last().duration, c.kept);
  }
}

}  // namespace
