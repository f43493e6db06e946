// Results handed from the page's media module to the measuring dialog's model read back as the
// same values, every figure exact; a text that is not such a list is refused whole.
#include "media/result_json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/media/clips.h"

namespace {

using media::MeasureResult;
using media::RecordingFigures;

// Checks that ResultsJson and ResultsOfJson undo each other, and that a text which is not a proper
// list of results gives no value at all. Both tests draw on one made-up set of figures: the first
// writes it beside other kinds of result and compares what is read back, the second spoils its
// JSON one piece at a time. The spoiling searches for these values as text, so changing a figure
// here can mean changing a search string there.
RecordingFigures Made() {
  RecordingFigures figures;
  figures.container = "QuickTime / MOV";
  figures.videoStreams = {{1, "Video 1: H.264, 1920 x 1080"}, {3, "Video 2: H.265 (caf\xc3\xa9)"}};
  // A position in videoStreams, not a stream's own number: with two entries 1 is the last valid
  // value, and the refusal test uses 2 as the first invalid one.
  figures.measuredStream = 1;
  figures.video.codec = "H.265";
  figures.video.codecName = "hevc";
  figures.video.width = 1920;
  figures.video.height = 1080;
  // 8.333... has no finite decimal form, so it survives only if enough digits are written, up to
  // 17 significant ones for a double.
  figures.video.frameRate = 25.0 / 3;
  figures.video.frameRateSource = media::FrameRateSource::Given;
  // As doubles this sum is 0.30000000000000004 and not 0.3, so a rounded figure would be noticed.
  figures.video.durationSeconds = 0.1 + 0.2;
  // 4294967295 + 7 = 4294967302, which a 32-bit count would turn into 6.
  figures.video.frames = std::numeric_limits<uint32_t>::max() + 7ull;
  // Written with a fixed number of decimals this would become 0.
  figures.video.keyframeInterval = 1e-300;
  figures.video.bytes = 123456789012ull;
  figures.video.averageKbps = 4047.6251234567891;
  figures.video.peakKbps = 5712.75;
  // The second time, about 171.43, is smaller than the first, so sorting the list on the way would
  // show.
  figures.video.jumpsAtSeconds = {600.04, 1200.0 / 7};
  figures.audio = media::AudioFigures{"AAC (Advanced Audio Coding)", "aac", 40000, 64.000000001};
  figures.coverage = {1000, 900, 20.5, 19.25, 2000, 40.125};
  return figures;
}

TEST(ResultsJson, ReadBackExactly) {
  RecordingFigures silent = Made();
  silent.audio.reset();
  silent.videoStreams.resize(1);
  // Has to follow the cut to one stream: left at 1 it would point past the list, which reading
  // refuses.
  silent.measuredStream = 0;
  const std::vector<MeasureResult> given = {
      Made(), silent,
      media::MeasureError{media::MeasureFailure::NeedsFrameRate, "raw stream without timing"},
      MeasureResult(media::MeasureFile(media_test::WithAudio("audio.mp4")))};
  const std::string text = media::ResultsJson(given);
  const auto read = media::ResultsOfJson(text);
  ASSERT_TRUE(read.has_value()) << text;
  ASSERT_EQ(read->size(), given.size());
  // Writing the read results again covers written fields that are not compared one by one below.
  // It cannot show a loss made in the first writing, since a rounded figure would be written the
  // same way twice; the comparisons with Made() are for that.
  EXPECT_EQ(media::ResultsJson(*read), text);

  const auto& figures = std::get<RecordingFigures>((*read)[0]);
  const RecordingFigures made = Made();
  EXPECT_EQ(figures.video.frameRate, made.video.frameRate);
  EXPECT_EQ(figures.video.durationSeconds, made.video.durationSeconds);
  EXPECT_EQ(figures.video.keyframeInterval, made.video.keyframeInterval);
  EXPECT_EQ(figures.video.averageKbps, made.video.averageKbps);
  EXPECT_EQ(figures.video.frames, made.video.frames);
  EXPECT_EQ(figures.video.jumpsAtSeconds, made.video.jumpsAtSeconds);
  EXPECT_EQ(figures.video.frameRateSource, media::FrameRateSource::Given);
  EXPECT_EQ(figures.videoStreams[1].name, made.videoStreams[1].name);
  EXPECT_EQ(figures.audio->averageKbps, made.audio->averageKbps);
  EXPECT_EQ(figures.coverage.describedSeconds, 40.125);
  // Missing audio must stay missing and not turn into figures of zero.
  EXPECT_FALSE(std::get<RecordingFigures>((*read)[1]).audio.has_value());
  const auto& error = std::get<media::MeasureError>((*read)[2]);
  EXPECT_EQ(error.failure, media::MeasureFailure::NeedsFrameRate);
  EXPECT_EQ(error.reason, "raw stream without timing");
  // A clip measured for real: its figures as measured.
  const auto& clip = std::get<RecordingFigures>(given[3]);
  EXPECT_EQ(std::get<RecordingFigures>((*read)[3]).video.averageKbps, clip.video.averageKbps);
  EXPECT_EQ(std::get<RecordingFigures>((*read)[3]).audio->bytes, clip.audio->bytes);
}

TEST(ResultsJson, RefusesWhatIsNotAListOfResults) {
  const std::string good = media::ResultsJson({Made()});
  // Works on a copy of the good text and replaces the first match only. A search string that is
  // not found is reported by itself, as the unchanged text would otherwise fail later for a less
  // obvious reason.
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // The numeric cases sit just outside what is allowed: 4294967296 is 2^32, which cut to 32 bits
  // would pass as a width of 0.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "[{"},
      {"an object", "{}"},
      {"a list of numbers", "[1]"},
      {"neither figures nor error", "[{}]"},
      {"a failure past the last", R"([{"error": {"failure": 99, "reason": "x"}}])"},
      {"a negative failure", R"([{"error": {"failure": -1, "reason": "x"}}])"},
      {"an error without its reason", R"([{"error": {"failure": 1}}])"},
      {"a count that is negative", replaced("\"frames\":4294967302", "\"frames\":-5")},
      {"a count that is a fraction", replaced("\"frames\":4294967302", "\"frames\":1.5")},
      {"a figure that is text", replaced("\"peakKbps\":5712.75", "\"peakKbps\":\"5712.75\"")},
      {"a missing container", replaced("\"container\":", "\"contained\":")},
      {"a stream past the list", replaced("\"measuredStream\":1", "\"measuredStream\":2")},
      {"a rate's source past the last", replaced("\"frameRateSource\":2", "\"frameRateSource\":3")},
      {"a width past an int", replaced("\"width\":1920", "\"width\":4294967296")},
  };
  // The unspoiled text must be readable, or the cases derived from it would be refused whatever
  // was replaced in them.
  ASSERT_TRUE(media::ResultsOfJson(good).has_value());
  for (const auto& c : cases) EXPECT_FALSE(media::ResultsOfJson(c.text).has_value()) << c.name;
}

}  // namespace
