#ifndef TESTS_REPORTWRITER_REPORT_FIXTURE_H
#define TESTS_REPORTWRITER_REPORT_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "reportwriter/zk_pdf_creator_library.h"

namespace report_writer_test {

// A fresh folder per test for the PDFs and pictures it makes.
class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') {
        c = '_';
      }
    }
    // The process id keeps two runs of the suite at the same time apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("zk_report_writer_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path File(const std::string& name) const { return folder_ / name; }
  std::string PathText(const std::string& name) const { return File(name).string(); }

  // Opens writer on report.pdf in the test folder.
  void Open(zkPDFCreatorLibrary& writer) const {
    ASSERT_EQ(writer.initPDFFile(PathText("report.pdf").c_str(), true), 1);
  }

  std::filesystem::path folder_;
};

}  // namespace report_writer_test

#endif
