#pragma once
// One configuration: a group of identical cameras and what they record.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/bitrate_measurement.h"

struct ConfigData {
  // Calibration of the storage formulas; the same for every record, so never copied or stored.
  // 11.6 as a float widened to double, not the double nearest to 11.6.
  static constexpr double VideoGBPerDayPerMbps = static_cast<double>(11.6f);
  static constexpr double VideoFixedKBPerDay = 15103.125;
  static constexpr double KbpsPerMbps = 1024.0;
  static constexpr double HoursInDay = 24.0;
  static constexpr double AlarmEventBytes = 12.0;
  static constexpr double ReferenceImagePixels = 101376.0;
  static constexpr double AlarmImageKB = 16.0;
  static constexpr double MetaDataBytesPerObject = 10.0;
  static constexpr double MetaDataBytesPerFrame = 9.0;

  // Fields in the order of the configuration file; copying a record copies all of them.
  std::string ConfigName;
  uint32_t NumberOfCamera = 0;
  std::string VidResolution;
  uint32_t FrameRate = 0;
  std::string VidEncoding;
  bool AutoCalBitRate = false;
  uint32_t VideoBitRate = 0;
  std::string RecordingMode;
  uint32_t HoursPerDay = 0;
  uint32_t PreAlarmDuration = 0;
  uint32_t PostAlarmDuration = 0;
  uint32_t AlarmsPerHours = 0;
  std::string SaveAlarmImageEnabled;
  uint32_t SaveImageForPercentAlarms = 0;
  std::string MetaDataRecordingEnabled;
  uint32_t MetaDataRecordFrameRate = 0;
  uint32_t ObjExistancePercent = 0;
  uint32_t AvgNumOfObjects = 0;
  std::string MotionRecordEnabled;
  uint32_t MotionRecordFrameRate = 0;
  std::string MotionRecordGridSize;
  // An addition: empty unless the bit-rate was measured from recordings of the camera.
  BitRateMeasurement Measurement;
  // A file's numbers that no count holds ("-5", "NaN", "12abc", "2.5", 20 digits), or that lie
  // outside their input's range in a form other than their digits ("1e9" cameras), as written,
  // so that they are shown and saved as the file held them; the field holds 0 meanwhile and the
  // configuration gives no figure until the number is mended.
  std::vector<std::pair<uint32_t ConfigData::*, std::string>> NumbersAsWritten;
  // An addition: the days this configuration's recordings are kept; empty means the plan's
  // Expected Recording Duration.
  std::optional<uint32_t> RetentionDays;
  bool InUse = false;  // occupies a slot of the configuration set; not stored in the file

  ConfigData() { SetDefaults(); }

  void SetDefaults();
  ConfigData& CopyTo(ConfigData& destination) const;

  // The text a file held for a count that no count holds; null for a count it holds.
  const std::string* NumberAsWritten(uint32_t ConfigData::*field) const;
  // The count as the list shows it and the file writes it: as written, else its digits.
  std::string NumberShown(uint32_t ConfigData::*field) const;
  // A count that the user gave, which mends the number as written.
  void SetNumber(uint32_t ConfigData::*field, uint32_t value);

  // Width and height from "W x H (label)"; false with 640 x 480 when there is no " x ".
  bool ParseResolution(int& width, int& height) const;
  // Cells of "N X M"; 256 when there is no " X ".
  int32_t ParseGridCellCount() const;

  // False, with out untouched, for a recording mode or switch text outside the vocabulary.
  bool GetRecordingModeSummary(std::string& out) const;
  bool GetAlarmSummary(std::string& out) const;

  // Per camera per day.
  double GetVideoStoragePerDayGB() const;
  double GetAlarmImageStoragePerDayGB() const;
  double GetMetaDataStoragePerDayGB() const;
  double GetMotionHistoryStoragePerDayGB() const;
  // The alarm event records, counted in every mode and whether or not images are saved.
  double GetAlarmEventStoragePerDayGB() const;
  // All cameras of the configuration, per day.
  double GetStoragePerDayTB() const;
  bool FormatStoragePerDay(std::string& out) const;

  bool operator==(const ConfigData&) const = default;
};
