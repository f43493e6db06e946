// The report as a reader sees it: the PDF read back, not the calls that made it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "file_io/file_system_calls.h"
#include "report/storage_report.h"
#include "tests/file_io/fake_file_system_calls.h"
#include "tests/report/sample_content.h"
#include "tests/reportwriter/pdf_inspector.h"

namespace {

using report_writer_test::ExtractText;
using report_writer_test::PdfContent;
using report_writer_test::ReadPdf;

class StorageReportPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the suite at the same time apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("storage_report_pdf_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path Write(const std::vector<ConfigData>& configs) {
    const StorageReportContent content = SampleContent(configs);
    const std::filesystem::path path = folder_ / "report.pdf";
    const StorageReportResult result = WriteStorageReport(content, path.string());
    EXPECT_TRUE(result.written) << result.errorText;
    return path;
  }

  std::filesystem::path folder_;
};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t EntryCount(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                           std::filesystem::directory_iterator()));
}

TEST_F(StorageReportPdf, FailedWriteKeepsThePreviousReportAndSaysWhy) {
  const std::vector<ConfigData> configs = NamedConfigs(200);
  const StorageReportContent content = SampleContent(configs);
  const std::filesystem::path path = folder_ / "report.pdf";
  std::ofstream(path) << "previous";
  struct Case {
    const char* name;
    size_t bytesUntilFull;
    int syncError;
    const char* reason;
  };
  const Case cases[] = {
      {"DiskFullHalfWay", 50000, 0, "No space left on device"},
      {"DiskFullAtOnce", 0, 0, "No space left on device"},
      {"FlushFails", SIZE_MAX, EIO, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystemCalls disk;
    disk.bytesUntilFull = c.bytesUntilFull;
    disk.syncError = c.syncError;
    const file_io::ScopedFileSystemCalls installed(disk);
    const StorageReportResult result = WriteStorageReport(content, path.string());
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.errorText,
              "Internal library error.\n" + std::string(c.reason) + "\n" + path.string());
    EXPECT_EQ(FileText(path), "previous");
    EXPECT_EQ(EntryCount(folder_), 1u);
  }
  // The same report on a disk with room replaces the previous one.
  EXPECT_TRUE(WriteStorageReport(content, path.string()).written);
  EXPECT_EQ(FileText(path).substr(0, 5), "%PDF-");
  EXPECT_EQ(EntryCount(folder_), 1u);
}

TEST_F(StorageReportPdf, MissingFolderIsNamedInTheMessage) {
  const std::vector<ConfigData> configs = NamedConfigs(1);
  const std::filesystem::path path = folder_ / "missing" / "report.pdf";
  const StorageReportResult result = WriteStorageReport(SampleContent(configs), path.string());
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.errorText,
            "Internal library error.\nNo such file or directory\n" + path.string());
  EXPECT_EQ(EntryCount(folder_), 0u);
}

// Rows of bordered cells on all pages: the cell widths of each row, keyed by page and row top.
std::vector<std::vector<int>> CellRows(const PdfContent& pdf) {
  std::vector<std::vector<int>> rows;
  for (const auto& page : pdf.pages) {
    std::map<std::pair<double, double>, std::vector<int>> byRow;  // (-top, height) keeps order
    for (const auto& r : page.rectangles) {
      if (r.lineWidth != 0.5) continue;  // the title box is not a cell
      byRow[{-(r.y + r.height), r.height}].push_back(static_cast<int>(std::lround(r.width)));
    }
    for (auto& [key, widths] : byRow) rows.push_back(widths);
  }
  return rows;
}

TEST_F(StorageReportPdf, SummaryTablesAndTheirColumnWidths) {
  struct Case {
    size_t count;
    size_t tables;
    std::vector<int> widths;  // points of a 515-point table
  };
  const Case cases[] = {
      {1, 1, {103, 412}},
      {5, 1, {103, 82, 82, 82, 82, 82}},
      {6, 2, {113, 133, 133, 133}},
      {7, 2, {103, 103, 103, 103, 103}},
      {10, 2, {103, 82, 82, 82, 82, 82}},
      {11, 3, {103, 103, 103, 103, 103}},
      {14, 3, {103, 82, 82, 82, 82, 82}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const PdfContent pdf = ReadPdf(Write(NamedConfigs(c.count)));
    size_t summaryRows = 0;
    size_t singleCellRows = 0;
    for (const auto& widths : CellRows(pdf)) {
      if (widths == c.widths) ++summaryRows;
      if (widths == std::vector<int>{515}) ++singleCellRows;
    }
    // A header row and ten value rows per table, and the header row again at the top of each
    // page a table continues on.
    EXPECT_GE(summaryRows, 11 * c.tables);
    EXPECT_LT(summaryRows, 11 * c.tables + pdf.pages.size());
    // The planning tables have six cells; every details table at least fifteen.
    EXPECT_GE(singleCellRows, 6 + 15 * c.count);
  }
}

TEST_F(StorageReportPdf, LastSummaryTableLeavesTrailingColumnsEmpty) {
  const PdfContent pdf = ReadPdf(Write(NamedConfigs(7)));
  const auto& page = pdf.pages.at(0);
  const auto* cam5 = page.FindText("Cam5");
  const auto* cam7 = page.FindText("Cam7");
  ASSERT_NE(cam5, nullptr);
  ASSERT_NE(cam7, nullptr);
  EXPECT_DOUBLE_EQ(cam5->x, 40 + 103 + 5);      // first configuration column
  EXPECT_DOUBLE_EQ(cam7->x, 40 + 3 * 103 + 5);  // third; the fourth stays empty
  for (const auto& text : page.texts) {
    if (text.y == cam5->y) {
      EXPECT_LT(text.x, 40 + 4 * 103) << text.text;
    }
  }
}

TEST_F(StorageReportPdf, TextsComeBackAsWritten) {
  std::vector<ConfigData> configs = NamedConfigs(2);
  configs[0].ConfigName = "B\xC3\xBCro";         // Büro
  configs[1].ConfigName = "Lobby \xE6\x9D\xB1";  // beyond Windows-1252: the report takes a font
  const std::string text = ExtractText(Write(configs));
  for (const char* expected : {
           "Storage Space Calculation Report",
           "Ostrel Storage Space Calculation Report (V1.2.3.4)",
           "Report Generation Time: 03/04/2024::09:05",
           "Available Storage Space: 500 GB",
           "Expected Recording Duration: 30.00 (days)",
           "Camera Configuration Details: B\xC3\xBCro",
           "Camera Configuration Details: Lobby \xE6\x9D\xB1",
           "Page 1 of",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
