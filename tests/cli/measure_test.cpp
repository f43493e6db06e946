// ostrel-storage measure: figures per recording, the average over the day, exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"
#include "tests/media/clips.h"

namespace {

using nlohmann::json;
using namespace media_test;

// Holds two recordings of different codecs, so that figures of one cannot pass for those of the
// other. The tests below read them and never change them; a test that needs another form of a clip
// makes its own.
class Measure : public testing::Test {
 protected:
  // GoogleTest does not run a test's body once SetUp has skipped or failed fatally, so every test
  // here, those of the derived MeasureUsage included, can rely on both paths being non-empty.
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    day_ = H264Mp4();
    night_ = Clip("night_mjpeg.avi", With(Source(), {"-c:v", "mjpeg", "-q:v", "3", "{out}"}));
    ASSERT_FALSE(day_.empty());
    ASSERT_FALSE(night_.empty());
  }
  std::string day_;
  std::string night_;
};

TEST_F(Measure, AveragesTheRecordingsByTheirHours) {
  // The values after --hours pair with the recordings in the order given: 16 for day_, 8 for
  // night_.
  const ProgramResult result =
      Storage({"measure", day_, night_, "--hours", "16", "8", "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  ASSERT_EQ(document["recordings"].size(), 2u);
  // These are references into document, which must outlive them. Since it is const, operator[]
  // cannot add a missing key: a key read this way has to exist.
  const json& day = document["recordings"][0]["video"];
  const json& night = document["recordings"][1]["video"];
  EXPECT_EQ(day["codec"], "H.264");
  EXPECT_EQ(night["codec"], "MJPEG");
  EXPECT_EQ(document["recordings"][1]["hours"], 8.0);
  // Each average weighs by its hours. With 400 kbps by day and 1000 by night this gives (400 * 16
  // + 1000 * 8) / 24 = 600, where a plain mean would give 700.
  const double expected =
      (day["averageKbps"].get<double>() * 16 + night["averageKbps"].get<double>() * 8) / 24;
  EXPECT_NEAR(document["dayAverage"]["averageKbps"].get<double>(), expected, 1e-9);
  // The peak is not weighted: it is the larger of the two, expected unchanged, hence the exact
  // comparison where the average gets a tolerance.
  EXPECT_EQ(document["dayAverage"]["peakKbps"],
            std::max(day["peakKbps"].get<double>(), night["peakKbps"].get<double>()));
  EXPECT_EQ(document["dayAverage"]["hours"], 24.0);
  EXPECT_TRUE(document["failures"].empty());
}

TEST_F(Measure, TextGivesEveryFigureAndTheDayDividedEqually) {
  // Without --hours the 24 hours are shared equally, so each of the two recordings stands for 12.
  const ProgramResult result = Storage({"measure", day_, night_});
  ASSERT_EQ(result.status, 0) << result.err;
  // The figures hang together: 125 frames at 25 fps last 5 s, and a keyframe every 25 frames is
  // one each second. The newline at the end of a line keeps "125" from matching a longer number;
  // the search does not tell which recording a line belongs to.
  for (const char* line :
       {"  Codec:               H.264\n", "  Codec:               MJPEG\n",
        "  Resolution:          320 x 240\n", "  Frame rate:          25.00 fps\n",
        "  Duration:            5.000 s\n", "  Frames:              125\n",
        "  Keyframe interval:   25.0 frames (1.00 s)\n", "  Hours per day:       12\n",
        "  Audio bit-rate:      no audio\n",
        "Time-weighted average of 2 recordings over 24 hours:\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\nin\n" << result.out;
  }
  EXPECT_EQ(result.err, "");
}

// Audio for 2 hours of the day and none for 22: the audio is weighted by the hours as the video
// is, and the sum of both is given, in text and in JSON.
TEST_F(Measure, TheAudioIsWeightedByTheHoursAndAddedToTheVideo) {
  const std::string withAudio = WithAudio("audio.mp4");
  ASSERT_FALSE(withAudio.empty());
  const ProgramResult result =
      Storage({"measure", withAudio, day_, "--hours", "2", "22", "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  const double audio = document["recordings"][0]["audio"]["averageKbps"].get<double>();
  const json& day = document["dayAverage"];
  // The 22 hours without audio count as zero instead of being left out: audio of 120 kbps for 2
  // hours comes to 120 * 2 / 24 = 10 kbps over the day.
  EXPECT_NEAR(day["audioKbps"].get<double>(), audio * 2 / 24, 1e-9);
  EXPECT_EQ(day["audioHours"], 2.0);
  // Both terms are averages over the whole day, so they can be added; adding the audio's own
  // unweighted rate would give too much.
  EXPECT_NEAR(day["videoAndAudioKbps"].get<double>(),
              day["averageKbps"].get<double>() + audio * 2 / 24, 1e-9);

  // The same arguments again as text. The lines expected below are built from the JSON figures, so
  // the two formats have to agree.
  const ProgramResult text = Storage({"measure", withAudio, day_, "--hours", "2", "22"});
  ASSERT_EQ(text.status, 0) << text.err;
  // Rounds to the nearest whole number, as the text shows it: 10.4 becomes "10 kbps" and 10.5
  // becomes "11 kbps".
  const auto kbps = [](double value) { return std::to_string(std::lround(value)) + " kbps"; };
  for (const std::string& line :
       {"  Audio bit-rate:      " + kbps(audio * 2 / 24) +
            " over the day (2 of its 24 hours with audio)\n",
        "  Video + audio:       " + kbps(day["videoAndAudioKbps"].get<double>()) + "\n"}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\nin\n" << text.out;
  }
  // Without audio there is no sum to give.
  const json silent = json::parse(Storage({"measure", day_, "--format", "json"}).out);
  // JSON keeps the key and gives null, while the text leaves the line out altogether.
  EXPECT_TRUE(silent["dayAverage"]["videoAndAudioKbps"].is_null());
  EXPECT_EQ(Storage({"measure", day_}).out.find("Video + audio"), std::string::npos);
}

TEST_F(Measure, ARecordingOfNoHoursIsNamedAsNotCounted) {
  // The recording with 0 hours comes first, so index 0 below is the one left out and index 1 the
  // one counted.
  const ProgramResult result =
      Storage({"measure", night_, day_, "--hours", "0", "24", "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  EXPECT_EQ(document["recordings"][0]["counted"], false);
  EXPECT_EQ(document["recordings"][1]["counted"], true);
  const json& day = document["dayAverage"];
  // Counts only the recordings that have hours; the one left out is listed by its path in
  // notCounted.
  EXPECT_EQ(day["recordings"], 1);
  EXPECT_EQ(day["notCounted"], json::array({night_}));
  // One recording over all 24 hours averages to its own rate. The comparison allows for the last
  // bits lost in multiplying and dividing by the hours.
  EXPECT_DOUBLE_EQ(day["averageKbps"].get<double>(),
                   document["recordings"][1]["video"]["averageKbps"].get<double>());
  // A recording of no hours must not raise the day's peak either.
  EXPECT_EQ(day["peakKbps"], document["recordings"][1]["video"]["peakKbps"]);

  const ProgramResult text = Storage({"measure", night_, day_, "--hours", "0", "24"});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const std::string& line :
       {std::string("  Hours per day:       0 (not counted)\n"),
        std::string("Time-weighted average of 1 recording over 24 hours:\n"),
        "  Not counted:         " + night_ + " (0 hours)\n"}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\nin\n" << text.out;
  }
}

// A file whose tail holds only zeros, as a recorder that sets the size aside leaves it.
TEST_F(Measure, SaysHowMuchOfAFileItsFiguresCover) {
  ScratchDirectory folder;
  const std::string tailed = folder.File("tailed.ts");
  // The clip is copied because the file is made longer below, and other tests use the original.
  std::filesystem::copy_file(H264Ts(), tailed);
  const auto clipBytes = std::filesystem::file_size(tailed);
  // Growing a file this way fills the new part with zeros, here 4 MiB after the last byte of the
  // clip.
  std::filesystem::resize_file(tailed, clipBytes + 4 * 1024 * 1024);
  const ProgramResult result = Storage({"measure", tailed, "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json coverage = json::parse(result.out)["recordings"][0]["coverage"];
  EXPECT_EQ(coverage["whole"], false);
  EXPECT_EQ(coverage["fileBytes"], clipBytes + 4 * 1024 * 1024);
  // An upper bound only: the covered bytes may end before the clip does, but may not reach into
  // the zeros.
  EXPECT_LE(coverage["coveredBytes"].get<uint64_t>(), clipBytes);
  // Bytes and seconds are covered separately: the tail adds size but no time, so the file is
  // covered in part while its duration is covered in full.
  EXPECT_EQ(coverage["coveredSeconds"], coverage["durationSeconds"]);

  const ProgramResult text = Storage({"measure", tailed});
  char covered[128];
  // A MB here is 1024 * 1024 bytes. The expected text stops at the bracket, before the percentage
  // of bytes, which is not checked; the next expectation takes up the line after it.
  std::snprintf(covered, sizeof covered, "  Covered:             %.1f of the file's %.1f MB (",
                coverage["coveredBytes"].get<double>() / (1024 * 1024),
                coverage["fileBytes"].get<double>() / (1024 * 1024));
  EXPECT_NE(text.out.find(covered), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(" %) and 5.0 s of its 5.0 s (100.0 %); the rest holds no packets\n"),
            std::string::npos)
      << text.out;
  // The counterpart: an untouched clip is whole, and the text then has no "Covered:" line.
  const json whole = json::parse(Storage({"measure", day_, "--format", "json"}).out);
  EXPECT_EQ(whole["recordings"][0]["coverage"]["whole"], true);
  EXPECT_EQ(Storage({"measure", day_}).out.find("Covered:"), std::string::npos);
}

// Files joined end to end, and a file cut short before the media its index describes: the text
// and the JSON name each, and neither is "Covered" in part.
TEST_F(Measure, NamesJoinsAndAFileCutShort) {
  // The second clip's times start an hour later, so they jump where the first ends, at 5 s. The
  // duration expected is 5 + 5 = 10 s, without the hour between.
  const std::string joined = JoinedClip(
      "cli_joined.ts",
      {WithAudio("audio.ts"), WithAudio("audio_later.ts", {"-output_ts_offset", "3600"})});
  // With the index at the front of the MP4, the beginning of the file still describes all the
  // media, which is how the missing end can be noticed.
  const std::string cut = HeadClip("cli_cut.mp4", FaststartMp4(), 0.6);
  ASSERT_FALSE(joined.empty());
  ASSERT_FALSE(cut.empty());
  const ProgramResult text = Storage({"measure", joined, cut});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("  Parts:               2 parts joined: times jump at 5.0 s\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  Duration:            10.000 s\n"), std::string::npos) << text.out;
  // The position is kept so that the next search starts at this line and cannot match text printed
  // before it.
  const size_t cutLine = text.out.find("  Cut short:           the file ends at 0.");
  ASSERT_NE(cutLine, std::string::npos) << text.out;
  EXPECT_NE(text.out.find(" s of 5.0 s measured\n", cutLine), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("Covered:"), std::string::npos) << text.out;

  const ProgramResult result = Storage({"measure", joined, cut, "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  const json& parts = document["recordings"][0];
  EXPECT_EQ(parts["video"]["parts"], 2);
  // Fatal on a wrong size, since the next line reads the first element.
  ASSERT_EQ(parts["video"]["jumpsAtSeconds"].size(), 1u);
  EXPECT_NEAR(parts["video"]["jumpsAtSeconds"][0].get<double>(), 5, 0.01);
  EXPECT_EQ(parts["coverage"]["whole"], true);
  EXPECT_TRUE(parts["coverage"]["cut"].is_null());
  const json& coverage = document["recordings"][1]["coverage"];
  EXPECT_EQ(coverage["whole"], false);
  // Everything the file holds was read, yet it is not whole: of 1000 bytes described with 600
  // present, coveredBytes and fileBytes are both 600 and describedBytes is more than either.
  EXPECT_EQ(coverage["coveredBytes"], coverage["fileBytes"]);
  EXPECT_GT(coverage["cut"]["describedBytes"].get<uint64_t>(), coverage["fileBytes"].get<uint64_t>());
  EXPECT_NEAR(coverage["cut"]["describedSeconds"].get<double>(), 5, 0.05);
  // A missing end is not a join, so the recording remains one part.
  EXPECT_EQ(document["recordings"][1]["video"]["parts"], 1);
}

TEST_F(Measure, AFileThatCannotBeMeasuredFailsTheRunAndLeavesNoAverage) {
  ScratchDirectory folder;
  const std::string playlist = folder.File("cameras.m3u8");
  // The playlist names a clip that can be measured, so the refusal is due to the playlist itself
  // and not to what it refers to.
  std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:5,\n" << day_
                          << "\n#EXT-X-ENDLIST\n";
  const ProgramResult result = Storage({"measure", day_, playlist});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, playlist +
                            ": an HLS playlist, which refers to other files or addresses; "
                            "measure a recording itself\n");
  // The good recording's figures are still printed. Only the average is withheld, as it would
  // stand for a day with one recording missing.
  EXPECT_NE(result.out.find(day_ + "\n"), std::string::npos);
  EXPECT_EQ(result.out.find("Time-weighted average"), std::string::npos);
}

// After "--" every argument is a file, also one whose name starts with "-" like an option.
TEST_F(Measure, NamesThatLookLikeOptionsAreFilesAfterTwoDashes) {
  ScratchDirectory folder;
  for (const char* name : {"-h.mp4", "-x.mp4", "--days.mp4"})
    std::filesystem::copy_file(day_, folder.File(name));
  // The names are passed bare, because a directory in front of them would hide the leading dash
  // that is being tested.
  ProgramRun run{kStorageProgram, {"measure", "--", "-h.mp4", "-x.mp4", "--days.mp4"}, {}, {},
                 folder.File("")};
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  for (const char* name : {"-h.mp4\n", "-x.mp4\n", "--days.mp4\n"})
    EXPECT_NE(result.out.find(name), std::string::npos) << name << result.out;
  EXPECT_NE(result.out.find("Time-weighted average of 3 recordings"), std::string::npos);

  // Without "--" they are no options the command knows (-h.mp4 is not the help), and the
  // message says where such a file goes.
  for (const char* name : {"-h.mp4", "-x.mp4", "-q.mp4", "--days.mp4"}) {
    SCOPED_TRACE(name);
    // Only the arguments are replaced; the rest of the run stays as above. No -q.mp4 was copied,
    // yet the same message is expected, so it cannot depend on the file being there.
    run.arguments = {"measure", name};
    const ProgramResult option = RunProgram(run);
    // Status 2 marks a usage error, as against 1 for a recording that could not be measured.
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.err, std::string("ostrel-storage: unknown option '") + name +
                              "' (a file whose name starts with '-' goes after '--': measure -- " +
                              name + ")\nRun 'ostrel-storage --help' for usage.\n");
    EXPECT_EQ(option.out, "");
  }
}

// A raw stream without timing information asks for its rate, and says where a rate came from.
TEST_F(Measure, ARawStreamTakesItsFrameRateFromFps) {
  const std::string mjpeg = Clip("mjpeg.mjpeg", With(Source(), {"-c:v", "mjpeg", "-q:v", "5", "{out}"}));
  const std::string h264 = Clip("h264.h264", With(With(Source(), kH264), {"{out}"}));
  // Without a rate the run must fail and not assume one, since duration and bit-rate both depend
  // on it.
  const ProgramResult asked = Storage({"measure", mjpeg});
  EXPECT_EQ(asked.status, 1);
  EXPECT_EQ(asked.err, mjpeg +
                           ": the raw MJPEG stream carries no times and no frame rate of its own; "
                           "give its frame rate with --fps\n");
  // The rate given applies only where the stream has none: the MJPEG's 125 frames at 12.5 fps last
  // 10 s, while the H.264 stream keeps its own 25 fps.
  const ProgramResult given = Storage({"measure", mjpeg, h264, "--fps", "12.5"});
  ASSERT_EQ(given.status, 0) << given.err;
  for (const char* line : {"  Frame rate:          12.50 fps (given with --fps)\n",
                           "  Duration:            10.000 s\n",
                           "  Frame rate:          25.00 fps (from the stream's timing information)\n"})
    EXPECT_NE(given.out.find(line), std::string::npos) << line << "\nin\n" << given.out;
}

// One bad command line and the text that must appear in its error message.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;  // after "measure FILE"
  const char* message;                 // part of the message on standard error
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// Measure already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MeasureUsage : public Measure, public testing::WithParamInterface<UsageCase> {};

TEST_P(MeasureUsage, IsAUsageError) {
  std::vector<std::string> arguments{"measure", day_};
  // The case's options follow a single valid recording, so the options alone can be at fault; it
  // is also why two hours are reported as "2 for 1".
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const ProgramResult result = Storage(arguments);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  // Nothing on standard output: the arguments are refused before any figures are printed.
  EXPECT_EQ(result.out, "");
}

// Where the message is just an option's name, only the blame is checked and not the wording. The
// lambda turns each case's name into the end of its test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureUsage,
    testing::Values(
        UsageCase{"HoursForTwo", {"--hours", "12", "12"}, "give one number of hours per recording (2 for 1)"},
        UsageCase{"MoreThanADay", {"--hours", "25"}, "hours of a recording must lie between 0 and 24"},
        UsageCase{"NotANumber", {"--hours", "day"}, "--hours"},
        UsageCase{"StreamZero", {"--stream", "0"}, "--stream"},
        UsageCase{"FpsZero", {"--fps", "0"}, "--fps: Value 0 not in range 0.1 to 1000"},
        UsageCase{"FpsNotANumber", {"--fps", "nan"}, "--fps"},
        UsageCase{"UnknownFormat", {"--format", "xml"}, "--format"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
