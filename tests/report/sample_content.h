/*
 * Builds small, fixed report content whose texts tests can compare word for word; the totals are
 * set texts and are not computed from the configurations.
 */
#pragma once
// Report content for tests: named default configurations, fixed planning texts, version and
// clock (03/04/2024 09:05).
#include <string>
#include <vector>

#include "report/storage_report.h"

inline std::vector<ConfigData> NamedConfigs(size_t count) {
  std::vector<ConfigData> configs(count);
  for (size_t i = 0; i < count; ++i) configs[i].ConfigName = "Cam" + std::to_string(i + 1);
  return configs;
}

inline StorageReportContent SampleContent(const std::vector<ConfigData>& configs) {
  StorageReportContent content;
  // Only addresses are stored, so the vector must outlive the content and must not grow meanwhile.
  for (const ConfigData& c : configs) content.configs.push_back(&c);
  content.ExpectedRecordDurationDays = 30;
  content.AvailableStorageSpace = 500;
  content.UnitText = "GB";
  content.StoragePerDayText = "11.614 GB";
  content.StorageRequiredText = "0.340 TB";
  content.MaxRecordingDurationText = "44.083 days";
  content.VersionText = "1.2.3.4";
  // std::tm counts years from 1900 and months from 0, so month 2 is March.
  content.LocalTime.tm_year = 2024 - 1900;
  content.LocalTime.tm_mon = 2;
  content.LocalTime.tm_mday = 4;
  content.LocalTime.tm_hour = 9;
  content.LocalTime.tm_min = 5;
  return content;
}
