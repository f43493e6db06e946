// The window's recorders and retention: the worked site shows the figures of
// `ostrel-storage summary --format json`, a typed recorder input is one step of undo, and a plan
// without retention or recorders shows the window as it always was.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <nlohmann/json.hpp>

#include "calc/config_list.h"
#include "tests/cli/cli_fixture.h"
#include "tests/ui/fake_desktop.h"
#include "ui/main_window.h"

namespace {

// Opens saved plans in the main window and checks what its recorder and retention widgets show.
// For the worked site the expected figures are not written here: the command-line summary runs on
// the same plan file, and its JSON, put through Fixed, has to match the window's texts. The other
// tests follow the undo of a typed value and of the group's tick box, down to the window being
// unmodified again. Each test starts with Open, which queues the path before it clicks Load.
std::string RecordersSitePlan() { return std::string(OSTREL_CLI_PLANS) + "/recorders_site.xml"; }

std::string Fixed(double value) {
  char text[64];
  // Three decimals, so 18 becomes "18.000". snprintf cuts a longer text at the buffer's size
  // rather than write past it.
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

class RecordersWindowTest : public testing::Test {
 protected:
  void SetUp() override { window_.show(); }
  void Open(const std::string& plan) {
    desktop_.QueueOpenPath(QString::fromStdString(plan));
    QTest::mouseClick(Find<QPushButton>("loadButton"), Qt::LeftButton);
    // Shows that the click did ask for a file. A failed ASSERT leaves only this helper, so the
    // test itself runs on.
    ASSERT_TRUE(desktop_.AllAnswersUsed());
  }
  template <typename Widget>
  Widget* Find(const char* name) const {
    auto* widget = window_.findChild<Widget*>(QString::fromLatin1(name));
    // ADD_FAILURE can be used in a function that returns a value, where an ASSERT cannot.
    if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
    return widget;
  }
  const QAbstractItemModel* List() const { return Find<QTreeView>("configList")->model(); }
  QString Heading(int column) const {
    return List()->headerData(column, Qt::Horizontal).toString();
  }
  std::string Cell(const QTableWidget* table, int row, int column) const {
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().toStdString() : "(none)";
  }

  FakeDesktop desktop_;
  // Built from desktop_, so it has to be declared after it.
  COstrelStorageSpaceCalculatorDlg window_{desktop_};
};

TEST_F(RecordersWindowTest, TheWorkedSiteShowsTheFiguresOfTheSummary) {
  Open(RecordersSitePlan());
  const ProgramResult json = Storage({"summary", RecordersSitePlan(), "--format", "json"});
  // Checked before parsing, because parse() throws on output that is not JSON.
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json summary = nlohmann::json::parse(json.out);
  const nlohmann::json& recorders = summary["recorders"];

  EXPECT_TRUE(Find<QGroupBox>("recordersGroup")->isChecked());
  EXPECT_EQ(Find<QLabel>("recordersSiteLabel")->text().toStdString(), recorders["text"]);
  const std::string site = Find<QLabel>("recordersSiteLinesLabel")->text().toStdString();
  // The label holds several lines, so each is searched for rather than compared whole. get<int>()
  // names the type because std::to_string is overloaded for several number types.
  EXPECT_NE(site.find("Recorders in Use: " + std::to_string(recorders["inUse"].get<int>())),
            std::string::npos) << site;
  EXPECT_NE(site.find("Disks in All: " + std::to_string(recorders["disks"].get<int>())),
            std::string::npos) << site;
  EXPECT_NE(site.find("Outgoing for Viewing: " + Fixed(recorders["outgoingMbps"]) + " Mbit/s"),
            std::string::npos) << site;

  const auto* table = Find<QTableWidget>("recorderTable");
  const nlohmann::json& items = recorders["items"];
  // An ASSERT, since the loop uses the table's rows as indexes into items, which must not be
  // passed.
  ASSERT_EQ(table->rowCount(), static_cast<int>(items.size()));
  for (int row = 0; row < table->rowCount(); ++row) {
    SCOPED_TRACE(row);
    const nlohmann::json& item = items[static_cast<size_t>(row)];
    // Columns 2 and 6 are not compared in this loop.
    EXPECT_EQ(Cell(table, row, 0), item["name"]);
    EXPECT_EQ(Cell(table, row, 1), std::to_string(item["cameras"].get<int>()));
    EXPECT_EQ(Cell(table, row, 3), Fixed(item["incomingMbps"]) + " Mbit/s, " +
                                       Fixed(item["peakIncomingMbps"]) + " Mbit/s at the busiest second");
    EXPECT_EQ(Cell(table, row, 4), Fixed(item["writeMBps"]) + " MB/s");
    EXPECT_EQ(Cell(table, row, 5), Fixed(item["storageRequiredTB"]) + " TB");
    EXPECT_EQ(Cell(table, row, 7), Fixed(item["usableTB"]) + " TB");
    EXPECT_EQ(Cell(table, row, 8), Fixed(item["daysHeld"]) + " days");
  }

  // Retention: the column after the list's own and the planning group's line.
  const int daysHeld = static_cast<int>(kConfigListColumns.size());
  // Columns count from 0, so the number of the list's own columns is also the index of the added
  // one. A plan without retention has no such column, as the last test checks.
  ASSERT_EQ(List()->columnCount(), daysHeld + 1);
  EXPECT_EQ(Heading(daysHeld), QStringLiteral("Days Held"));
  for (int row = 0; row < List()->rowCount(); ++row) {
    // Row and configuration share one index: the list has to keep the order of the summary.
    EXPECT_EQ(List()->index(row, daysHeld).data().toString().toStdString(),
              Fixed(summary["configurations"][static_cast<size_t>(row)]["daysHeld"]) + " days");
  }
  const auto* held = Find<QLabel>("retentionHeldLabel");
  EXPECT_FALSE(held->isHidden());
  EXPECT_EQ(held->text().toStdString(), summary["planning"]["retentionHeldText"]);
  // The disk inputs shown are the model's.
  EXPECT_EQ(Find<QDoubleSpinBox>("diskSizeSpin")->value(), 18.0);
}

TEST_F(RecordersWindowTest, KeysTypedIntoARecorderInputAreOneStepOfUndo) {
  Open(RecordersSitePlan());
  QSpinBox* cameras = Find<QSpinBox>("maxCamerasSpin");
  ASSERT_EQ(cameras->value(), 64);
  cameras->setFocus();
  cameras->selectAll();
  // The value arrives as two key presses and passes through 3 on the way to 32. One undo has to
  // lead from 32 straight back to 64, without a stop at 3.
  QTest::keyClicks(cameras, QStringLiteral("32"));
  EXPECT_EQ(cameras->value(), 32);
  EXPECT_TRUE(window_.isWindowModified());
  auto* undo = Find<QAction>("undoAction");
  EXPECT_EQ(undo->text(), QStringLiteral("&Undo Change Recorder Maximum Cameras"));
  undo->trigger();
  EXPECT_EQ(cameras->value(), 64);
  // Undo brings back the state that was loaded, so the window counts as unmodified. The load is a
  // step of its own and is next in line to be undone.
  EXPECT_FALSE(window_.isWindowModified());
  EXPECT_EQ(undo->text(), QStringLiteral("&Undo Load recorders_site.xml"));
}

TEST_F(RecordersWindowTest, APlanWithoutRetentionOrRecordersShowsTheWindowAsBefore) {
  Open(SitePlan());
  auto* group = Find<QGroupBox>("recordersGroup");
  EXPECT_FALSE(group->isChecked());
  // Looked up as QWidget because the three names belong to different widget classes; findChild
  // accepts any class derived from the one asked for.
  for (const char* hidden : {"maxCamerasSpin", "recorderNameEdit", "recorderTable"})
    EXPECT_FALSE(Find<QWidget>(hidden)->isVisible()) << hidden;
  EXPECT_EQ(List()->columnCount(), static_cast<int>(kConfigListColumns.size()));
  // isHidden() tells of the label's own state, whereas isVisible() would also be false if only a
  // parent were hidden.
  EXPECT_TRUE(Find<QLabel>("retentionHeldLabel")->isHidden());

  // Ticked, the model starts with the plan's own disk inputs; unticked, one step back.
  const double diskSize = Find<QDoubleSpinBox>("diskSizeSpin")->value();
  group->setChecked(true);
  EXPECT_TRUE(Find<QWidget>("recorderTable")->isVisible());
  EXPECT_GT(Find<QTableWidget>("recorderTable")->rowCount(), 0);
  EXPECT_EQ(Find<QDoubleSpinBox>("diskSizeSpin")->value(), diskSize);
  // A single undo has to take back the tick together with all that it set up, or the window would
  // still count as modified.
  Find<QAction>("undoAction")->trigger();
  EXPECT_FALSE(group->isChecked());
  EXPECT_FALSE(window_.isWindowModified());
}

}  // namespace
