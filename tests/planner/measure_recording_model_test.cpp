// Measure from Recording without its widgets: the hours shared out as recordings come and go,
// the row left selected by Remove, measuring and measuring again, what the average counts, the
// audio included or not, what Apply gives the editor and what closing asks.
#include <gtest/gtest.h>

#include <functional>

#include "planner/measure_recording_model.h"
#include "planner/texts.h"
#include "tests/planner/measure_figures.h"

namespace {

using measure_test::Clip;
using measure_test::Failed;
using measure_test::Measured;
using planner::MeasureRecordingModel;

constexpr const char* kDate = "2026-05-04";

std::vector<planner::RecordingSource> Sources(std::initializer_list<const char*> names) {
  std::vector<planner::RecordingSource> sources;
  for (const char* name : names)
    sources.push_back({std::string("/site/") + name, std::string("/site/") + name});
  return sources;
}

// The recordings added, measured with these results.
MeasureRecordingModel MeasuredModel(std::initializer_list<const char*> names,
                                    std::vector<media::MeasureResult> results,
                                    std::string currentResolution = "") {
  MeasureRecordingModel model(std::move(currentResolution), kDate);
  model.Add(Sources(names));
  EXPECT_EQ(model.StartMeasuring().size(), results.size());
  model.Measured(results);
  return model;
}

struct HoursCase {
  const char* name;
  std::function<void(MeasureRecordingModel&)> steps;
  std::vector<double> hours;
};

void PrintTo(const HoursCase& c, std::ostream* out) { *out << c.name; }

class HoursShared : public testing::TestWithParam<HoursCase> {};

TEST_P(HoursShared, TypedHoursStayAndTheOthersShareTheRest) {
  MeasureRecordingModel model("", kDate);
  GetParam().steps(model);
  EXPECT_EQ(model.Hours(), GetParam().hours);
  for (size_t row = 0; row < model.RowCount(); ++row)
    EXPECT_EQ(model.Row(row).hours, GetParam().hours[row]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoursShared,
    testing::Values(
        HoursCase{"OneStandsForTheDay", [](auto& m) { m.Add(Sources({"day.mp4"})); }, {24}},
        HoursCase{"TwoShareItEqually",
                  [](auto& m) { m.Add(Sources({"day.mp4", "night.mkv"})); }, {12, 12}},
        HoursCase{"AddedAfterTypedHoursTakesWhatIsLeft",
                  [](auto& m) {
                    m.Add(Sources({"day.mp4"}));
                    m.TypeHours(0, 18);
                    m.Add(Sources({"night.mkv"}));
                  },
                  {18, 6}},
        HoursCase{"TheUntypedShareWhatIsLeft",
                  [](auto& m) {
                    m.Add(Sources({"day.mp4"}));
                    m.TypeHours(0, 18);
                    m.Add(Sources({"night.mkv", "dusk.mkv"}));
                  },
                  {18, 3, 3}},
        HoursCase{"RemovedGivesItsShareBack",
                  [](auto& m) {
                    m.Add(Sources({"day.mp4"}));
                    m.TypeHours(0, 18);
                    m.Add(Sources({"night.mkv", "dusk.mkv"}));
                    m.Remove(2);
                  },
                  {18, 6}},
        HoursCase{"TypedHoursFillingTheDayLeaveNone",
                  [](auto& m) {
                    m.Add(Sources({"day.mp4", "night.mkv"}));
                    m.TypeHours(0, 24);
                  },
                  {24, 0}},
        HoursCase{"EveryOneTypedStaysAsTyped",
                  [](auto& m) {
                    m.Add(Sources({"day.mp4", "night.mkv"}));
                    m.TypeHours(0, 20);
                    m.TypeHours(1, 10);
                  },
                  {20, 10}}));

TEST(MeasureRecordingModel, HoursPastTheDayGiveNoAverage) {
  MeasureRecordingModel model =
      MeasuredModel({"day.mp4", "night.mkv"}, {Measured({}), Measured({})});
  model.TypeHours(0, 20);
  model.TypeHours(1, 10);
  const planner::RecordingsSummary summary = model.Summary();
  EXPECT_EQ(summary.averageText, "Hours per day: the hours add up to more than the 24 of a day.");
  EXPECT_FALSE(summary.offer.toApply);
}

// {recordings, removed, selected after}: the next one, else the one before.
TEST(MeasureRecordingModel, RemoveLeavesTheNextRowElseTheOneBeforeSelected) {
  struct Case {
    size_t count;
    size_t removed;
    std::optional<size_t> selected;
  };
  for (const Case c : {Case{3, 0, 0}, Case{3, 1, 1}, Case{3, 2, 1}, Case{1, 0, std::nullopt}}) {
    SCOPED_TRACE(std::to_string(c.count) + " less " + std::to_string(c.removed));
    MeasureRecordingModel model("", kDate);
    for (size_t i = 0; i < c.count; ++i) model.Add(Sources({"clip.mp4"}));
    EXPECT_EQ(model.Remove(c.removed), c.selected);
    EXPECT_EQ(model.RowCount(), c.count - 1);
  }
}

TEST(MeasureRecordingModel, MeasuresWhatWaitsOnceAndShowsItsFigures) {
  MeasureRecordingModel model("", kDate);
  EXPECT_EQ(model.Summary().averageText, "Add the recordings of the camera to measure them.");
  model.Add(Sources({"day.mp4"}));
  EXPECT_EQ(model.Row(0).state, "Waiting to be measured");
  const std::vector<planner::RecordingJob> jobs = model.StartMeasuring();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].path, "/site/day.mp4");
  EXPECT_FALSE(jobs[0].options.videoStream);
  EXPECT_TRUE(model.Measuring());
  EXPECT_TRUE(model.StartMeasuring().empty());
  EXPECT_EQ(model.Summary().averageText, "Measuring...");
  EXPECT_FALSE(model.Summary().offer.toApply);
  EXPECT_EQ(model.Remove(0), 0u) << "nothing is removed while measuring";
  EXPECT_EQ(model.RowCount(), 1u);

  model.Measured({Measured({.audioKbps = 64})});
  EXPECT_FALSE(model.Measuring());
  const planner::RecordingRow row = model.Row(0);
  EXPECT_EQ(row.fileName, "day.mp4");
  EXPECT_EQ(row.shownPath, "/site/day.mp4");
  EXPECT_FALSE(row.state);
  EXPECT_EQ(row.figures, (std::vector<std::string>{"H.264", "1920 x 1080", "25.00 fps", "20.0 s",
                                                   "3000 kbps", "4000 kbps", "64 kbps"}));
  EXPECT_EQ(row.container, "QuickTime / MOV");
  EXPECT_EQ(model.Summary().averageText,
            "Time-weighted average of 1 recording over 24 hours: 3000 kbps, peak 4000 kbps "
            "(busiest second of any recording), audio 64 kbps");
  // Measured already: added recordings alone are measured next.
  model.Add(Sources({"night.mkv"}));
  const std::vector<planner::RecordingJob> next = model.StartMeasuring();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].path, "/site/night.mkv");
}

TEST(MeasureRecordingModel, ARecordingThatCannotBeMeasuredSaysWhyAndGivesNoAverage) {
  MeasureRecordingModel model =
      MeasuredModel({"day.mp4", "notes.txt"},
                    {Measured({}), Failed(media::MeasureFailure::NotRecognised,
                                          "not a recording (Tele-typewriter)")});
  EXPECT_EQ(model.Row(1).state, "Cannot be measured: not a recording (Tele-typewriter)");
  EXPECT_TRUE(model.Row(1).figures.empty());
  const planner::RecordingsSummary summary = model.Summary();
  EXPECT_EQ(summary.averageText,
            "notes.txt could not be measured; remove it to average the others.");
  EXPECT_FALSE(summary.offer.toApply);
  EXPECT_EQ(model.Remove(1), 0u);
  EXPECT_TRUE(model.Summary().offer.toApply);
}

TEST(MeasureRecordingModel, ARawStreamAsksForAFrameRateAndIsMeasuredAgainWithIt) {
  MeasureRecordingModel model = MeasuredModel(
      {"gate.mjpeg"},
      {Failed(media::MeasureFailure::NeedsFrameRate,
              "the raw MJPEG stream carries no times and no frame rate of its own; give its "
              "frame rate")});
  EXPECT_EQ(model.Row(0).state,
            "Cannot be measured: the raw MJPEG stream carries no times and no frame rate of its "
            "own; give its frame rate in Frame rate of raw streams");
  EXPECT_FALSE(model.SetRawFrameRate(std::nullopt));
  EXPECT_TRUE(model.SetRawFrameRate(12.5));
  EXPECT_FALSE(model.SetRawFrameRate(12.5));
  std::vector<planner::RecordingJob> jobs = model.StartMeasuring();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].options.frameRate, 12.5);
  media::RecordingFigures given = measure_test::FiguresOf({.codec = "MJPEG", .frameRate = 12.5});
  given.video.frameRateSource = media::FrameRateSource::Given;
  model.Measured({given});
  EXPECT_EQ(model.Row(0).figures[2], "12.50 fps (given)");
  // A rate taken from the one given is measured again with the next; none is no rate.
  EXPECT_TRUE(model.SetRawFrameRate(0));
  EXPECT_FALSE(model.StartMeasuring()[0].options.frameRate);
}

TEST(MeasureRecordingModel, AnotherVideoStreamOfAFileIsMeasuredAgain) {
  media::RecordingFigures two = measure_test::FiguresOf({});
  two.videoStreams = {{0, "Video 1: H.264, 1920 x 1080"}, {1, "Video 2: H.265, 640 x 360 (rear)"}};
  MeasureRecordingModel model = MeasuredModel({"door.ts", "day.mp4"}, {two, Measured({})});
  EXPECT_FALSE(model.StreamChoiceOf(1));
  const std::optional<planner::StreamChoice> choice = model.StreamChoiceOf(0);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->names[1], "Video 2: H.265, 640 x 360 (rear)");
  EXPECT_EQ(choice->chosen, 0u);
  EXPECT_FALSE(model.ChooseStream(0, 0)) << "the stream measured already";
  EXPECT_FALSE(model.ChooseStream(0, 2)) << "no such stream";
  EXPECT_TRUE(model.ChooseStream(0, 1));
  EXPECT_EQ(model.Row(0).state, "Waiting to be measured");
  const std::vector<planner::RecordingJob> jobs = model.StartMeasuring();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].options.videoStream, 1u);
  EXPECT_FALSE(model.ChooseStream(1, 0)) << "measuring";
}

TEST(MeasureRecordingModel, ARecordingOfNoHoursCountsInNothing) {
  MeasureRecordingModel model = MeasuredModel(
      {"day.mp4", "night.mkv"},
      {Measured({}), Measured({.codec = "H.265", .width = 640, .height = 360})});
  model.TypeHours(0, 24);
  model.TypeHours(1, 0);
  const planner::RecordingsSummary summary = model.Summary();
  EXPECT_EQ(summary.averageText,
            "Time-weighted average of 1 recording over 24 hours: 3000 kbps, peak 4000 kbps "
            "(busiest second of any recording), audio none\n"
            "night.mkv stands for 0 hours and is not counted.");
  ASSERT_TRUE(summary.offer.toApply);
  EXPECT_EQ(summary.offer.notesText, "");
  EXPECT_EQ(summary.offer.toApply->settings.encoding, "H.264");
  ASSERT_EQ(summary.offer.toApply->measurement.Recordings.size(), 1u);
  EXPECT_EQ(summary.offer.toApply->measurement.Recordings[0].FileName, "day.mp4");
  EXPECT_EQ(summary.offer.toApply->measurement.Recordings[0].Date, kDate);
}

TEST(MeasureRecordingModel, ATieInHoursIsNamed) {
  const MeasureRecordingModel model = MeasuredModel(
      {"h264.mp4", "h265.mkv"}, {Measured({}), Measured({.codec = "H.265"})});
  EXPECT_EQ(model.Summary().offer.notesText,
            "The recordings differ in codec; h264.mp4 and h265.mkv stand for the same hours, the "
            "most, and these are taken from h264.mp4, the first of them.");
}

// Audio for 6 of the day's 24 hours is weighted over the day and, ticked, added to the bit-rate.
struct AudioCase {
  const char* name;
  std::optional<double> audioKbps;  // of the 6-hour recording
  bool include;
  bool offered;
  uint32_t bitRate;
  std::optional<double> keptAudio;
};

void PrintTo(const AudioCase& c, std::ostream* out) { *out << c.name; }

class AudioIncluded : public testing::TestWithParam<AudioCase> {};

TEST_P(AudioIncluded, AddsTheDaysAudioWhereTicked) {
  const AudioCase& c = GetParam();
  MeasureRecordingModel model =
      MeasuredModel({"audio.mp4", "day.mp4"},
                    {Measured({.averageKbps = 2000, .audioKbps = c.audioKbps}),
                     Measured({.averageKbps = 3000})});
  model.TypeHours(0, 6);
  model.SetIncludeAudio(c.include);
  const planner::RecordingsSummary summary = model.Summary();
  EXPECT_EQ(summary.offer.offerAudio, c.offered);
  ASSERT_TRUE(summary.offer.toApply);
  EXPECT_EQ(summary.offer.toApply->settings.bitRateKbps, c.bitRate);
  EXPECT_EQ(summary.offer.toApply->measurement.IncludedAudioKbps, c.keptAudio);
  const bool withAudio = c.keptAudio.has_value();
  EXPECT_EQ(summary.offer.settingsText,
            "Resolution: 1920 x 1080 (1080P HD)\nFrame-rate: 25\nEncoding: H.264\nBit-rate: " +
                std::to_string(c.bitRate) + " kbps" + (withAudio ? " (video + audio)" : "") +
                ", automatic calculation off");
  if (c.offered) {
    EXPECT_NE(summary.averageText.find("audio 16 kbps over the day (6 of its 24 hours with audio)"),
              std::string::npos)
        << summary.averageText;
  }
}

// Video: (2000 × 6 + 3000 × 18) / 24 = 2750 kbps; audio: 64 × 6 / 24 = 16 kbps.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioIncluded,
    testing::Values(AudioCase{"Ticked", 64, true, true, 2766, 16},
                    AudioCase{"Cleared", 64, false, true, 2750, std::nullopt},
                    AudioCase{"NoneToInclude", std::nullopt, true, false, 2750, std::nullopt}));

// What closing the dialog asks: only while there is a measurement to apply, and No by default.
TEST(MeasureRecordingModel, ClosingAsksOnlyWhileThereIsAMeasurementToApply) {
  struct Case {
    const char* name;
    std::function<MeasureRecordingModel()> model;
    bool asks;
  };
  const Case cases[] = {
      {"NoRecordings", [] { return MeasureRecordingModel("", kDate); }, false},
      {"Measuring",
       [] {
         MeasureRecordingModel model("", kDate);
         model.Add(Sources({"day.mp4"}));
         model.StartMeasuring();
         return model;
       },
       false},
      {"Measured", [] { return MeasuredModel({"day.mp4"}, {Measured({})}); }, true},
      {"RefusedCodec", [] { return MeasuredModel({"gate.avi"}, {Measured({.codec = "MJPEG"})}); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<planner::Question> question = c.model().CloseQuestion();
    ASSERT_EQ(question.has_value(), c.asks);
    if (!question) continue;
    EXPECT_EQ(question->title, planner::texts::kMeasureRecordingCaption);
    EXPECT_EQ(question->text, planner::texts::kDiscardMeasurement);
    EXPECT_FALSE(question->defaultYes);
  }
}

TEST(MeasureRecordingModel, ACodecOfNoConfigurationCannotBeApplied) {
  const MeasureRecordingModel model =
      MeasuredModel({"gate.avi"}, {Measured({.codec = "MJPEG"})});
  const planner::MeasurementOffer offer = model.Summary().offer;
  EXPECT_FALSE(offer.toApply);
  EXPECT_EQ(offer.settingsText, "");
  EXPECT_EQ(offer.notesText,
            "Cannot apply: gate.avi is encoded in MJPEG; a configuration is encoded in H.264 or "
            "H.265 only.");
}

TEST(MeasureRecordingModel, TheCurrentResolutionIsKeptWhereItHasTheMeasuredSize) {
  for (const char* current : {"1920 x 1080 (1080P HD)", "1920 x 1080 (2.1 MP)"}) {
    const MeasureRecordingModel model = MeasuredModel({"day.mp4"}, {Measured({})}, current);
    EXPECT_EQ(model.Summary().offer.toApply->settings.resolution, current);
  }
}

}  // namespace
