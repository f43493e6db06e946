#include "calc/config_list.h"

#include "calc/vocabularies.h"

std::string EnabledText(std::string_view switchText) {
  return switchText == kYes ? "Enabled" : "Disabled";
}

std::array<std::string, kConfigListColumns.size()> ConfigListRow(uint32_t row,
                                                                 const ConfigData& c) {
  std::string storage;
  c.FormatStoragePerDay(storage);
  std::string recordingMode;
  c.GetRecordingModeSummary(recordingMode);
  std::string alarms;
  c.GetAlarmSummary(alarms);
  return {std::to_string(uint64_t{row} + 1),
          c.ConfigName,
          storage,
          std::to_string(c.NumberOfCamera),
          c.VidResolution,
          std::to_string(c.FrameRate),
          c.VidEncoding,
          std::to_string(c.VideoBitRate) + " kbps",
          recordingMode,
          alarms,
          EnabledText(c.MetaDataRecordingEnabled),
          EnabledText(c.MotionRecordEnabled)};
}
