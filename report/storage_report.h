#pragma once
// The storage report: the configuration set and the planning results as a PDF document.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/config_data.h"
#include "calc/project_details.h"
#include "calc/recorders.h"
#include "calc/site_planning.h"
#include "calc/storage_chart_bars.h"

enum class PaperSize { A4, USLetter };

struct StorageReportContent {
  std::vector<const ConfigData*> configs;  // the configurations in use, in slot order
  double ExpectedRecordDurationDays = 0;
  uint32_t AvailableStorageSpace = 0;
  std::string UnitText;
  std::string StoragePerDayText;
  std::string StorageRequiredText;
  std::string MaxRecordingDurationText;
  std::string VersionText;  // "a.b.c.d"; empty when unknown
  std::tm LocalTime{};

  ProjectDetails Project;  // a table under the title when any detail is filled in
  PaperSize Paper = PaperSize::A4;
  // The site summary at the end: the totals, the disks for the plan's disk inputs, and the
  // bars of the storage chart.
  SiteFigures Site;
  SitePlanning DiskInputs;
  std::vector<StorageChartBar> ChartBars;

  // Additions after the site summary. The set the configurations are of (for the names of a
  // recorder's configurations); retention is shown while RetentionHeldText is set, that is while
  // a configuration has a retention of its own, and the recorders while the plan has a model.
  const CameraConfigs* Set = nullptr;
  std::string RetentionHeldText;
  std::vector<double> DaysHeld;  // of each configuration of configs, with RetentionHeldText
  std::optional<RecorderModel> RecorderInputs;  // clamped
  RecorderPlan Recorders;
};

// Bars of the report's chart: every configuration up to this many, otherwise the largest
// kReportChartBars - 1 and one for all the others.
inline constexpr size_t kReportChartBars = 21;

struct StorageReportResult {
  bool written = false;
  // UTF-8 message when not written: the report writer's text of its result code and, when the
  // file could not be written, the system's reason and the path on lines of their own.
  std::string errorText;
  int systemError = 0;  // the error number of a failed write (file_io::ErrorText), 0 for none
};

// Writes the report to path (bytes passed to the file system unchanged). Only a regular file
// is written, and never madeFrom, the plan the report is made from (empty: none): such a
// target is refused before anything is composed, and left as it is.
StorageReportResult WriteStorageReport(const StorageReportContent& content,
                                       const std::string& path, const std::string& madeFrom = {});

// Composes the report whole in memory and hands it to write in blocks; written is false when
// it could not be composed or write returned false.
StorageReportResult WriteStorageReportThrough(const StorageReportContent& content,
                                              const std::function<bool(std::string_view)>& write);

// "OstrelStorageSpaceCalculationReport_YYYYMMDD.pdf" for the given local date.
std::string ProposedReportFileName(const std::tm& localTime);

// The chosen path with ".pdf" appended unless it contains ".pdf" anywhere (case-sensitive).
std::string WithPdfExtension(const std::string& path);
