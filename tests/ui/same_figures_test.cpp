// One plan, four views: the window, the CSV export, the JSON summary and the report must show
// the same figures.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <nlohmann/json.hpp>

#include "calc/config_list.h"
#include "tests/calc/csv_reader.h"
#include "tests/cli/cli_fixture.h"
#include "tests/reportwriter/pdf_inspector.h"
#include "tests/ui/fake_desktop.h"
#include "ui/main_window.h"

namespace {

// Compares one plan across its four outputs. The window loads the plan and prints the report,
// while the command line program summarises the same file as JSON and as CSV. The CSV records are
// then matched row by row with the list, the JSON and the report text, and the totals are matched
// with the window's labels. Figures are compared as displayed text, apart from one numeric check
// on the daily storage. A missing label yields a placeholder text, so the failed comparison names
// it.
std::string LabelText(const QWidget& window, const char* name) {
  const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
  return label != nullptr ? label->text().toStdString() : "(no label " + std::string(name) + ")";
}

TEST(SameFigures, WindowCsvJsonAndReportOfOnePlan) {
  ScratchDirectory folder;
  FakeDesktop desktop;
  COstrelStorageSpaceCalculatorDlg window(desktop);
  window.show();
  desktop.QueueOpenPath(QString::fromStdString(SitePlan()));
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("loadButton")), Qt::LeftButton);
  const std::string report = folder.File("window.pdf");
  desktop.QueueSavePath(QString::fromStdString(report));
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("printButton")), Qt::LeftButton);
  // Stops here unless both dialogs took their answers; without the save path there would be no
  // report to read.
  ASSERT_TRUE(desktop.AllAnswersUsed());

  const ProgramResult json = Storage({"summary", SitePlan(), "--format", "json"});
  const ProgramResult csv = Storage({"summary", SitePlan(), "--format", "csv"});
  ASSERT_EQ(json.status, 0) << json.err;
  ASSERT_EQ(csv.status, 0) << csv.err;
  const nlohmann::json summary = nlohmann::json::parse(json.out);
  // The byte order mark is three bytes long. Left in place, it would become part of the first
  // heading.
  const auto records = ReadDelimited(std::string_view(csv.out).substr(3), ',');  // after the BOM
  const std::string reportText = report_writer_test::ExtractText(report);

  const QAbstractItemModel* list =
      window.findChild<QTreeView*>(QStringLiteral("configList"))->model();
  ASSERT_EQ(list->rowCount(), 3);
  // One heading record and three configurations, hence the row + 1 below.
  ASSERT_EQ(records.size(), 4u);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const nlohmann::json& config = summary["configurations"][row];
    // The export starts with the list's columns in the list's order and has further ones after
    // them, such as column 12 used below.
    for (size_t column = 0; column < kConfigListColumns.size(); ++column) {
      EXPECT_EQ(records[row + 1][column],
                list->index(row, static_cast<int>(column)).data().toString().toStdString());
    }
    const std::string perDay = records[row + 1][2];
    EXPECT_EQ(config["storagePerDayText"], perDay);
    EXPECT_EQ(config["name"], records[row + 1][1]);
    // Rounding to six decimals moves a value by at most half of 0.000001, which is the tolerance
    // here.
    EXPECT_NEAR(config["storagePerDayGB"].get<double>(), std::stod(records[row + 1][12]),
                5e-7);  // the export's six decimals
    // Searches the whole report, so this shows that the figure is printed, not under which
    // configuration.
    EXPECT_NE(reportText.find("Storage Requirement per day: " + perDay), std::string::npos);
  }

  const std::string perDay = LabelText(window, "totalStoragePerDayLabel");
  const std::string required = LabelText(window, "storageRequiredLabel");
  const std::string duration = LabelText(window, "maxRecordingDurationLabel");
  EXPECT_EQ(summary["totals"]["storagePerDayText"], perDay);
  EXPECT_EQ(summary["planning"]["storageRequiredText"], required);
  EXPECT_EQ(summary["planning"]["maxRecordingDurationText"], duration);
  EXPECT_NE(reportText.find("Storage Space Requirement (per day): " + perDay), std::string::npos);
  EXPECT_NE(reportText.find("Storage Space Required: " + required), std::string::npos);
  EXPECT_NE(reportText.find("Maximum Recording duration " + duration), std::string::npos);
}

}  // namespace
