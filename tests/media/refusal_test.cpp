// Inputs that cannot be measured: each gives its reason, and none makes the reader touch
// another file or an address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/measure_recording.h"
#include "media/recording_formats.h"
#include "tests/media/clips.h"
#include "tests/media/outside_access_watch.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using media::MeasureError;
using media::MeasureFailure;
using namespace media_test;

// Checks that inputs which cannot be measured come back as a MeasureError with the expected
// failure and reason. The table of crafted inputs is run against a bait: the bait is set up first,
// the OutsideAccessWatch then starts on its folder, and the input is measured from memory and from
// the file before the watch is asked what it saw. Further tests cover plain texts under misleading
// names, paths that cannot be opened, and the verdict of media::RefusalOf on libavformat's
// formats, for which no file is measured.
class Folder {
 public:
  Folder() {
    // mkdtemp writes the generated name over the six X's, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/ostrel_media_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  // Takes whatever a test left behind, a fifo or a file without permissions included: deleting an
  // entry depends on the rights of the folder, not on those of the file.
  ~Folder() { std::filesystem::remove_all(path_); }
  // A copy would hold the same path, and whichever object died first would delete the folder under
  // the other.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The stream is a temporary that is flushed and closed at the end of the statement, so the bytes
// can be read back as soon as this returns.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators skip no whitespace, so the bytes come back unchanged. A file that
  // cannot be opened gives an empty string, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a crafted input points: a file beside it that must stay unread, and a local port.
struct Bait {
  std::string file;
  int port = 0;
  // The host is the loopback one, so a reader that followed the URL would end up at the watch's
  // own port on this machine.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/segment.ts"; }
};

// The bytes come from a plain function pointer, so the table's lambdas cannot capture; the bait's
// path and port reach them as the argument because they exist only once a test runs. Clips are
// likewise made only at that call, after SetUp has looked for ffmpeg.
struct BadInput {
  const char* name;
  // The bytes of the input; empty clip and text make a zero-length file.
  std::string (*bytes)(const Bait&);
  MeasureFailure failure;
  // Compared in full, so a change of wording in the measuring code has to be repeated here.
  const char* reason;
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

// Keeps the leading part of a clip, rounded down to whole bytes: 0.6 of 1001 bytes leaves 600. The
// part must not be negative; above 1 it gives the whole clip.
std::string Cut(const std::string& clip, double part) {
  const std::string whole = Read(clip);
  return whole.substr(0, static_cast<size_t>(static_cast<double>(whole.size()) * part));
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
const BadInput kBadInputs[] = {
    {"ZeroLength", [](const Bait&) { return std::string(); }, MeasureFailure::Empty,
     "the file is empty"},
    {"NoFrames",
     [](const Bait&) {
       // The container is written but holds no frame. Unlike the zero-length input it has content
       // to recognise, hence Damaged and not Empty.
       return Read(Clip("no_frames.mkv", With(With(Source(), kH264), {"-frames:v", "0", "{out}"})));
     },
     MeasureFailure::Damaged, "the file ends before its first frame: it is empty or cut off"},
    {"OneFrame",
     [](const Bait&) {
       return Read(Clip("one_frame.mkv", With(With(Source(), kH264), {"-frames:v", "1", "{out}"})));
     },
     MeasureFailure::TooShort,
     "the video stream holds fewer than two frames with times, too few to measure"},
    {"Text", [](const Bait&) { return std::string("Minutes of the site meeting\n"); },
     MeasureFailure::NotRecognised, "not a recording: no video container format fits its content"},
    {"AudioOnly",
     [](const Bait&) {
       return Read(Clip("audio_only.m4a", {"-f", "lavfi", "-i", "sine=duration=2", "{out}"}));
     },
     MeasureFailure::NoVideo, "the file has no video stream"},
    // The index is written last, so a cut-off file has none.
    {"CutOffMp4IndexAtEnd", [](const Bait&) { return Cut(H264Mp4(), 0.6); },
     MeasureFailure::Damaged, "the file is damaged or cut off (Invalid data found when processing input)"},
    // With its index first, a file cut short is measured as far as it goes (coverage_test).
    {"HlsPlaylist",
     [](const Bait& bait) {
       // Both baits are listed, so opening either entry shows up, one as a touched file and the
       // other as a connection.
       return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:5\n#EXTINF:5.0,\n" + bait.file +
              "\n#EXTINF:5.0,\n" + bait.Url() + "\n#EXT-X-ENDLIST\n";
     },
     MeasureFailure::RefusedFormat,
     "an HLS playlist, which refers to other files or addresses; measure a recording itself"},
    {"ConcatList",
     [](const Bait& bait) {
       return "ffconcat version 1.0\nfile '" + bait.file + "'\nfile '" + bait.Url() + "'\n";
     },
     MeasureFailure::RefusedFormat,
     "a concat list, which refers to other files or addresses; measure a recording itself"},
    {"DashManifest",
     [](const Bait& bait) {
       // The only reference in this manifest is the URL, so here the connection check carries the
       // weight.
       return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
              "profiles=\"urn:mpeg:dash:profile:isoff-live:2011\" type=\"static\" mediaPresentationDuration=\"PT5S\"><Period><AdaptationSet>"
              "<Representation id=\"1\" bandwidth=\"400000\"><BaseURL>" +
              bait.Url() + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
     },
     MeasureFailure::RefusedFormat,
     "a DASH manifest, which refers to other files or addresses; measure a recording itself"},
    {"SessionDescription",
     [](const Bait& bait) {
       // There is no file to name in a session description; the bait's port stands in the media
       // line. Payload type 96 there has to match the rtpmap line that declares it as H264.
       return "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=camera\nc=IN IP4 127.0.0.1\nt=0 0\nm=video " +
              std::to_string(bait.port) + " RTP/AVP 96\na=rtpmap:96 H264/90000\n";
     },
     MeasureFailure::RefusedFormat,
     "a session description, which refers to other files or addresses; measure a recording "
     "itself"},
};

class BadInputs : public testing::TestWithParam<BadInput> {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running. It applies to the plain text cases too,
    // since the bait itself is a clip.
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  }
  Folder inputs_;
  // Separate from inputs_ because the watch covers this whole folder, while the test has to write
  // and read its own input unnoticed.
  Folder baitFolder_;
};

TEST_P(BadInputs, GiveTheirReasonAndTouchNothingElse) {
  const BadInput& input = GetParam();
  const std::string baitFile = baitFolder_.File("bait.ts");
  // Copied before the watch starts, so that the copying is not among what it reports. It is a real
  // transport stream, which a reader following the reference could go on to read.
  std::filesystem::copy_file(H264Ts(), baitFile);
  OutsideAccessWatch watch(baitFolder_.Path());
  // Without a working watch the last two checks could pass having observed nothing.
  ASSERT_TRUE(watch.Ready());
  // Built only now because the port is known once the watch exists.
  const std::string bytes = input.bytes({baitFile, watch.Port()});
  const std::string path = inputs_.File("input");
  Write(path, bytes);

  // The same bytes go through both entry points, which must agree on failure and reason.
  for (const bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "from memory" : "from the file");
    const auto result =
        fromMemory ? media::MeasureBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})
                   : media::MeasureFile(path);
    // Points into result, and is null when the input was measured after all; the assertion then
    // ends the test before the pointer is used.
    const auto* error = std::get_if<MeasureError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->failure, input.failure);
    EXPECT_EQ(error->reason, input.reason);
  }
  // Asked after both readings, so an access by either one counts. Comparing with an empty string
  // makes a failure print what was touched.
  EXPECT_EQ(watch.FilesTouched(), "");
  EXPECT_FALSE(watch.Connected());
}

// The watch itself: a read of a bait file and a connection to the port are both seen.
TEST(OutsideAccessWatch, SeesAReadAndAConnection) {
  // The counterpart of the table test: there silence is the pass, which means something only if
  // the watch does report real accesses.
  Folder baitFolder;
  const std::string baitFile = baitFolder.File("bait.ts");
  Write(baitFile, "bytes");
  OutsideAccessWatch watch(baitFolder.Path());
  ASSERT_TRUE(watch.Ready());
  EXPECT_EQ(Read(baitFile), "bytes");
  EXPECT_NE(watch.FilesTouched().find("bait.ts"), std::string::npos);

  const int client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Address and port go into the structure in network byte order; without htons a little-endian
  // machine would connect to another port.
  address.sin_port = htons(static_cast<uint16_t>(watch.Port()));
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Checked while the client socket is still open.
  EXPECT_TRUE(watch.Connected());
  close(client);
}

// Each entry becomes a test of its own, such as
// Inputs/BadInputs.GiveTheirReasonAndTouchNothingElse/ZeroLength.
INSTANTIATE_TEST_SUITE_P(Inputs, BadInputs, testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// What only the name or a format of no recording says is not taken for a recording.
TEST(Refusal, ATextIsNoRecordingWhateverItsName) {
  Folder folder;
  // The content is the same for all six, so differences in the reason come from the name alone;
  // the failure is NotRecognised throughout.
  const struct {
    const char* name;
    const char* reason;
  } kTexts[] = {
      {"notes.txt", "not a recording (Tele-typewriter)"},
      {"readme.nfo", "not a recording (Tele-typewriter)"},
      {"key.asc", "not a recording (Tele-typewriter)"},
      {"renamed.mp4", "not a recording: its content is no video format, whatever its name says"},
      {"renamed.mkv", "not a recording: its content is no video format, whatever its name says"},
      {"renamed.ts", "not a recording: no video container format fits its content"},
  };
  for (const auto& text : kTexts) {
    SCOPED_TRACE(text.name);
    const std::string path = folder.File(text.name);
    std::string minutes;
    // 40 lines of 76 bytes give 3040 bytes, far more to probe than the single line of the Text
    // case above.
    for (int line = 0; line < 40; ++line)
      minutes += "Minutes of the site meeting: the cameras at the gate record 16 hours a day.\n";
    Write(path, minutes);
    const auto result = media::MeasureFile(path);
    const auto* error = std::get_if<MeasureError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->failure, MeasureFailure::NotRecognised);
    EXPECT_EQ(error->reason, text.reason);
  }
}

struct BadPath {
  const char* name;
  MeasureFailure failure;
  const char* reason;
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const BadPath& c, std::ostream* out) { *out << c.name; }

class BadPaths : public testing::TestWithParam<BadPath> {};

// Needs no ffmpeg, as no case gets as far as media content.
TEST_P(BadPaths, GiveTheSystemsReasonWithoutWaiting) {
  Folder folder;
  // Held as a std::string so that the comparisons below compare text and not pointers.
  const std::string name = GetParam().name;
  // Never created, which makes it the Missing case; the other cases replace it.
  std::string path = folder.File("missing.mp4");
  if (name == "Folder") path = folder.Path();
  if (name == "Fifo") {
    path = folder.File("fifo");
    // Opening a fifo for reading normally blocks until a writer comes, and none ever does here. A
    // measurement that opened the path plainly would hang instead of failing.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  }
  if (name == "Unreadable") {
    // Permission bits do not hold root back, so the file would open and the expected reason could
    // not appear.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    path = folder.File("locked.mp4");
    Write(path, "x");
    // Taken away only after the write, which needs them.
    std::filesystem::permissions(path, std::filesystem::perms::none);
  }
  const auto result = media::MeasureFile(path);
  const auto* error = std::get_if<MeasureError>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->failure, GetParam().failure);
  EXPECT_EQ(error->reason, GetParam().reason);
}

// The names also select the branch in the test body. One renamed only here would fall through to
// the missing file and fail on its reason.
INSTANTIATE_TEST_SUITE_P(
    Paths, BadPaths,
    testing::Values(BadPath{"Missing", MeasureFailure::CannotOpen, "No such file or directory"},
                    BadPath{"Folder", MeasureFailure::CannotOpen, "is a folder"},
                    BadPath{"Fifo", MeasureFailure::CannotOpen, "not a regular file"},
                    BadPath{"Unreadable", MeasureFailure::CannotOpen, "Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The allow-list of formats against the demultiplexers of this libavformat: each name allowed is
// one it knows and is measured; each format that opens other inputs is refused as such, and any
// other as no recording.
const char* const kAllowed[] = {"mov",  "matroska", "mpegts",    "mpeg",   "flv",  "live_flv",
                                "avi",  "asf",      "asf_o",     "h264",   "hevc", "mjpeg",
                                "jpeg_pipe", "mpjpeg", "dhav", "ifv", "mxg", "lmlm4"};

TEST(FormatAllowList, EveryNameAllowedIsADemultiplexerThatIsMeasured) {
  for (const char* name : kAllowed) {
    // The lookup accepts one name out of a demultiplexer's comma-separated list, so "mov" finds
    // the one that also answers to "mp4".
    const AVInputFormat* format = av_find_input_format(name);
    ASSERT_NE(format, nullptr) << name;
    // An empty result means the format is let through to measuring.
    EXPECT_FALSE(media::RefusalOf(*format)) << name;
  }
  // And the list holds nothing else.
  for (const std::string_view name : media::RecordingFormatNames()) {
    // The reverse direction: a name added to the media code's list but not to kAllowed fails here.
    // The comparison is by content, as one side is a string_view.
    EXPECT_NE(std::find(std::begin(kAllowed), std::end(kAllowed), name), std::end(kAllowed))
        << name;
    // A string_view need not end in a null character, which the C function relies on, hence the
    // copy.
    EXPECT_NE(av_find_input_format(std::string(name).c_str()), nullptr) << name;
  }
}

struct RefusedFormat {
  const char* name;
  MeasureFailure failure;
  const char* reason;  // how it begins
};

// Two groups: formats that lead to other inputs give RefusedFormat, while those that are merely no
// recording give NotRecognised with the format's description in brackets. Only the beginning is
// listed, so the rest of a description may differ between builds.
const RefusedFormat kRefused[] = {
    {"hls", MeasureFailure::RefusedFormat, "an HLS playlist, which refers"},
    {"dash", MeasureFailure::RefusedFormat, "a DASH manifest, which refers"},
    {"concat", MeasureFailure::RefusedFormat, "a concat list, which refers"},
    {"image2", MeasureFailure::RefusedFormat, "an image sequence, which refers"},
    {"imf", MeasureFailure::RefusedFormat, "an IMF composition, which refers"},
    {"sdp", MeasureFailure::RefusedFormat, "a session description, which refers"},
    {"rtsp", MeasureFailure::RefusedFormat, "an RTSP session, which refers"},
    {"rtp", MeasureFailure::RefusedFormat, "an RTP session, which refers"},
    {"sap", MeasureFailure::RefusedFormat, "a SAP announcement, which refers"},
    {"tee", MeasureFailure::RefusedFormat, "a tee list, which refers"},
    {"avisynth", MeasureFailure::RefusedFormat, "an AviSynth script, which refers"},
    {"vapoursynth", MeasureFailure::RefusedFormat, "a VapourSynth script, which refers"},
    {"wav", MeasureFailure::NotRecognised, "not a recording (WAV / WAVE"},
    {"mp3", MeasureFailure::NotRecognised, "not a recording (MP2/3"},
    {"gif", MeasureFailure::NotRecognised, "not a recording (CompuServe"},
    {"png_pipe", MeasureFailure::NotRecognised, "not a recording (piped png"},
    {"m4v", MeasureFailure::NotRecognised, "not a recording (raw MPEG-4 video"},
};

TEST(FormatAllowList, EveryOtherFormatIsRefusedWithWhatItIs) {
  int known = 0;
  for (const RefusedFormat& refused : kRefused) {
    // Formats this build of libavformat leaves out are checked with a stand-in of the name.
    const AVInputFormat* found = av_find_input_format(refused.name);
    // Zeroed apart from the name, so flags is 0 and long_name is null: the refusal then has to
    // rest on the name alone.
    AVInputFormat standIn{};
    standIn.name = refused.name;
    const AVInputFormat& format = found != nullptr ? *found : standIn;
    if (found != nullptr) ++known;
    const auto error = media::RefusalOf(format);
    ASSERT_TRUE(error) << refused.name;
    EXPECT_EQ(error->failure, refused.failure) << refused.name;
    // rfind from position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(error->reason.rfind(refused.reason, 0), 0u) << refused.name << ": " << error->reason;
  }
  // At least 12 of the 17 entries must be real demultiplexers, so at most five can be checked by
  // name only.
  EXPECT_GE(known, 12);
  // A source that opens its own inputs, by its flag whatever its name.
  AVInputFormat source{};
  source.name = "camera_grabber";
  // The name is in neither table above, so the flag is what must bring about RefusedFormat; the
  // name merely reappears in the reason.
  source.flags = AVFMT_NOFILE;
  const auto error = media::RefusalOf(source);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->failure, MeasureFailure::RefusedFormat);
  EXPECT_EQ(error->reason, "a camera_grabber source, which opens its own inputs; measure a recording itself");
}

}  // namespace
