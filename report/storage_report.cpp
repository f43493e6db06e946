/*
 * Writes the storage report as a PDF, either to a path or piece by piece through a caller's
 * function, and supplies the texts that go into it. Both ways create a PDF writer of their own,
 * switch on font runs and hand it with the content to ComposeStorageReport; the second also passes
 * its own saving step. The text functions turn configurations, times and errors into strings and
 * cells. The only state kept between calls is the constant table of summary rows.
 */
#include "report/storage_report.h"

#include <array>
#include <cctype>

#include "calc/config_list.h"
#include "calc/text_format.h"
#include "file_io/output_target.h"
#include "report/storage_report_composer.h"
#include "reportwriter/zk_pdf_creator_library.h"

namespace report_detail {

namespace {

// A count as the list shows it: a file's text where no count holds it.
std::string Decimal(const ConfigData& c, uint32_t ConfigData::*field) {
  // The member pointer lets one helper serve each numeric field of a configuration.
  return c.NumberShown(field);
}

std::string StoragePerDay(const ConfigData& c) { return StoragePerDayShown(c); }

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::string FooterText(const std::tm& localTime) {
  std::array<char, 128> buffer{};
  const size_t length = std::strftime(buffer.data(), buffer.size(),
                                      "Report Generation Time: %m/%d/%Y::%H:%M", &localTime);
  return std::string(buffer.data(), length);
}

std::string HeaderText(const std::string& versionText) {
  const std::string title = "Ostrel Storage Space Calculation Report";
  return versionText.empty() ? title : title + " (V" + versionText + ")";
}

// Ignores case but nothing else: "Yes" and "YES" match, "yes " with a trailing space does not.
bool IsYes(std::string_view text) {
  constexpr std::string_view kYesLower = "yes";
  if (text.size() != kYesLower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast matters because tolower is undefined for negative values, which the bytes of UTF-8
    // letters have where char is signed.
    if (std::tolower(static_cast<unsigned char>(text[i])) != kYesLower[i]) return false;
  }
  return true;
}

// Each row pairs its label with a function that reads the value from a configuration, so a new row
// needs only one entry here. The table is built on the first call and the reference stays valid
// until the program ends.
const std::vector<SummaryRow>& SummaryRows() {
  static const std::vector<SummaryRow> rows = {
      {"Storage Requirement per day", [](const ConfigData& c) { return StoragePerDay(c); }},
      {"Cameras", [](const ConfigData& c) { return Decimal(c, &ConfigData::NumberOfCamera); }},
      {"Resolution", [](const ConfigData& c) { return c.VidResolution; }},
      {"Framerate", [](const ConfigData& c) { return Decimal(c, &ConfigData::FrameRate); }},
      {"Encoding", [](const ConfigData& c) { return c.VidEncoding; }},
      {"Bitrate", [](const ConfigData& c) { return Decimal(c, &ConfigData::VideoBitRate); }},
      {"Recording Mode", [](const ConfigData& c) { return c.RecordingMode; }},
      {"Alarms per hour",
       [](const ConfigData& c) { return Decimal(c, &ConfigData::AlarmsPerHours); }},
      {"Video Analytics Metadata",
       [](const ConfigData& c) { return EnabledText(c.MetaDataRecordingEnabled); }},
      {"Motion History Recording",
       [](const ConfigData& c) { return EnabledText(c.MotionRecordEnabled); }},
  };
  return rows;
}

// Cells are appended in reading order, a header cell opening each section. Rows for settings that
// do not apply are left out rather than shown empty, so the number of cells varies between
// configurations.
std::vector<DetailCell> DetailCells(const ConfigData& c) {
  std::vector<DetailCell> cells = {
      {true, "Camera Configuration Details: " + OnOneLine(c.ConfigName)},
      {false, "Number of Cameras: " + Decimal(c, &ConfigData::NumberOfCamera)},
      {false, "Video Resolution: " + c.VidResolution},
      {false, "Frame-rate: " + Decimal(c, &ConfigData::FrameRate)},
      {false, "Encoding: " + c.VidEncoding},
      {false, std::string("Automatically Calculate Reference Bit-rate: ") +
                  (c.AutoCalBitRate ? "Yes" : "No")},
      {false, "Bit-rate(kbps): " + Decimal(c, &ConfigData::VideoBitRate)},
  };
  // Stands directly below the bit-rate, which is why the recording section is appended afterwards.
  if (!c.Measurement.IsEmpty()) cells.push_back({false, MeasurementSummaryText(c.Measurement)});
  const std::vector<DetailCell> recording = {
      {true, "Recording Mode"},
      {false, "Recording Mode: " + c.RecordingMode},
  };
  cells.insert(cells.end(), recording.begin(), recording.end());
  // The mode is matched by the phrases it contains, and the two tests are independent: a mode
  // holding both phrases gets the hours row and both alarm durations. The spelling must match
  // exactly, case included.
  if (Contains(c.RecordingMode, "Rule Based - Scheduled")) {
    cells.push_back({false, "Average Number of Hours Recording Expected Per Day: " +
                                Decimal(c, &ConfigData::HoursPerDay)});
  }
  if (Contains(c.RecordingMode, "On Alarm")) {
    cells.push_back({false, "Pre-Alarm Recording Duration(seconds): " +
                                Decimal(c, &ConfigData::PreAlarmDuration)});
    cells.push_back({false, "Post-Alarm Recording Duration(seconds): " +
                                Decimal(c, &ConfigData::PostAlarmDuration)});
  }
  cells.push_back({true, "Alarms"});
  cells.push_back(
      {false, "Expected Number of Alarms (Per Hour): " + Decimal(c, &ConfigData::AlarmsPerHours)});
  cells.push_back({false, "Save Image On Alarm Enabled: " + c.SaveAlarmImageEnabled});
  // The row above shows the setting's text as it stands; only a yes adds the percentage.
  if (IsYes(c.SaveAlarmImageEnabled)) {
    cells.push_back(
        {false, "For percent Alarms: " + Decimal(c, &ConfigData::SaveImageForPercentAlarms)});
  }
  cells.push_back({true, "Video Analytics Meta-Data"});
  cells.push_back(
      {false, "Video Analytics Meta-Data Recording Enabled: " + c.MetaDataRecordingEnabled});
  // The motion rows are nested in this block, so with meta-data recording off they are left out
  // whatever the motion setting says.
  if (IsYes(c.MetaDataRecordingEnabled)) {
    cells.push_back({true, "Video Analytics Meta-Data - Objects"});
    cells.push_back({false, "Meta-Data Recording Frame-rate: " +
                                Decimal(c, &ConfigData::MetaDataRecordFrameRate)});
    cells.push_back({false, "Expected Object Existence in the scene (percent): " +
                                Decimal(c, &ConfigData::ObjExistancePercent)});
    cells.push_back({false, "Expected Average Number of Objects in the Scene: " +
                                Decimal(c, &ConfigData::AvgNumOfObjects)});
    cells.push_back({true, "Video Analytics Meta-Data - Motion"});
    cells.push_back({false, "Motion History Recording Enabled: " + c.MotionRecordEnabled});
    if (IsYes(c.MotionRecordEnabled)) {
      cells.push_back({false, "Motion History Recording Frame-rate: " +
                                  Decimal(c, &ConfigData::MotionRecordFrameRate)});
      cells.push_back({false, "Motion History Recording Grid-size: " + c.MotionRecordGridSize});
    }
  }
  cells.push_back({true, "Storage Requirement per day: " + StoragePerDay(c)});
  return cells;
}

std::string WriteFailureText(const std::string& libraryText, int systemError,
                             const std::string& path) {
  // The qualification is needed: without it the name would find this function itself and recurse
  // without end.
  return file_io::WriteFailureText(libraryText, systemError, path);
}

// step is placed after "stopped at", so it must be a phrase that reads on from there.
std::string StepFailureText(const std::string& libraryText, std::string_view step) {
  return libraryText + "\nThe report stopped at " + std::string(step) + ".";
}

// Spreads the configurations evenly over as few tables as hold them at five each. Both divisions
// round up: 11 configurations give 3 tables of up to 4, so 4, 4 and 3 instead of 5, 5 and 1.
SummaryLayout SummaryLayoutFor(size_t configCount) {
  // Returns early because zero tables would make the division below divide by zero.
  if (configCount == 0) return {0, 1};
  const size_t tables = (configCount + 4) / 5;
  return {tables, (configCount + tables - 1) / tables};
}

}  // namespace report_detail

StorageReportResult WriteStorageReport(const StorageReportContent& content,
                                       const std::string& path, const std::string& madeFrom) {
  // Checked before a writer exists, so a refused target costs no composing. Any nonzero code is a
  // refusal, and it goes back to the caller in the result along with its text and the path.
  if (const int refused = file_io::CheckOutputTarget(path, madeFrom)) {
    return {false, file_io::ErrorText(refused) + "\n" + path, refused};
  }
  zkPDFCreatorLibrary writer;
  writer.setUnicodeFontRuns(true);  // a name in two scripts prints whole
  return ComposeStorageReport(writer, content, path);
}

StorageReportResult WriteStorageReportThrough(const StorageReportContent& content,
                                              const std::function<bool(std::string_view)>& write) {
  using Sink = std::function<bool(std::string_view)>;
  // A copy, because the context is a pointer to non-const and write is const. It must live until
  // the saving step has run, which it does as a local of this function.
  Sink sink = write;  // the library passes a plain pointer on
  // Captures nothing, so that it converts to the plain function pointer the library takes; the
  // sink arrives through context instead.
  const auto pass = [](const char* bytes, unsigned long size, void* context) {
    // The size is passed on explicitly because PDF data can contain zero bytes. The sink's answer
    // goes back to the library unchanged.
    return (*static_cast<Sink*>(context))(std::string_view(bytes, size));
  };
  zkPDFCreatorLibrary writer;
  writer.setUnicodeFontRuns(true);
  // The path is empty since the bytes go to the sink, through the saving step given here.
  return ComposeStorageReport(writer, content, {}, [&](zkPDFCreatorLibrary& w) {
    return w.saveAndClosePDFThrough(pass, &sink);
  });
}

std::string ProposedReportFileName(const std::tm& localTime) {
  std::array<char, 64> buffer{};
  // Year, month and day in this order make the names sort by date: 5 March 2024 gives 20240305.
  const size_t length = std::strftime(buffer.data(), buffer.size(),
                                      "OstrelStorageSpaceCalculationReport_%Y%m%d.pdf", &localTime);
  return std::string(buffer.data(), length);
}

std::string WithPdfExtension(const std::string& path) {
  return path.find(".pdf") == std::string::npos ? path + ".pdf" : path;
}
