// What the window says about a file it loads: the values outside their inputs' ranges, the
// texts longer than a plan keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "calc/config_data.h"
#include "config_file/config_file_writer.h"
#include "tests/config_file/refused_files.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/program_identity.h"

namespace {

QString WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return QString::fromStdString(path.string());
}

// The plan loads as the file holds it, and one message lists what lies outside the ranges.
TEST_F(MainWindowTest, LoadListsValuesOutsideTheirRangesInOneMessage) {
  ConfigData record;
  record.ConfigName = "Lobby";
  record.NumbersAsWritten.emplace_back(&ConfigData::NumberOfCamera, "-5");
  record.HoursPerDay = 25;
  record.InUse = true;
  std::string text = ComposeConfigFile(&record, 1, 1, "TB", 30.0);
  text.insert(text.find("</ostrelStorageSpaceCalculatorConfig>"),
              "<SitePlanning>\r\n<ReservePercent>60</ReservePercent>\r\n</SitePlanning>\r\n");
  desktop_.QueueOpenPath(WriteFile(folder_ / "odd.xml", text));
  Click("loadButton");

  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Inform);
  EXPECT_EQ(desktop_.Calls()[1].title, ProgramTitle());
  EXPECT_EQ(desktop_.Calls()[1].text,
            QStringLiteral("The plan holds values outside the ranges of their inputs:\n"
                           // named as the file writes it
                           "Lobby: Number of Cameras is -5, allowed 0 to 65000\n"
                           "Lobby: Hours per Day is 25, allowed 0 to 24\n"
                           "Reserve is 60, allowed 0 to 50 %, taken as 50"));
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(window_->Configs().Slot(0).NumberShown(&ConfigData::NumberOfCamera), "-5");
  EXPECT_EQ(window_->Site().ReservePercent, 50u);

  desktop_.ClearCalls();
  record.SetNumber(&ConfigData::NumberOfCamera, 4);
  record.HoursPerDay = 24;
  desktop_.QueueOpenPath(
      WriteFile(folder_ / "fine.xml", ComposeConfigFile(&record, 1, 1, "TB", 30.0)));
  Click("loadButton");
  EXPECT_EQ(desktop_.Calls().size(), 1u);  // the open dialog alone
}

// As the page does: the name is cut to what a plan keeps, and the message says so.
TEST_F(MainWindowTest, ANameLongerThanAPlanKeepsIsCutOnLoadAndNamed) {
  ConfigData record;
  record.ConfigName = std::string(500'000, 'N');
  record.NumberOfCamera = 4;
  record.InUse = true;
  desktop_.QueueOpenPath(
      WriteFile(folder_ / "long.xml", ComposeConfigFile(&record, 1, 1, "TB", 30.0)));
  Click("loadButton");
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Inform);
  EXPECT_EQ(desktop_.Calls()[1].text,
            QStringLiteral("Texts longer than a plan keeps were cut:\n"
                           "the name of configuration 1: 500000 characters, the first 200 kept"));
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(Cell(0, 1).data().toString(), QString(200, QLatin1Char('N')));
}

// The message of the Load stays; the file's name and the reason follow on a second line.
TEST_F(MainWindowTest, ARefusedFileShowsTheLoadMessageWithItsReason) {
  for (const RefusedFile& file : RefusedFiles()) {
    SCOPED_TRACE(file.name);
    desktop_.ClearCalls();
    const std::string path = Place(file, folder_);
    desktop_.QueueOpenPath(QString::fromStdString(path));
    Click("loadButton");
    ASSERT_EQ(desktop_.Calls().size(), 2u);
    const char* message = file.outcome == LoadOutcome::LoadingError
                              ? "Error in loading configuration file"
                              : "Error in reading configuration file.";
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(desktop_.Calls()[1].text,
              QString::fromStdString(message + ("\n" + name + ": " + file.reason)));
    EXPECT_EQ(RowCount(), 0);
  }
}

}  // namespace
