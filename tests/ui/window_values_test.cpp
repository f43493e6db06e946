// The values of a loaded plan as the window shows them: one value in the list, the chart and
// the editor, named as the file writes it; names that differ only by white space around them.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <string>
#include <vector>

#include "calc/config_data.h"
#include "calc/text_format.h"
#include "config_file/config_file_writer.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/config_list_model.h"
#include "ui/storage_chart.h"

namespace {

constexpr int kStorageColumn = 2;
constexpr int kCamerasColumn = 3;
constexpr int kBitRateColumn = 7;
constexpr int kModeColumn = 8;

ConfigData Record(const char* name) {
  ConfigData record;
  record.ConfigName = name;
  record.InUse = true;
  return record;
}

// Entrance with -5 cameras, Car Park at 999999999 kbps with the reference bit-rate on, Lobby
// with 25 hours a day on a schedule; the file writes them as the reader reads them back.
std::vector<ConfigData> OddRecords() {
  ConfigData entrance = Record("Entrance");
  entrance.SetNumber(&ConfigData::NumberOfCamera, 0);
  entrance.NumbersAsWritten.emplace_back(&ConfigData::NumberOfCamera, "-5");  // saved as written
  ConfigData carPark = Record("Car Park");
  carPark.NumberOfCamera = 4;
  carPark.VidResolution = "1920 x 1080 (1080P HD)";
  carPark.VideoBitRate = 999999999;
  ConfigData lobby = Record("Lobby");
  lobby.RecordingMode = "Rule Based - Scheduled";
  lobby.HoursPerDay = 25;
  return {entrance, carPark, lobby};
}

class WindowValuesTest : public MainWindowTest {
 protected:
  void LoadFile(const std::string& name, const std::string& text) {
    const QString path = QString::fromStdString((folder_ / name).string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    desktop_.QueueOpenPath(path);
    Click("loadButton");
  }
  void LoadRecords(std::vector<ConfigData> records) {
    LoadFile("plan.xml", ComposeConfigFile(records.data(), static_cast<uint32_t>(records.size()), 1,
                                           "TB", 30.0));
  }
  bool Marked(int row, int column) const {
    return Cell(row, column).data(ConfigListModel::kOutOfRangeRole).toBool();
  }
  std::vector<int> MarkedColumns(int row) const {
    std::vector<int> columns;
    for (int column = 0; column < List()->model()->columnCount(); ++column) {
      if (Marked(row, column)) columns.push_back(column);
    }
    return columns;
  }
  // Opens the editor on a row and hands it to act.
  void EditRow(int row, const std::function<void(QDialog*)>& act) {
    SelectRow(row);
    WithModal([&] { Click("editButton"); }, act);
  }
};

template <typename Widget>
Widget* Child(QDialog* dialog, const char* name) {
  auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

void ClickOk(QDialog* dialog) {
  QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
}

void Retype(QLineEdit* edit, const QString& keys) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, keys);
}

TEST_F(WindowValuesTest, TheListShowsAValueOutsideItsRangeAsWrittenAndMarksIt) {
  LoadRecords(OddRecords());
  ASSERT_EQ(RowCount(), 3);
  EXPECT_EQ(Cell(0, kCamerasColumn).data().toString(), QStringLiteral("-5"));
  EXPECT_EQ(Cell(1, kBitRateColumn).data().toString(), QStringLiteral("999999999 kbps"));
  EXPECT_EQ(Cell(2, kModeColumn).data().toString(),
            QStringLiteral("Rule Based - Scheduled, 25 hours per day"));
  // Each value is marked, and so is the storage it keeps from a figure.
  EXPECT_EQ(MarkedColumns(0), (std::vector<int>{kStorageColumn, kCamerasColumn}));
  EXPECT_EQ(MarkedColumns(1), (std::vector<int>{kStorageColumn, kBitRateColumn}));
  EXPECT_EQ(MarkedColumns(2), (std::vector<int>{kStorageColumn, kModeColumn}));
  EXPECT_EQ(Cell(0, kCamerasColumn).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Number of Cameras is -5, allowed 0 to 65000"));
  EXPECT_TRUE(Cell(0, kCamerasColumn).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(Cell(0, 1).data(Qt::BackgroundRole).isValid());
  // No figure from a value to mend: the cell says which value, the chart draws no bar.
  EXPECT_EQ(Cell(0, kStorageColumn).data().toString(),
            QStringLiteral("no figure: Number of Cameras is -5"));
  EXPECT_EQ(Cell(1, kStorageColumn).data().toString(),
            QStringLiteral("no figure: Bit-rate is 999999999"));
  auto* chart = window_->findChild<StorageChart*>(QStringLiteral("storageChart"));
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->Bars().empty());
  EXPECT_EQ(Label("storageRequiredLabel"),
            QStringLiteral("no figure: every configuration holds a value to mend"));
  EXPECT_EQ(Label("siteCamerasLabel"),
            QStringLiteral("0 without 3 configurations (Entrance, Car Park and Lobby)"));

  // Mended in the editor, Entrance gives its figures again; the totals leave out the other two.
  EditRow(0, [&](QDialog* editor) {
    QLineEdit* cameras = Child<QLineEdit>(editor, "cameraCountEdit");
    EXPECT_EQ(cameras->text(), QStringLiteral("-5"));
    Retype(cameras, QStringLiteral("4"));
    ClickOk(editor);
  });
  EXPECT_EQ(Cell(0, kCamerasColumn).data().toString(), QStringLiteral("4"));
  EXPECT_FALSE(Cell(0, kStorageColumn).data().toString().startsWith(QStringLiteral("no figure")));
  EXPECT_TRUE(Label("storageRequiredLabel")
                  .endsWith(QStringLiteral(" without 2 configurations (Car Park and Lobby)")))
      << Label("storageRequiredLabel").toStdString();
}

// Every total of the chart shows in full, that of a bar off the scale and that of a short one.
TEST_F(WindowValuesTest, TheChartShowsEveryTotalInFull) {
  std::vector<ConfigData> records = {Record("Entrance"), Record("Car Park"), Record("Lobby")};
  records[1].NumberOfCamera = 65000;
  records[1].AutoCalBitRate = false;
  records[1].VideoBitRate = 65000;
  records[2].RecordingMode = "Rule Based - Scheduled";
  records[2].HoursPerDay = 1;
  LoadRecords(records);
  auto* chart = window_->findChild<StorageChart*>(QStringLiteral("storageChart"));
  ASSERT_NE(chart, nullptr);
  const QFontMetrics metrics = chart->fontMetrics();
  for (int bar = 0; bar < static_cast<int>(chart->Bars().size()); ++bar) {
    SCOPED_TRACE(bar);
    const QString total = Cell(bar, 2).data().toString();  // the list's text of the same figure
    const QRect place = chart->ValueRect(bar);
    EXPECT_GE(place.width(), metrics.horizontalAdvance(total)) << total.toStdString();
    EXPECT_LE(place.right(), chart->width());
  }
}

struct OutOfRangeEdit {
  const char* name;
  int row;
  const char* edit;
  const char* shown;    // as the file writes it
  const char* problem;  // what OK says of it
  const char* typed;    // a value in range
  uint32_t ConfigData::*field;
  uint32_t stored;
};

void PrintTo(const OutOfRangeEdit& c, std::ostream* out) { *out << c.name; }

class WindowOutOfRangeEditTest : public WindowValuesTest,
                                 public testing::WithParamInterface<OutOfRangeEdit> {};

// The editor shows the value as the list does, marked; OK asks for a value in range and
// changes nothing until the user typed one; Cancel changes nothing.
TEST_P(WindowOutOfRangeEditTest, AsksForAValueInRangeAndChangesNothingElse) {
  const OutOfRangeEdit& c = GetParam();
  LoadRecords(OddRecords());
  const ConfigData loaded = window_->Configs().Slot(static_cast<uint32_t>(c.row));
  desktop_.ClearCalls();

  EditRow(c.row, [&](QDialog* editor) {
    QLineEdit* edit = Child<QLineEdit>(editor, c.edit);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    EXPECT_TRUE(edit->property("outOfRange").toBool());
    EXPECT_EQ(edit->toolTip(), QString::fromLatin1(c.problem));
    EXPECT_TRUE(edit->isEnabled());
    ClickOk(editor);
    ASSERT_EQ(desktop_.Calls().size(), 1u);
    EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Validation Error"));
    EXPECT_EQ(desktop_.Calls()[0].text, QStringLiteral("Please type a value in range for:\n") +
                                            QString::fromLatin1(c.problem));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));  // nothing clamped
    QTest::keyClick(Child<QPushButton>(editor, "cancelButton"), Qt::Key_Space);
  });
  // Nothing was changed, so Cancel asks nothing and leaves the record as the file held it.
  EXPECT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(window_->Configs().Slot(static_cast<uint32_t>(c.row)), loaded);

  EditRow(c.row, [&](QDialog* editor) {
    QLineEdit* edit = Child<QLineEdit>(editor, c.edit);
    if (c.shown[0] == '-') {  // the sign left alone counts as empty
      QTest::keyClick(edit, Qt::Key_End);
      QTest::keyClick(edit, Qt::Key_Backspace);
      LeaveFocus(edit);
      EXPECT_EQ(edit->text(), QStringLiteral("0"));
    }
    Retype(edit, QString::fromLatin1(c.typed));
    EXPECT_FALSE(edit->property("outOfRange").toBool());
    LeaveFocus(edit);
    ClickOk(editor);
  });
  ConfigData expected = loaded;
  expected.SetNumber(c.field, c.stored);
  EXPECT_EQ(window_->Configs().Slot(static_cast<uint32_t>(c.row)), expected);
  EXPECT_TRUE(MarkedColumns(c.row).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowOutOfRangeEditTest,
    testing::Values(
        OutOfRangeEdit{"Cameras", 0, "cameraCountEdit", "-5",
                       "Number of Cameras is -5, allowed 0 to 65000", "4",
                       &ConfigData::NumberOfCamera, 4},
        // The reference bit-rate does not replace it at opening: the editor shows the list's.
        OutOfRangeEdit{"AutomaticBitRate", 1, "bitRateEdit", "999999999",
                       "Bit-rate is 999999999, allowed 0 to 65000 kbps", "3000",
                       &ConfigData::VideoBitRate, 3000},
        OutOfRangeEdit{"Hours", 2, "hoursPerDayEdit", "25", "Hours per Day is 25, allowed 0 to 24",
                       "12", &ConfigData::HoursPerDay, 12}),
    [](const testing::TestParamInfo<OutOfRangeEdit>& info) { return info.param.name; });

// White space around a name is no part of it: such a name is the same name for the
// duplicate-name rule, the list shows it without, and a new name is kept without it. A loaded
// name is saved as the file held it.
TEST_F(WindowValuesTest, NamesDifferingOnlyInWhiteSpaceAroundThemAreTheSameName) {
  LoadRecords({Record(" Gate "), Record("Yard")});
  EXPECT_EQ(Cell(0, 1).data().toString(), QStringLiteral("Gate"));
  EXPECT_EQ(window_->findChild<StorageChart*>(QStringLiteral("storageChart"))->Bars()[0].Label,
            "Gate");
  // Saved unchanged, the loaded plan keeps its bytes: " Gate " is written as it was read.
  const QString copy = QString::fromStdString((folder_ / "copy.xml").string());
  desktop_.QueueSavePath(copy);
  window_->findChild<QAction*>(QStringLiteral("saveAsAction"))->trigger();
  const auto bytesOf = [](const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  };
  EXPECT_EQ(bytesOf(copy), bytesOf(QString::fromStdString((folder_ / "plan.xml").string())));

  const struct {
    const char* typed;
    bool refused;
    const char* stored;
  } cases[] = {
      {"Gate", true, nullptr},    {" Yard", true, nullptr}, {"Yard\t ", true, nullptr},
      {"  Dock ", false, "Dock"}, {"Dock", true, nullptr},  {"yard", false, "yard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    desktop_.ClearCalls();
    const int rows = RowCount();
    WithModal([&] { Click("addButton"); },
              [&](QDialog* editor) {
                Child<QLineEdit>(editor, "configNameEdit")->setText(QString::fromLatin1(c.typed));
                ClickOk(editor);
                if (!editor->isVisible()) return;
                desktop_.QueueAnswer(true);  // the cancel question
                QTest::keyClick(Child<QPushButton>(editor, "cancelButton"), Qt::Key_Space);
              });
    if (c.refused) {
      ASSERT_FALSE(desktop_.Calls().empty());
      EXPECT_EQ(
          desktop_.Calls()[0].text,
          QStringLiteral("The configuration name already exists. Please type another config name"));
      EXPECT_EQ(RowCount(), rows);
    } else {
      EXPECT_TRUE(desktop_.Calls().empty());
      ASSERT_EQ(RowCount(), rows + 1);
      const auto slot = window_->Configs().SlotOfRow(static_cast<uint32_t>(rows));
      ASSERT_TRUE(slot);
      EXPECT_EQ(window_->Configs().Slot(*slot).ConfigName, c.stored);
    }
  }
}

// Figures that grow with an Add move nothing sideways: not the inputs beside them, not the
// window's edge (at its narrowest and at its usual width).
TEST_F(WindowValuesTest, TheFirstAddMovesNothingSideways) {
  for (const char* cameras : {"1", "6000"}) {
    for (const bool narrowest : {true, false}) {
      SCOPED_TRACE(std::string(cameras) + (narrowest ? " cameras, narrowest" : " cameras"));
      window_ = std::make_unique<COstrelStorageSpaceCalculatorDlg>(desktop_);
      window_->show();
      if (narrowest) window_->resize(window_->minimumSizeHint());
      QApplication::processEvents();
      const auto places = [&] {
        std::vector<std::pair<QWidget*, QRect>> all;
        for (QWidget* child : window_->findChildren<QWidget*>()) {
          if (child->isVisible())
            all.emplace_back(child, QRect(child->mapTo(window_.get(), QPoint()), child->size()));
        }
        return all;
      };
      const auto before = places();
      const int width = window_->width();
      WithModal(
          [&] { Click("addButton"); },
          [&](QDialog* editor) {
            Child<QLineEdit>(editor, "cameraCountEdit")->setText(QString::fromLatin1(cameras));
            ClickOk(editor);
          });
      QApplication::processEvents();
      ASSERT_EQ(RowCount(), 1);
      EXPECT_EQ(window_->width(), width);
      for (const auto& [child, place] : before) {
        const QRect now(child->mapTo(window_.get(), QPoint()), child->size());
        EXPECT_EQ(now.left(), place.left()) << child->objectName().toStdString();
        EXPECT_EQ(now.width(), place.width()) << child->objectName().toStdString();
      }
    }
  }
}

}  // namespace
