// Measure from Recording on real recordings, what its average shows (the rules themselves are
// the model's, in tests/planner): the hours typed kept as recordings come and go, the hours'
// range, recordings of no hours, audio weighted and included in the bit-rate, long durations
// and files whose figures leave part of them out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "calc/day_average.h"
#include "calc/measured_settings.h"
#include "media/measure_recording.h"
#include "tests/media/clips.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/modal_dialog.h"
#include "ui/dlg_recording_config.h"
#include "ui/input_tip.h"
#include "ui/measure_recording_dlg.h"

namespace {

using namespace media_test;

// Column indices of recordingTable. Hours live in a spin box set as the cell's widget, the
// duration in a plain item, so they are read with cellWidget() and item() respectively.
enum Column { kHours = 1, kDuration = 5 };

std::string DayClip() { return H264Mp4(); }
std::string AudioClip() { return WithAudio("audio.mp4"); }
// The output name matters: the test of a recording of no hours looks for "h265.mkv" in the average
// text.
std::string H265Clip() { return Clip("h265.mkv", With(With(Source(), kH265), {"{out}"})); }
// About 500 s of MPEG-TS at 400 kbit/s.
std::string LongClip() {
  // "-stream_loop 100" repeats the input 100 times after its first pass, so a 5 s source gives
  // about 101 x 5 = 505 s, or 8 min 25 s. "-c copy" repeats the packets without encoding them
  // again.
  return Clip("ui_long.ts", {"-stream_loop", "100", "-i", H264Ts(), "-c", "copy", "{out}"});
}

// Expected figures come from measuring the same file directly, so no test depends on the exact
// sizes an encoder gives. If the file could not be measured, std::get throws and the test fails
// there.
media::RecordingFigures FiguresOf(const std::string& path) {
  return std::get<media::RecordingFigures>(media::MeasureFile(path));
}

// Searches the whole widget tree below parent by object name and type. A miss is recorded as a
// failure and gives null, which callers here use unchecked, so the names must match those the
// dialogs set.
template <typename Widget>
Widget* Child(QWidget* parent, const QString& name) {
  auto* widget = parent->findChild<Widget*>(name);
  if (widget == nullptr) ADD_FAILURE() << "no widget " << name.toStdString();
  return widget;
}

class MeasureAveragesTest : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from this function alone; a derived SetUp that calls this one has to ask
    // IsSkipped() before going on.
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  }

  // The dialog on the paths, shown, once measuring is done.
  std::unique_ptr<MeasureRecordingDlg> Open(std::initializer_list<std::string> paths) {
    QStringList list;
    for (const std::string& path : paths) list << QString::fromStdString(path);
    // The dialog is given desktop_, a fixture member, which outlives the dialog a test holds as a
    // local.
    auto dialog = std::make_unique<MeasureRecordingDlg>(list, "", desktop_);
    dialog->show();
    WaitForMeasuring(*dialog);
    return dialog;
  }
  static void WaitForMeasuring(QWidget& dialog) {
    // The cancel button being hidden is the sign that measuring has ended. qWaitFor keeps
    // processing events meanwhile, and after 60 s without that sign a failure is recorded and the
    // test goes on.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Child<QPushButton>(&dialog, "cancelMeasureButton")->isHidden(); }, 60000));
  }
  void Add(QWidget& dialog, const std::string& path) {
    // Queued before the click, because the click is what asks the desktop for paths.
    desktop_.QueueOpenPaths({QString::fromStdString(path)});
    QTest::mouseClick(Child<QPushButton>(&dialog, "addRecordingsButton"), Qt::LeftButton);
    WaitForMeasuring(dialog);
  }
  // Looks the spin box up anew on every call, so tests keep no pointer across rows being added or
  // removed. Gives null if the cell holds no spin box.
  static QDoubleSpinBox* HoursSpin(QWidget& dialog, int row) {
    return qobject_cast<QDoubleSpinBox*>(
        Child<QTableWidget>(&dialog, "recordingTable")->cellWidget(row, kHours));
  }
  // Sends real key presses instead of calling setValue, so the range and the decimals are checked
  // character by character as for a user. The old text is selected and deleted first, or the new
  // digits would join it.
  static void TypeHours(QWidget& dialog, int row, const QString& hours) {
    QDoubleSpinBox* spin = HoursSpin(dialog, row);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, hours);
  }
  static QString Average(QWidget& dialog) { return Child<QLabel>(&dialog, "averageLabel")->text(); }
  static QString Notes(QWidget& dialog) { return Child<QLabel>(&dialog, "notesLabel")->text(); }

  FakeDesktop desktop_;
};

// Typed hours stay fixed and the other rows share what is left of 24 equally: with 18 typed, one
// more recording gets 6, two get 3 each, and removing one gives the other 6 again.
TEST_F(MeasureAveragesTest, HoursTypedStayAsRecordingsAreAddedAndRemoved) {
  const std::string day = DayClip();
  const std::string night = H265Clip();
  ASSERT_FALSE(day.empty());
  ASSERT_FALSE(night.empty());
  auto dialog = Open({day});
  EXPECT_EQ(HoursSpin(*dialog, 0)->value(), 24);
  TypeHours(*dialog, 0, "18");
  EXPECT_EQ(HoursSpin(*dialog, 0)->value(), 18);

  Add(*dialog, night);
  EXPECT_EQ(HoursSpin(*dialog, 0)->value(), 18);
  EXPECT_EQ(HoursSpin(*dialog, 1)->value(), 6);
  // The same file a second time becomes a row of its own; it is not merged with the first.
  Add(*dialog, night);
  EXPECT_EQ(HoursSpin(*dialog, 0)->value(), 18);
  EXPECT_EQ(HoursSpin(*dialog, 1)->value(), 3);
  EXPECT_EQ(HoursSpin(*dialog, 2)->value(), 3);

  // Removal acts on the current row, so row 2 is made current first.
  Child<QTableWidget>(dialog.get(), "recordingTable")->setCurrentCell(2, 0);
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "removeRecordingButton"), Qt::LeftButton);
  EXPECT_EQ(HoursSpin(*dialog, 0)->value(), 18);
  EXPECT_EQ(HoursSpin(*dialog, 1)->value(), 6);
  EXPECT_TRUE(desktop_.AllAnswersUsed());
}

// Typing past the range is refused with the tip every numeric input gives.
TEST_F(MeasureAveragesTest, HoursOutsideTheirRangeAreRefusedWithTheTip) {
  const std::string day = DayClip();
  ASSERT_FALSE(day.empty());
  auto dialog = Open({day});
  // Clears a tip that may still be showing, so the text read below comes from this typing.
  InputTip::HideShown();
  TypeHours(*dialog, 0, "30");
  // "3" is accepted, then "0" would make 30, above 24, and is refused, which leaves 3.
  EXPECT_EQ(HoursSpin(*dialog, 0)->value(), 3);
  EXPECT_EQ(InputTip::ShownText(), "Hours per Day: 0 to 24 h, 2 decimals");
  TypeHours(*dialog, 0, "7.255");
  // The third decimal is refused, leaving 7.25, a value a double holds exactly, so comparing for
  // equality works.
  EXPECT_EQ(HoursSpin(*dialog, 0)->value(), 7.25);
}

TEST_F(MeasureAveragesTest, ARecordingOfNoHoursIsNotCountedAndSaysSo) {
  const std::string day = DayClip();
  const std::string night = H265Clip();
  ASSERT_FALSE(day.empty());
  ASSERT_FALSE(night.empty());
  auto dialog = Open({day, night});
  // With 0 and 24 hours the day clip alone carries the average, so the expected numbers are simply
  // its own rounded figures.
  TypeHours(*dialog, 1, "0");
  TypeHours(*dialog, 0, "24");
  const QString average = Average(*dialog);
  EXPECT_TRUE(average.startsWith("Time-weighted average of 1 recording over 24 hours: " +
                                 QString::number(std::lround(FiguresOf(day).video.averageKbps)) +
                                 " kbps, peak " +
                                 QString::number(std::lround(FiguresOf(day).video.peakKbps))))
      << average.toStdString();
  EXPECT_TRUE(average.contains("\nh265.mkv stands for 0 hours and is not counted."))
      << average.toStdString();
  // Its codec and size differ, but it gives nothing (tests/planner: nor to the record).
  EXPECT_EQ(Notes(*dialog), "");
  // A row of no hours does not keep the rest from being applied.
  EXPECT_TRUE(Child<QPushButton>(dialog.get(), "applyButton")->isEnabled());
}

TEST_F(MeasureAveragesTest, DurationsOverAMinuteShowInMinutes) {
  const std::string day = DayClip();
  const std::string longClip = LongClip();
  ASSERT_FALSE(day.empty());
  ASSERT_FALSE(longClip.empty());
  auto dialog = Open({day, longClip});
  auto* table = Child<QTableWidget>(dialog.get(), "recordingTable");
  EXPECT_EQ(table->item(0, kDuration)->text(), "5.0 s");
  // Anchored at both ends so the whole text is checked. The seconds are left open, as the looped
  // clip's exact length may vary a little, but must have two digits.
  EXPECT_TRUE(QRegularExpression("\\A8 min [0-5][0-9] s\\z")
                  .match(table->item(1, kDuration)->text())
                  .hasMatch())
      << table->item(1, kDuration)->text().toStdString();
}

// A file of which a recorder has written only the head: the average says how much it covers.
TEST_F(MeasureAveragesTest, AFileWhoseTailHoldsNoPacketsSaysHowMuchItsFiguresCover) {
  const std::string day = DayClip();
  ASSERT_FALSE(day.empty());
  // The process id keeps test processes running at the same time from sharing the file;
  // overwrite_existing replaces one left by an earlier run.
  const std::filesystem::path tailed = std::filesystem::temp_directory_path() /
                                       ("ostrel_tailed_" + std::to_string(getpid()) + ".mp4");
  std::filesystem::copy_file(day, tailed, std::filesystem::copy_options::overwrite_existing);
  // Growing the file appends 3 MiB (3,145,728 bytes) of zeros after the clip's own data, as in a
  // file whose space was reserved ahead.
  std::filesystem::resize_file(tailed, std::filesystem::file_size(tailed) + 3 * 1024 * 1024);
  auto dialog = Open({tailed.string()});
  // Open returns once measuring is done, so the file can go now; below, the path serves just for
  // its name.
  std::filesystem::remove(tailed);
  const QString average = Average(*dialog);
  // The packets and the index after them, the container's own data.
  EXPECT_TRUE(average.contains("\n" + QString::fromStdString(tailed.filename().string()) +
                               ": the figures cover 0.3 of the file's 3."))
      << average.toStdString();
  // Size and time are covered separately: the appended bytes hold no packets, yet all 5.0 s of the
  // recording were measured.
  EXPECT_TRUE(average.endsWith("and 5.0 s of its 5.0 s (100.0 %); the rest holds no packets."))
      << average.toStdString();
}

// A file cut short and files joined end to end: the average names each.
TEST_F(MeasureAveragesTest, AFileCutShortAndJoinedFilesAreNamed) {
  // A faststart MP4 has its index at the front, so the cut file still describes the full 5.0 s and
  // the missing part can be told.
  const std::string cut = HeadClip("ui_cut.mp4", FaststartMp4(), 0.6);
  // The second copy's times start over, so the jump falls where the first ends, at 5.0 s.
  const std::string joined = JoinedClip("ui_joined.ts", {H264Ts(), H264Ts()});
  ASSERT_FALSE(cut.empty());
  ASSERT_FALSE(joined.empty());
  auto dialog = Open({cut, joined});
  const QString average = Average(*dialog);
  EXPECT_TRUE(QRegularExpression(R"(\nui_cut\.mp4: the file ends at 0\.\d MB of the 0\.\d MB )"
                                 R"(its index describes: \d\.\d s of 5\.0 s measured\.)")
                  .match(average)
                  .hasMatch())
      << average.toStdString();
  EXPECT_TRUE(average.contains("\nui_joined.ts: 2 parts joined: times jump at 5.0 s."))
      << average.toStdString();
  // Neither file gets the note on partial cover as well; the cut and the join are told by their
  // own lines.
  EXPECT_FALSE(average.contains("the figures cover")) << average.toStdString();
}

class IncludeAudioTest : public MeasureAveragesTest {
 protected:
  void SetUp() override {
    MeasureAveragesTest::SetUp();
    // The base's skip ended just its own SetUp; without this return the editor would still be
    // built.
    if (IsSkipped()) return;
    editor_ = std::make_unique<zkDlgRecordingConfig>(&record_, nullptr,
                                                     zkDlgRecordingConfig::Mode::Edit, desktop_);
    editor_->show();
  }
  // Measures the paths from the editor, runs act in the dialog, and applies.
  void MeasureAndApply(std::initializer_list<std::string> paths,
                       const std::function<void(QWidget&)>& act) {
    QStringList list;
    for (const std::string& path : paths) list << QString::fromStdString(path);
    desktop_.QueueOpenPaths(list);
    // The click opens a modal dialog, so what happens in that dialog is passed as a second
    // function to run while it is open.
    WithModal(
        [&] {
          QTest::mouseClick(Child<QPushButton>(editor_.get(), "measureButton"), Qt::LeftButton);
        },
        [&](QDialog* measure) {
          WaitForMeasuring(*measure);
          act(*measure);
          QTest::mouseClick(Child<QPushButton>(measure, "applyButton"), Qt::LeftButton);
        });
    // Apply hands the figures to the editor; OK then writes them to record_, which the tests read
    // afterwards.
    QTest::mouseClick(Child<QPushButton>(editor_.get(), "okButton"), Qt::LeftButton);
  }
  uint32_t BitRate() const {
    return Child<QLineEdit>(editor_.get(), "bitRateEdit")->text().toUInt();
  }

  // Declared before editor_, which holds a pointer to it, so it is destroyed after the editor.
  ConfigData record_;
  std::unique_ptr<zkDlgRecordingConfig> editor_;
};

// Audio for 6 of the day's 24 hours: weighted by the hours, and added to the bit-rate unless
// the box is cleared.
TEST_F(IncludeAudioTest, ApplyAddsTheAudioOfTheDayUnlessCleared) {
  const std::string audio = AudioClip();
  const std::string day = DayClip();
  ASSERT_FALSE(audio.empty());
  ASSERT_FALSE(day.empty());
  const media::RecordingFigures withAudio = FiguresOf(audio);
  const media::RecordingFigures silent = FiguresOf(day);
  ASSERT_TRUE(withAudio.audio);
  const RecordingShare shares[] = {{&withAudio, 6}, {&silent, 18}};
  const DayAverage expected = AverageOverDay(shares);
  // The silent 18 hours count as zero audio, so the day's audio is 6/24, a quarter, of the clip's:
  // 64 kbps would become 16.
  ASSERT_NEAR(*expected.audioKbps, withAudio.audio->averageKbps / 4, 1e-9);

  MeasureAndApply({audio, day}, [&](QWidget& measure) {
    // Row 1 is left untyped and takes the remaining 18 hours, matching the shares above.
    TypeHours(measure, 0, "6");
    auto* include = Child<QCheckBox>(&measure, "includeAudioCheck");
    EXPECT_TRUE(include->isVisible());
    EXPECT_TRUE(include->isChecked());
    EXPECT_TRUE(Average(measure).contains("audio " +
                                          QString::number(std::lround(*expected.audioKbps)) +
                                          " kbps over the day (6 of its 24 hours with audio)"))
        << Average(measure).toStdString();
    EXPECT_TRUE(Child<QLabel>(&measure, "settingsLabel")->text().contains("kbps (video + audio)"));
  });
  EXPECT_EQ(BitRate(), BitRateFromAverage(expected.VideoAndAudioKbps()));
  EXPECT_EQ(record_.VideoBitRate, BitRateFromAverage(expected.VideoAndAudioKbps()));
  ASSERT_TRUE(record_.Measurement.IncludedAudioKbps);
  EXPECT_DOUBLE_EQ(*record_.Measurement.IncludedAudioKbps, *expected.audioKbps);
  // rfind from position 0 gives 0 exactly when the text starts with the phrase.
  EXPECT_EQ(
      MeasurementSummaryText(record_.Measurement).rfind("Bit-rate (video + audio) measured", 0),
      0u);

  MeasureAndApply({audio, day}, [&](QWidget& measure) {
    TypeHours(measure, 0, "6");
    auto* include = Child<QCheckBox>(&measure, "includeAudioCheck");
    // A check box reacts on its box and label, not on empty space beside them, so the click goes
    // near the left edge instead of the centre.
    QTest::mouseClick(include, Qt::LeftButton, {}, QPoint(6, include->height() / 2));
    EXPECT_FALSE(Child<QLabel>(&measure, "settingsLabel")->text().contains("video + audio"));
  });
  EXPECT_EQ(record_.VideoBitRate, BitRateFromAverage(expected.averageKbps));
  EXPECT_FALSE(record_.Measurement.IncludedAudioKbps);
  // Clearing the box drops the audio from the measurement, not the measurement itself.
  EXPECT_FALSE(record_.Measurement.IsEmpty());
  EXPECT_TRUE(desktop_.AllAnswersUsed());
}

TEST_F(IncludeAudioTest, IsNotOfferedWithoutAudio) {
  const std::string day = DayClip();
  ASSERT_FALSE(day.empty());
  MeasureAndApply({day}, [&](QWidget& measure) {
    EXPECT_TRUE(Child<QCheckBox>(&measure, "includeAudioCheck")->isHidden());
  });
  EXPECT_FALSE(record_.Measurement.IncludedAudioKbps);
  // One recording stands for the whole day, so the day's average is its own.
  EXPECT_EQ(record_.VideoBitRate, BitRateFromAverage(FiguresOf(day).video.averageKbps));
}

}  // namespace
