// The main window's site planning: the "Network and Disks" group, the storage chart, the CSV
// export and Ctrl+C on the list.
#include <gtest/gtest.h>

#include <QAction>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "calc/config_list_export.h"
#include "config_file/config_file_writer.h"
#include "tests/calc/csv_reader.h"
#include "tests/ui/fake_desktop.h"
#include "ui/main_window.h"
#include "ui/program_identity.h"
#include "ui/storage_chart.h"

namespace {

const QString kNoConfigurations = QStringLiteral("(Unable to calculate. No configurations added.)");

// Binary mode keeps line endings and the byte order mark exactly as written, so two reads can be
// compared byte for byte. A file that cannot be opened reads as an empty string.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own window, wired to a scripted desktop in place of real dialogs. A test
// queues the answer first, then triggers the command that asks for it, and afterwards reads
// Calls() to see which dialogs came up and in what order.
class SitePlanningWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    window_ = std::make_unique<COstrelStorageSpaceCalculatorDlg>(desktop_);
    window_->show();
  }
  void TearDown() override {
    // An answer left in the queue means that a dialog the test counted on never opened.
    EXPECT_TRUE(desktop_.AllAnswersUsed());
    window_.reset();
  }

  template <typename Widget>
  Widget* Find(const char* name) const {
    auto* widget = window_->findChild<Widget*>(QString::fromLatin1(name));
    // The failure is recorded without stopping the test, because the fatal ASSERT macros cannot be
    // used in a function that returns a value. The caller then gets null.
    if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
    return widget;
  }
  QString Label(const char* name) const { return Find<QLabel>(name)->text(); }
  QString Disks() const { return Label("diskPlanLabel"); }
  QTreeView* List() const { return Find<QTreeView>("configList"); }
  StorageChart* Chart() const { return Find<StorageChart>("storageChart"); }
  QString Path(const char* name) const { return scratch_.filePath(QString::fromLatin1(name)); }
  void Click(const char* button) const {
    QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
  }

  // Loads these configurations through the Load button.
  void LoadConfigs(std::vector<ConfigData> records) {
    // The records are taken by value, so marking them as used leaves the caller's copies alone.
    for (ConfigData& record : records) record.InUse = true;
    const QString path = Path("plan.xml");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // click makes the window read the file. Each call overwrites the same plan.xml.
    std::ofstream(path.toStdString(), std::ios::binary)
        << ComposeConfigFile(records.data(), static_cast<uint32_t>(records.size()), 1, "TB", 30.0);
    desktop_.QueueOpenPath(path);
    Click("loadButton");
    // A fatal failure here leaves only this helper; the calling test goes on. The check compares
    // the number of loaded configurations with the number written.
    ASSERT_EQ(window_->Configs().UsedCount(), records.size());
  }
  // Fields not set here keep the record's defaults, which the expected figures in the tests rest
  // on: one such camera gives a load of 1.024 Mbit/s.
  static ConfigData Named(const std::string& name, uint32_t cameras = 1) {
    ConfigData c;
    c.ConfigName = name;
    c.NumberOfCamera = cameras;
    return c;
  }

  QTemporaryDir scratch_;
  // Declared before window_, which is constructed with it, so that it is destroyed after the
  // window.
  FakeDesktop desktop_;
  std::unique_ptr<COstrelStorageSpaceCalculatorDlg> window_;
};

// A configuration whose bit-rate was measured adds its busiest second beside the average load.
TEST_F(SitePlanningWindowTest, NetworkLoadShowsTheMeasuredPeak) {
  // Gate's 12 cameras average 12 × 1.024 = 12.288 Mbit/s and peak at 12 × 2.000 = 24.000. Door has
  // no measurement, so its 1.024 counts in both sums: 13.312 on average and 25.024 at peak.
  ConfigData measured = Named("Gate", 12);
  MeasuredRecording day;
  day.FileName = "day.mp4";
  day.Date = "2026-12-16";
  day.Hours = 24;
  day.Codec = "H.264";
  day.Width = 1920;
  day.Height = 1080;
  day.FrameRate = 25;
  day.DurationSeconds = 60;
  // Agrees with the other fields: 60 seconds at 25 frames per second.
  day.Frames = 1500;
  day.KeyframeInterval = 50;
  day.AverageKbps = 1024;
  day.PeakKbps = 2000;
  measured.Measurement.Recordings = {day};
  measured.Measurement.AverageKbps = 1024;
  measured.Measurement.PeakKbps = 2000;
  LoadConfigs({measured, Named("Door", 1)});
  EXPECT_EQ(Label("siteNetworkLoadLabel"),
            QStringLiteral("13.312 Mbit/s, at peak 25.024 Mbit/s (measured)"));
  // Without a measured configuration the peak part must vanish, also when the previous plan showed
  // one.
  LoadConfigs({Named("Door", 1)});
  EXPECT_EQ(Label("siteNetworkLoadLabel"), QStringLiteral("1.024 Mbit/s"));
}

// Runs one window through a chain of changes, so each expected text depends on all the inputs set
// above it. The first checks come before any load and pin the defaults of a new plan.
TEST_F(SitePlanningWindowTest, GroupShowsTotalsAndDisksLive) {
  EXPECT_EQ(Find<QWidget>("sitePlanningGroup")->property("title").toString(),
            QStringLiteral("Network and Disks"));
  EXPECT_EQ(Label("siteCamerasLabel"), QStringLiteral("0"));
  EXPECT_EQ(Disks(), kNoConfigurations);
  EXPECT_EQ(Find<QComboBox>("raidLevelList")->currentText(), QStringLiteral("RAID 5"));
  EXPECT_EQ(Find<QDoubleSpinBox>("diskSizeSpin")->value(), 8.0);
  EXPECT_EQ(Find<QSpinBox>("disksPerArraySpin")->value(), 8);

  // Twelve cameras of the default record: 0.136 TB per day, 4.083 TB for 30 days.
  LoadConfigs({Named("Gate", 12)});
  EXPECT_EQ(Label("siteCamerasLabel"), QStringLiteral("12"));
  EXPECT_EQ(Label("siteNetworkLoadLabel"), QStringLiteral("12.288 Mbit/s"));
  EXPECT_EQ(Label("siteWriteRateLabel"), QStringLiteral("1.652 MB/s"));
  // Three disks are the smallest RAID 5 array, with two of them holding data. Their 16 decimal TB
  // are 14.552 binary TB, and the usable 13.824 is 95 percent of that. At 0.136 TB per day this
  // lasts 101.6 days, far beyond the 30 asked for.
  EXPECT_EQ(Disks(), QStringLiteral("3 \u00d7 8 TB disks (decimal TB) in 1 RAID 5 array (3 disks; "
                                    "up to 8 per array): 13.824 TB usable (binary TB), holds "
                                    "101.6 days"));

  // Choosing a level proposes its array size; spares and the duration count at once.
  Find<QComboBox>("raidLevelList")->setCurrentText(QStringLiteral("RAID 6"));
  EXPECT_EQ(Find<QSpinBox>("disksPerArraySpin")->value(), 12);
  Find<QSpinBox>("hotSparesSpin")->setValue(2);
  // RAID 6 gives two disks to parity, so its smallest array of four has the same two data disks
  // and the same capacity as before. The spares are listed apart and add no capacity.
  EXPECT_EQ(Disks(), QStringLiteral("4 \u00d7 8 TB disks (decimal TB) in 1 RAID 6 array (4 disks; "
                                    "up to 12 per array) + 2 hot spares: 13.824 TB usable (binary "
                                    "TB), holds 101.6 days"));
  auto* duration = Find<QLineEdit>("durationEdit");
  duration->selectAll();
  QTest::keyClicks(duration, QStringLiteral("300"));
  // 300 days need about 40.83 TB. One data disk yields 6.912 TB, so six are needed (41.473 TB),
  // and two for parity make eight. That still fits one array of up to 12.
  EXPECT_EQ(Disks(), QStringLiteral("8 \u00d7 8 TB disks (decimal TB) in 1 RAID 6 array (8 disks; "
                                    "up to 12 per array) + 2 hot spares: 41.473 TB usable (binary "
                                    "TB), holds 304.7 days"));
  // An emptied duration field counts as no time to record, which has a message of its own,
  // distinct from the one for an empty list.
  duration->selectAll();
  QTest::keyClick(duration, Qt::Key_Backspace);
  EXPECT_EQ(Disks(),
            QStringLiteral("(No disks needed: the expected recording duration needs no storage.)"));

  // RAID 1 arrays are pairs; the count cannot be changed.
  Find<QComboBox>("raidLevelList")->setCurrentText(QStringLiteral("RAID 1"));
  EXPECT_EQ(Find<QSpinBox>("disksPerArraySpin")->value(), 2);
  EXPECT_FALSE(Find<QSpinBox>("disksPerArraySpin")->isEnabled());
  EXPECT_EQ(window_->Site().Level, RaidLevel::Raid1);
  EXPECT_EQ(desktop_.Calls().size(), 1u);  // the open dialog only
}

TEST_F(SitePlanningWindowTest, OddRaid10ArrayIsShownAsTheOneUsed) {
  LoadConfigs({Named("Gate")});
  Find<QComboBox>("raidLevelList")->setCurrentText(QStringLiteral("RAID 10"));
  auto* perArray = Find<QSpinBox>("disksPerArraySpin");
  perArray->selectAll();
  QTest::keyClicks(perArray, QStringLiteral("9"));
  // Nine disks cannot be split into mirrored pairs, so the plan takes 8 as soon as the key is
  // typed, before the input is left.
  EXPECT_EQ(window_->Site().DisksPerArray, 8u);
  // Stands in for the user leaving the input or pressing Enter; after it the box must show the
  // number the plan uses.
  emit perArray->editingFinished();
  EXPECT_EQ(perArray->value(), 8);
}

TEST_F(SitePlanningWindowTest, DiskInputsAreSavedWithThePlan) {
  LoadConfigs({Named("Gate")});
  // The set came from a file; Save As writes it under other names.
  const QString plain = Path("plain.xml");
  desktop_.QueueSavePath(plain);
  window_->findChild<QAction*>(QStringLiteral("saveAsAction"))->trigger();
  // Disk inputs still at their defaults leave no trace in the file.
  EXPECT_EQ(ReadFile(plain).find("SitePlanning"), std::string::npos);

  Find<QComboBox>("raidLevelList")->setCurrentText(QStringLiteral("RAID 6"));
  Find<QDoubleSpinBox>("diskSizeSpin")->setValue(12.5);
  Find<QSpinBox>("reservePercentSpin")->setValue(10);
  const SitePlanning saved = window_->Site();
  const QString path = Path("raid6.xml");
  desktop_.QueueSavePath(path);
  window_->findChild<QAction*>(QStringLiteral("saveAsAction"))->trigger();

  // Loading the plain plan in between gives the next load something to prove: the window would
  // otherwise still hold the RAID 6 values that were just saved.
  desktop_.QueueOpenPath(plain);  // a plan without disk inputs brings the defaults back
  Click("loadButton");
  EXPECT_EQ(window_->Site(), SitePlanning{});
  EXPECT_EQ(Find<QComboBox>("raidLevelList")->currentText(), QStringLiteral("RAID 5"));

  desktop_.QueueOpenPath(path);
  Click("loadButton");
  EXPECT_EQ(window_->Site(), saved);
  EXPECT_EQ(Find<QComboBox>("raidLevelList")->currentText(), QStringLiteral("RAID 6"));
  EXPECT_EQ(Find<QDoubleSpinBox>("diskSizeSpin")->value(), 12.5);
  EXPECT_EQ(Find<QSpinBox>("reservePercentSpin")->value(), 10);
  EXPECT_TRUE(
      Disks().startsWith(QStringLiteral("4 \u00d7 12.5 TB disks (decimal TB) in 1 RAID 6 array")));
}

TEST_F(SitePlanningWindowTest, ChartHasABarPerConfigurationBesideTheList) {
  ConfigData alarms = Named("Yard", 3);
  // The alarm images need both a rate and the "Yes" setting, which is a text and not a bool. They
  // give this bar the alarm share checked below.
  alarms.AlarmsPerHours = 6;
  alarms.SaveAlarmImageEnabled = "Yes";
  LoadConfigs({Named("Gate", 2), alarms, Named("Dock")});
  ASSERT_EQ(Chart()->Bars().size(), 3u);
  EXPECT_EQ(Chart()->Bars()[0].Label, "Gate");
  EXPECT_EQ(Chart()->Bars()[1].Label, "Yard");
  EXPECT_GT(Chart()->Bars()[1].StoragePerDay.AlarmGB, 0.0);
  EXPECT_EQ(Chart()->Bars()[2].StoragePerDayTB, window_->Configs().Slot(2).GetStoragePerDayTB());
  EXPECT_TRUE(Chart()->isVisible());
  EXPECT_EQ(Chart()->BarAt(Chart()->RowRect(1).center()), 1);
  // Rows count from 0, so row 3 lies past the last of three bars and no bar is hit there.
  EXPECT_EQ(Chart()->BarAt(Chart()->RowRect(3).center()), -1);

  // A hundred configurations: the largest keep their bars, the list keeps its room.
  std::vector<ConfigData> many;
  // The camera count grows with the number in the name, so the storage does too and the largest
  // configurations are the last ones.
  for (uint32_t i = 1; i <= 100; ++i) many.push_back(Named("C" + std::to_string(i), i));
  LoadConfigs(many);
  QApplication::processEvents();  // the scroll area lays the taller chart out
  ASSERT_EQ(Chart()->Bars().size(), StorageChart::kMaxBars);
  // C82 to C100 are the 19 largest. They keep the order of the list, so C82 comes first and not
  // C100, and the other 81 share one last bar.
  EXPECT_EQ(Chart()->Bars().front().Label, "C82");
  EXPECT_EQ(Chart()->Bars().back().Label, "Others (81 configurations)");
  EXPECT_TRUE(List()->isVisible());
  EXPECT_GE(List()->height(), 150);
  const auto* area = Find<QScrollArea>("storageChartArea");
  EXPECT_LT(area->height(), Chart()->height());  // the chart scrolls
  EXPECT_TRUE(area->isAncestorOf(Chart()));
}

TEST_F(SitePlanningWindowTest, CsvExportReadsBack) {
  Click("exportCsvButton");  // an empty list has nothing to export
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].text, QStringLiteral("No configurations defined in the tool."));

  // The comma and the quotes force the field to be quoted and its quotes escaped; the last two
  // bytes are one accented letter in UTF-8.
  const std::string name = "Lobby, \"East\" \xC3\xA9";
  LoadConfigs({Named("Gate", 2), Named(name, 3)});
  desktop_.ClearCalls();
  const QString path = Path("list.csv");
  desktop_.QueueSavePath(path);
  Click("exportCsvButton");
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::ChooseSavePath);
  EXPECT_EQ(desktop_.Calls()[0].proposedName, QStringLiteral("ConfigList.csv"));
  EXPECT_EQ(desktop_.Calls()[0].defaultExtension, QStringLiteral("csv"));

  const std::string csv = ReadFile(path);
  // The file starts with the UTF-8 byte order mark. Its three bytes are cut off before parsing, or
  // they would become part of the first heading.
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
  const auto records = ReadDelimited(std::string_view(csv).substr(3), ',');
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], ConfigListExportHeadings());
  // Record 0 holds the headings, so record 2 is the second configuration, at row 1 of the list.
  // Numbers in the first column start at 1.
  EXPECT_EQ(records[2][0], "2");
  EXPECT_EQ(records[2][1], name);
  EXPECT_EQ(records[2][3], "3");
  EXPECT_EQ(QString::fromStdString(records[2][2]), List()->model()->index(1, 2).data().toString());

  desktop_.ClearCalls();
  // The folder does not exist, so writing fails after the path was chosen: the chooser is the
  // first call and the warning the second.
  desktop_.QueueSavePath(Path("missing/list.csv"));
  Click("exportCsvButton");
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Warn);
  EXPECT_EQ(desktop_.Calls()[1].title, ProgramTitle());
  EXPECT_EQ(desktop_.Calls()[1].text,
            QStringLiteral("Error in exporting configuration list.\nNo such file or directory\n") +
                Path("missing/list.csv"));
}

// Neither the export nor the report replaces the plan the window holds, under any name.
TEST_F(SitePlanningWindowTest, ExportAndPrintNeverReplaceThePlan) {
  LoadConfigs({Named("Gate", 2)});
  const std::string plan = ReadFile(Path("plan.xml"));
  // A second name for the plan's file, with the ending of a report. Comparing path texts alone
  // would not show that both lead to the same file.
  QFile::link(Path("plan.xml"), Path("plan-link.pdf"));
  for (const char* button : {"exportCsvButton", "printButton"}) {
    SCOPED_TRACE(button);
    desktop_.ClearCalls();
    // One operand is a std::string, so the names are compared by content and not by pointer.
    desktop_.QueueSavePath(Path(button == std::string("printButton") ? "plan-link.pdf" : "plan.xml"));
    Click(button);
    ASSERT_EQ(desktop_.Calls().size(), 2u);
    EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Warn);
    EXPECT_EQ(ReadFile(Path("plan.xml")), plan);
  }
  // The calls are cleared in each round, so this reads the warning of the last one, the print.
  EXPECT_TRUE(desktop_.Calls()[1].text.startsWith(QStringLiteral("Is the plan it is made from")))
      << desktop_.Calls()[1].text.toStdString();
}

TEST_F(SitePlanningWindowTest, CtrlCCopiesTheSelectedRowTabSeparated) {
  LoadConfigs({Named("Gate"), Named("Yard\tEast", 4)});
  // Emptied first, so that text from an earlier copy cannot pass for this one.
  QGuiApplication::clipboard()->clear();
  List()->setFocus();
  List()->setCurrentIndex(List()->model()->index(1, 0));
  QTest::keySequence(List(), QKeySequence::Copy);
  const QString copied = QGuiApplication::clipboard()->text();
  // The row index counts from 0, so {1} is the selected second row. The copy carries no heading
  // line.
  EXPECT_EQ(copied.toStdString(), ComposeConfigListRowsTsv(window_->Configs(), {1}));
  const auto records = ReadDelimited(copied.toStdString(), '\t');
  ASSERT_EQ(records.size(), 1u);
  // A tab inside the name would split it into two columns, so it is copied as a space and the
  // camera count stays in column 3.
  EXPECT_EQ(records[0][1], "Yard East");  // as the list shows it
  EXPECT_EQ(records[0][3], "4");
}

}  // namespace
