#pragma once
// A test that writes reports into a folder of its own, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "report/storage_report.h"

class ReportFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The suite, the test and the process id keep two runs of the suite at the same time apart.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string(test->test_suite_name()) + "_" + test->name() + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path Write(const StorageReportContent& content,
                              const std::string& name = "report.pdf") {
    const std::filesystem::path path = folder_ / name;
    const StorageReportResult result = WriteStorageReport(content, path.string());
    EXPECT_TRUE(result.written) << result.errorText;
    return path;
  }

  std::filesystem::path folder_;
};
