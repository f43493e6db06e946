// Measure from Recording in the editor: recordings made by ffmpeg when the tests run, measured
// on the dialog's worker thread, applied through the editor's own rules, undone in one step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "calc/day_average.h"
#include "calc/measured_settings.h"
#include "config_file/config_file_writer.h"
#include "planner/measurement_record.h"
#include "tests/media/clips.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/dlg_recording_config.h"
#include "ui/measure_recording_dlg.h"

namespace {

using namespace media_test;

// ffmpeg-made clips are fed to the measuring dialog through the editor's measure button, and the
// outcome is compared with figures taken straight from the media library. File paths are queued in
// the fake desktop first, because the click that opens the dialog also asks for them. Apply
// changes the editor's working record and its controls; the caller's record is looked at only
// after OK. Parameterized fixtures reuse the editor fixture for measurements that go stale and for
// files that are refused. The last test goes through the main window instead and follows one table
// row across undo and redo.
std::string DayClip() { return H264Mp4(); }  // 320 x 240, 25 fps, H.264
// The low rate keeps this clip's average well away from the day clip's; the weighting test needs a
// gap of more than 50 kbit/s. The file name is expected literally in the kept record and in the
// saved plan.
std::string NightClip() {
  return Clip("ui_night.mkv",
              With(With({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=5"}, kH264),
                   {"-b:v", "200k", "-maxrate", "200k", "{out}"}));
}
std::string OddSizeClip() {
  return Clip("ui_400x300.mkv",
              With(With({"-f", "lavfi", "-i", "testsrc2=size=400x300:rate=25:duration=2"}, kH265),
                   {"{out}"}));
}
// The codec is one that can be measured but that a configuration cannot hold. The file name is
// part of the refusal text expected below.
std::string MjpegClip() {
  return Clip("ui_mjpeg.avi", With(With(Source(), kMjpeg), {"{out}"}));
}
// About 30 MB of MPEG-TS, read packet by packet: long enough to be cancelled half-way.
std::string LongClip() {
  // The input is looped 100 times after its first pass, so it is written 101 times over. Stream
  // copy avoids encoding, which keeps making the file cheap in spite of its size.
  return Clip("ui_long.ts", {"-stream_loop", "100", "-i", H264Ts(), "-c", "copy", "{out}"});
}

// The day and the night clip with their figures as the library measures them; empty paths
// when ffmpeg could not make them.
struct DayAndNight {
  std::string day;
  std::string night;
  // The tests pass pointers to these figures in their shares, so the struct has to outlive every
  // use of the shares.
  media::RecordingFigures dayFigures;
  media::RecordingFigures nightFigures;
};
DayAndNight MeasuredDayAndNight() {
  DayAndNight clips{DayClip(), NightClip(), {}, {}};
  // If either clip is missing, both paths come back empty, and the assertions at the start of the
  // tests stop them before any figures are used.
  if (clips.day.empty() || clips.night.empty()) return {};
  // A result that holds anything but figures makes std::get throw, so a failed measurement ends
  // the test here instead of passing on empty figures.
  clips.dayFigures = std::get<media::RecordingFigures>(media::MeasureFile(clips.day));
  clips.nightFigures = std::get<media::RecordingFigures>(media::MeasureFile(clips.night));
  return clips;
}

// The order given is the order of the table rows: the first path is row 0, the second row 1.
QStringList Paths(std::initializer_list<std::string> paths) {
  QStringList list;
  for (const std::string& path : paths) list << QString::fromStdString(path);
  return list;
}

// Looks the widget up by object name at any depth. A missing widget, or one of another type, is
// recorded with its name and null is returned; the failure is a non-fatal one because a fatal
// assertion can only be used in a function returning void.
template <typename Widget>
Widget* Child(QWidget* parent, const char* name) {
  auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
  return widget;
}

// Lets the worker finish: events are processed until the condition holds or 60 s pass.
bool WaitUntil(const std::function<bool()>& condition) {
  // The condition is tried before the first wait, so one that already holds costs no time. Only
  // the requested waits are counted, 3000 of 20 ms, so the real limit is at least 60 s and grows
  // with slow event handling.
  for (int waited = 0; waited < 60000 && !condition(); waited += 20) QTest::qWait(20);
  // Asked once more, so that a condition met during the very last wait still counts.
  return condition();
}

// The cancel button is taken as the sign of a running measurement. isVisible() is also false while
// the dialog itself is hidden, so this means something only for a dialog that is shown.
bool MeasuringDone(QDialog* measure) {
  return !Child<QPushButton>(measure, "cancelMeasureButton")->isVisible();
}

// A cell without an item reads as empty text, so a comparison fails with a message instead of a
// crash.
QString TableText(QDialog* measure, int row, int column) {
  QTableWidgetItem* item = Child<QTableWidget>(measure, "recordingTable")->item(row, column);
  return item != nullptr ? item->text() : QString();
}

double Hours(QDialog* measure, int row) {
  auto* table = Child<QTableWidget>(measure, "recordingTable");
  // The hours are edited in a spin box set as the cell's widget, not in a table item, so TableText
  // cannot read them. The row must exist.
  return qobject_cast<QDoubleSpinBox*>(table->cellWidget(row, 1))->value();
}

class MeasureFromRecordingTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves the test body out, but GoogleTest still calls TearDown, which is why
    // that method checks for an editor.
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    editor_ = std::make_unique<zkDlgRecordingConfig>(&record_, nullptr,
                                                     zkDlgRecordingConfig::Mode::Edit, desktop_);
    editor_->show();
    // Taken once the editor is open, so the tests for "nothing changed" compare with the editor's
    // own starting state and not with the record handed in.
    before_ = editor_->WorkingRecord();
  }
  void TearDown() override {
    if (editor_) {
      // An answer left in the queue means that a question the test expected was never asked.
      EXPECT_TRUE(desktop_.AllAnswersUsed());
    }
  }

  // Opens the measurement on the paths and runs act in it once measuring is done (or at once).
  void Measure(const QStringList& paths, const std::function<void(QDialog*)>& act,
               bool waitForMeasuring = true) {
    desktop_.QueueOpenPaths(paths);
    // The click returns only when the dialog closes, because the dialog's event loop runs inside
    // it. WithModal therefore sets up its action before the click, and that action runs within the
    // loop.
    WithModal([&] { QTest::mouseClick(Child<QPushButton>(editor_.get(), "measureButton"),
                                      Qt::LeftButton); },
              [&](QDialog* measure) {
                if (waitForMeasuring) {
                  EXPECT_TRUE(WaitUntil([&] { return MeasuringDone(measure); }));
                }
                // act has to end by closing the dialog, with Apply or Close; otherwise the click
                // above would never return.
                act(measure);
              });
  }
  static void Click(QDialog* measure, const char* button) {
    QTest::mouseClick(Child<QPushButton>(measure, button), Qt::LeftButton);
  }
  QString EditText(const char* name) const { return Child<QLineEdit>(editor_.get(), name)->text(); }
  QString ListText(const char* name) const {
    return Child<QComboBox>(editor_.get(), name)->currentText();
  }

  FakeDesktop desktop_;
  ConfigData record_;
  ConfigData before_;
  // Declared last, so it is destroyed first: the editor was given the desktop and a pointer to the
  // record, and both must outlive it.
  std::unique_ptr<zkDlgRecordingConfig> editor_;
};

TEST_F(MeasureFromRecordingTest, AppliesTheTimeWeightedFiguresOfADayAndANightClip) {
  const DayAndNight clips = MeasuredDayAndNight();
  ASSERT_FALSE(clips.day.empty());
  ASSERT_FALSE(clips.night.empty());
  const std::string& day = clips.day;
  const std::string& night = clips.night;
  const media::RecordingFigures& dayFigures = clips.dayFigures;
  const media::RecordingFigures& nightFigures = clips.nightFigures;
  const RecordingShare shares[] = {{&dayFigures, 18}, {&nightFigures, 6}};
  const double expectedKbps = AverageOverDay(shares).averageKbps;
  ASSERT_GT(std::abs(dayFigures.video.averageKbps - nightFigures.video.averageKbps), 50)
      << "the weighting cannot show with clips of one bit-rate";

  Measure(Paths({day, night}), [&](QDialog* measure) {
    EXPECT_EQ(Hours(measure, 0), 12);
    EXPECT_EQ(Hours(measure, 1), 12);
    EXPECT_EQ(TableText(measure, 0, 2), "H.264");
    EXPECT_EQ(TableText(measure, 0, 3), "320 x 240");
    EXPECT_EQ(TableText(measure, 0, 4), "25.00 fps");
    EXPECT_TRUE(Child<QLabel>(measure, "averageLabel")->text().contains("over 24 hours"));
    auto* table = Child<QTableWidget>(measure, "recordingTable");
    qobject_cast<QDoubleSpinBox*>(table->cellWidget(0, 1))->setValue(18);
    qobject_cast<QDoubleSpinBox*>(table->cellWidget(1, 1))->setValue(6);
    EXPECT_TRUE(Child<QLabel>(measure, "notesLabel")->text().isEmpty());
    Click(measure, "applyButton");
  });

  const QString bitRate = QString::number(std::lround(expectedKbps));
  EXPECT_EQ(ListText("resolutionList"), "320 x 240 (QVGA)");
  EXPECT_EQ(EditText("frameRateEdit"), "25");
  EXPECT_EQ(ListText("encodingList"), "H.264");
  EXPECT_EQ(EditText("bitRateEdit"), bitRate);
  EXPECT_FALSE(Child<QCheckBox>(editor_.get(), "autoBitRateCheck")->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(editor_.get(), "bitRateEdit")->isEnabled());
  // The working record took every field, and the result was recomputed from it.
  const ConfigData& working = editor_->WorkingRecord();
  EXPECT_EQ(working.VidResolution, "320 x 240 (QVGA)");
  EXPECT_EQ(working.FrameRate, 25u);
  EXPECT_EQ(working.VidEncoding, "H.264");
  EXPECT_EQ(working.VideoBitRate, bitRate.toUInt());
  std::string perDay;
  working.FormatStoragePerDay(perDay);
  EXPECT_EQ(Child<QLabel>(editor_.get(), "storagePerDayLabel")->text().toStdString(), perDay);
  EXPECT_NE(working.GetStoragePerDayTB(), before_.GetStoragePerDayTB());
}

TEST_F(MeasureFromRecordingTest, OkKeepsWhereTheBitRateCameFromAndThePlanSavesIt) {
  const DayAndNight clips = MeasuredDayAndNight();
  ASSERT_FALSE(clips.day.empty());
  ASSERT_FALSE(clips.night.empty());
  const std::string& day = clips.day;
  const std::string& night = clips.night;
  const media::RecordingFigures& dayFigures = clips.dayFigures;
  const media::RecordingFigures& nightFigures = clips.nightFigures;
  const RecordingShare shares[] = {{&dayFigures, 12}, {&nightFigures, 12}};
  const DayAverage expected = AverageOverDay(shares);
  const std::string dayName = QFileInfo(QString::fromStdString(day)).fileName().toStdString();

  Measure(Paths({day, night}), [&](QDialog* measure) { Click(measure, "applyButton"); });
  QTest::mouseClick(Child<QPushButton>(editor_.get(), "okButton"), Qt::LeftButton);

  const BitRateMeasurement& kept = record_.Measurement;
  ASSERT_EQ(kept.Recordings.size(), 2u);
  EXPECT_EQ(kept.Recordings[0].FileName, dayName);
  EXPECT_EQ(kept.Recordings[1].FileName, "ui_night.mkv");
  for (const MeasuredRecording& recording : kept.Recordings) {
    EXPECT_EQ(recording.Hours, 12);
    EXPECT_EQ(recording.Date, planner::TodaysDate());
  }
  EXPECT_EQ(kept.Recordings[0].Codec, "H.264");
  EXPECT_EQ(kept.Recordings[0].Width, 320u);
  EXPECT_EQ(kept.Recordings[0].Frames, dayFigures.video.frames);
  EXPECT_EQ(kept.Recordings[1].PeakKbps, nightFigures.video.peakKbps);
  EXPECT_EQ(kept.AverageKbps, expected.averageKbps);
  EXPECT_EQ(kept.PeakKbps, expected.peakKbps);
  EXPECT_EQ(record_.VideoBitRate, BitRateFromAverage(expected.averageKbps));
  EXPECT_TRUE(IsPlausible(kept));

  Plan plan;
  plan.configs.SetCapacity(1);
  record_.ConfigName = "Gate";
  plan.configs.RestoreConfig(0, record_);
  const std::string file = ComposePlanFile(plan);
  const size_t element = file.find("<Measurement>");
  ASSERT_NE(element, std::string::npos) << file;
  EXPECT_NE(file.find("<FileName>" + dayName + "</FileName>", element), std::string::npos);
  EXPECT_NE(file.find("<FileName>ui_night.mkv</FileName>", element), std::string::npos);
  EXPECT_NE(file.find("<Date>" + planner::TodaysDate() + "</Date>", element), std::string::npos);
}

// A change to the bit-rate after Apply leaves it no longer measured: OK drops the stale source.
struct StaleCase {
  const char* name;
  // Runs between Apply and OK, on the open editor.
  std::function<void(QWidget* editor)> change;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name; without it the
// parameter would be printed as raw bytes.
void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.name; }

class MeasurementStaleTest : public MeasureFromRecordingTest,
                             public testing::WithParamInterface<StaleCase> {};

TEST_P(MeasurementStaleTest, OkClearsTheMeasurement) {
  const std::string day = DayClip();
  ASSERT_FALSE(day.empty());
  Measure(Paths({day}), [&](QDialog* measure) { Click(measure, "applyButton"); });
  // Without this check the test would also pass if Apply had never stored a measurement.
  ASSERT_FALSE(editor_->WorkingRecord().Measurement.IsEmpty());
  GetParam().change(editor_.get());
  QTest::mouseClick(Child<QPushButton>(editor_.get(), "okButton"), Qt::LeftButton);
  EXPECT_TRUE(record_.Measurement.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasurementStaleTest,
    testing::Values(StaleCase{"ABitRateTypedByHand",
                              [](QWidget* editor) {
                                auto* edit = Child<QLineEdit>(editor, "bitRateEdit");
                                // Selecting all makes the typed digits replace the old ones. One
                                // more than the measured value, say 813 for 812, guarantees a real
                                // change, and key clicks count as a user's edit, which setText
                                // would not.
                                edit->selectAll();
                                QTest::keyClicks(edit, QString::number(edit->text().toUInt() + 1));
                              }},
                    StaleCase{"TheAutomaticBitRateTurnedOn", [](QWidget* editor) {
                                // Apply has left the box unchecked, so a single click turns it on.
                                QTest::mouseClick(Child<QCheckBox>(editor, "autoBitRateCheck"),
                                                  Qt::LeftButton);
                              }}));

TEST_F(MeasureFromRecordingTest, ASizeOutsideTheListTakesTheNearestAndSaysSo) {
  const std::string odd = OddSizeClip();
  ASSERT_FALSE(odd.empty());
  Measure(Paths({odd}), [&](QDialog* measure) {
    // 400 x 300 is 120000 pixels. 352 x 288 has 101376, which is 18624 away, while 320 x 240 has
    // 76800 and is 43200 away.
    EXPECT_EQ(Child<QLabel>(measure, "notesLabel")->text(),
              "400 x 300 is not in the list of resolutions; the nearest by pixel count is "
              "352 x 288 (CIF PAL).");
    Click(measure, "applyButton");
  });
  EXPECT_EQ(ListText("resolutionList"), "352 x 288 (CIF PAL)");
  EXPECT_EQ(ListText("encodingList"), "H.265");
  EXPECT_EQ(editor_->WorkingRecord().VidResolution, "352 x 288 (CIF PAL)");
}

struct RefusedCase {
  const char* name;
  // A function rather than a path, so the file is made when the test runs, after SetUp has checked
  // for ffmpeg, and not when the cases are registered.
  std::function<std::string()> makeFile;
  QString rowText;     // a part of the first row's text
  QString reasonText;  // a part of the reason shown under the table
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class MeasureRefusalTest : public MeasureFromRecordingTest,
                           public testing::WithParamInterface<RefusedCase> {};

TEST_P(MeasureRefusalTest, ShowsWhyAndAppliesNothing) {
  const std::string file = GetParam().makeFile();
  ASSERT_FALSE(file.empty());
  Measure(Paths({file}), [&](QDialog* measure) {
    EXPECT_TRUE(TableText(measure, 0, 2).contains(GetParam().rowText)) << TableText(measure, 0, 2).toStdString();
    // The reason may stand in either label depending on the case, so both texts are joined and
    // searched together.
    const QString shown = Child<QLabel>(measure, "averageLabel")->text() + ' ' +
                          Child<QLabel>(measure, "notesLabel")->text();
    EXPECT_TRUE(shown.contains(GetParam().reasonText)) << shown.toStdString();
    EXPECT_FALSE(Child<QPushButton>(measure, "applyButton")->isEnabled());
    Click(measure, "closeButton");
  });
  EXPECT_EQ(editor_->WorkingRecord(), before_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureRefusalTest,
    testing::Values(
        RefusedCase{"MjpegIsNotAnEncodingOfAConfiguration", MjpegClip, "MJPEG",
                    "Cannot apply: ui_mjpeg.avi is encoded in MJPEG; a configuration is encoded "
                    "in H.264 or H.265 only."},
        RefusedCase{"NotARecording",
                    [] {
                      // Written whole before it takes its name: the clip folder is shared
                      // with test programs running at the same time.
                      const std::string path = std::string(OSTREL_MEDIA_CLIPS) + "/ui_notes.txt";
                      const std::string partial = path + "." + std::to_string(getpid());
                      std::ofstream(partial) << "not a recording\n";
                      std::filesystem::rename(partial, path);
                      return path;
                    },
                    "Cannot be measured: not a recording",
                    "ui_notes.txt could not be measured"}));

TEST_F(MeasureFromRecordingTest, CancelLeavesTheConfigurationAsItWas) {
  const std::string longClip = LongClip();
  const std::string day = DayClip();
  ASSERT_FALSE(longClip.empty());
  // The final false skips the usual wait, so the action starts while the measurement is still
  // running.
  Measure(
      Paths({longClip, day}),
      [&](QDialog* measure) {
        // At once, while the worker is still on the long clip: the clip after it is not opened.
        EXPECT_TRUE(Child<QProgressBar>(measure, "measureProgress")->isVisible());
        Click(measure, "cancelMeasureButton");
        // Cancelling only asks the worker to stop; the table can be read once it has ended.
        EXPECT_TRUE(WaitUntil([&] { return MeasuringDone(measure); }));
        EXPECT_EQ(TableText(measure, 1, 2), "Cannot be measured: the measurement was cancelled");
        EXPECT_FALSE(Child<QPushButton>(measure, "applyButton")->isEnabled());
        Click(measure, "closeButton");
      },
      false);
  EXPECT_EQ(editor_->WorkingRecord(), before_);
  EXPECT_EQ(EditText("bitRateEdit"), QString::number(before_.VideoBitRate));
}

TEST_F(MeasureFromRecordingTest, NoFileChosenOpensNothing) {
  // An empty list stands for a file dialog that was cancelled. WithModal is not used, since it
  // reports a failure when no dialog opens.
  desktop_.QueueOpenPaths({});
  QTest::mouseClick(Child<QPushButton>(editor_.get(), "measureButton"), Qt::LeftButton);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(editor_->WorkingRecord(), before_);
}

// In the window: the editor's confirmed change, measured fields and all, is one step to undo.
// A file with several video streams: the selected recording's stream is chosen in the dialog
// and measured again, as --stream chooses it.
TEST_F(MeasureFromRecordingTest, AnotherVideoStreamCanBeChosen) {
  const std::string twoStreams =
      Clip("ui_two_streams.mkv",
           {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
            "testsrc2=size=160x120:rate=10:duration=2", "-map", "0:v", "-map", "1:v", "-c:v",
            "mjpeg", "{out}"});
  ASSERT_FALSE(twoStreams.empty());
  Measure(Paths({twoStreams}), [&](QDialog* measure) {
    auto* streams = Child<QComboBox>(measure, "videoStreamCombo");
    Child<QTableWidget>(measure, "recordingTable")->selectRow(0);
    ASSERT_TRUE(streams->isVisibleTo(measure));
    ASSERT_EQ(streams->count(), 2);
    EXPECT_EQ(streams->itemText(1), "Video 2: MJPEG, 160 x 120");
    EXPECT_EQ(TableText(measure, 0, 3), "320 x 240");
    streams->setCurrentIndex(1);
    emit streams->activated(1);
    EXPECT_TRUE(WaitUntil([&] { return MeasuringDone(measure); }));
    EXPECT_EQ(TableText(measure, 0, 3), "160 x 120");
    EXPECT_EQ(TableText(measure, 0, 4), "10.00 fps");
    Click(measure, "closeButton");
  });
}

// A raw stream without timing information says it wants a rate, and takes the one typed.
TEST_F(MeasureFromRecordingTest, ARawStreamTakesTheFrameRateTyped) {
  const std::string raw = Clip("ui_raw.mjpeg", With(With(Source(), kMjpeg), {"{out}"}));
  ASSERT_FALSE(raw.empty());
  Measure(Paths({raw}), [&](QDialog* measure) {
    Child<QTableWidget>(measure, "recordingTable")->selectRow(0);
    EXPECT_FALSE(Child<QComboBox>(measure, "videoStreamCombo")->isVisibleTo(measure));
    EXPECT_EQ(TableText(measure, 0, 2),
              "Cannot be measured: the raw MJPEG stream carries no times and no frame rate of "
              "its own; give its frame rate in Frame rate of raw streams");
    auto* rate = Child<QDoubleSpinBox>(measure, "rawFrameRateSpin");
    rate->setValue(12.5);
    emit rate->editingFinished();
    EXPECT_TRUE(WaitUntil([&] { return MeasuringDone(measure); }));
    EXPECT_EQ(TableText(measure, 0, 4), "12.50 fps (given)");
    EXPECT_EQ(TableText(measure, 0, 5), "10.0 s");
    Click(measure, "closeButton");
  });
}

// In the window: the editor's confirmed change, measured fields and all, is one step to undo.
class MeasureInWindowTest : public MainWindowTest {};

TEST_F(MeasureInWindowTest, OneUndoRestoresAllFourFields) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string odd = OddSizeClip();
  ASSERT_FALSE(odd.empty());
  AddConfig();
  const QStringList before = Row(0);
  SelectRow(0);
  // Two modal dialogs are nested: the outer action runs in the editor's event loop and opens the
  // measurement from there. The measurement must be closed before the editor is confirmed.
  WithModal([&] { Click("editButton"); },
            [&](QDialog* editor) {
              desktop_.QueueOpenPaths(Paths({odd}));
              WithModal(
                  [&] { QTest::mouseClick(Child<QPushButton>(editor, "measureButton"),
                                          Qt::LeftButton); },
                  [&](QDialog* measure) {
                    EXPECT_TRUE(WaitUntil([&] { return MeasuringDone(measure); }));
                    QTest::mouseClick(Child<QPushButton>(measure, "applyButton"), Qt::LeftButton);
                  });
              ConfirmEditor(editor);
            });
  const QStringList measured = Row(0);
  EXPECT_EQ(measured[4], "352 x 288 (CIF PAL)");
  EXPECT_EQ(measured[5], "25");
  EXPECT_EQ(measured[6], "H.265");
  EXPECT_NE(measured[7], before[7]);
  EXPECT_NE(measured[2], before[2]);  // the storage per day follows

  // A single trigger has to bring back the whole row; if the fields were separate steps, some
  // columns would still differ.
  Find<QAction>("undoAction")->trigger();
  EXPECT_EQ(Row(0), before);
  Find<QAction>("redoAction")->trigger();
  EXPECT_EQ(Row(0), measured);
}

}  // namespace
