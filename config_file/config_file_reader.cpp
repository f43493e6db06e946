#include "config_file/config_file_reader.h"

#include <new>
#include <span>
#include <variant>

#include "calc/text_number.h"
#include "config_file/site_planning_element.h"
#include "config_file/xml_wrappers.h"

namespace {

// The member a leaf fills; its type decides how the text is read.
using Field = std::variant<std::string ConfigData::*, uint32_t ConfigData::*, bool ConfigData::*>;

struct Leaf {
  const char* name;
  Field field;
  const char* valueWhenAbsent = nullptr;  // only VidEncoding may be missing
};

struct Group {
  const char* name;
  std::span<const Leaf> leaves;
};

constexpr Leaf kCameraProperties[] = {
    {"ConfigName", &ConfigData::ConfigName},
    {"NumberOfCamera", &ConfigData::NumberOfCamera},
    {"VidResolution", &ConfigData::VidResolution},
    {"FrameRate", &ConfigData::FrameRate},
    {"VidEncoding", &ConfigData::VidEncoding, "H.264"},
    {"AutoCalBitRate", &ConfigData::AutoCalBitRate},
    {"VideoBitRate", &ConfigData::VideoBitRate},
};
constexpr Leaf kRecordingMode[] = {
    {"HoursPerDay", &ConfigData::HoursPerDay},
    {"RecordingMode", &ConfigData::RecordingMode},
    {"PreAlarmDuration", &ConfigData::PreAlarmDuration},
    {"PostAlarmDuration", &ConfigData::PostAlarmDuration},
};
constexpr Leaf kAlarms[] = {
    {"AlarmsPerHours", &ConfigData::AlarmsPerHours},
    {"SaveAlarmImageEnabled", &ConfigData::SaveAlarmImageEnabled},
    {"SaveImageForPercentAlarms", &ConfigData::SaveImageForPercentAlarms},
};
constexpr Leaf kVideoAnalytics[] = {
    {"MetaDataRecordingEnabled", &ConfigData::MetaDataRecordingEnabled},
};
constexpr Leaf kObjects[] = {
    {"MetaDataRecordFrameRate", &ConfigData::MetaDataRecordFrameRate},
    {"ObjExistancePercent", &ConfigData::ObjExistancePercent},
    {"AvgNumOfObjects", &ConfigData::AvgNumOfObjects},
};
constexpr Leaf kMotion[] = {
    {"MotionRecordEnabled", &ConfigData::MotionRecordEnabled},
    {"MotionRecordFrameRate", &ConfigData::MotionRecordFrameRate},
    {"MotionRecordGridSize", &ConfigData::MotionRecordGridSize},
};

constexpr Group kTopGroups[] = {
    {"CameraProperties", kCameraProperties},
    {"RecordingMode", kRecordingMode},
    {"Alarms", kAlarms},
    {"VideoAnalyticsMetaData", kVideoAnalytics},
};
constexpr const char* kVideoAnalyticsName = "VideoAnalyticsMetaData";
constexpr Group kVideoAnalyticsGroups[] = {
    {"Objects", kObjects},
    {"Motion", kMotion},
};

void Store(ConfigData& record, const Field& field, const std::string& text) {
  if (const auto* member = std::get_if<std::string ConfigData::*>(&field)) {
    record.*(*member) = text;
  } else if (const auto* member = std::get_if<uint32_t ConfigData::*>(&field)) {
    record.*(*member) = static_cast<uint32_t>(ReadLeadingInt32(text));
  } else {
    record.*std::get<bool ConfigData::*>(field) = ReadLeadingInt32(text) == 1;
  }
}

// Reads the group when it is present; false when it lacks a required leaf.
bool ReadGroup(const CXmlNodeWrapper& parent, const Group& group, ConfigData& record) {
  const CXmlNodeWrapper groupNode(parent.FindChild(group.name));
  if (groupNode.IsNull()) return true;
  for (const Leaf& leaf : group.leaves) {
    const CXmlNodeWrapper leafNode(groupNode.FindChild(leaf.name));
    if (!leafNode.IsNull()) {
      Store(record, leaf.field, leafNode.ReadText());
    } else if (leaf.valueWhenAbsent) {
      Store(record, leaf.field, leaf.valueWhenAbsent);
    } else {
      return false;
    }
  }
  return true;
}

bool ReadConfiguration(const CXmlNodeWrapper& configNode, ConfigData& record) {
  for (const Group& group : kTopGroups) {
    if (!ReadGroup(configNode, group, record)) return false;
  }
  const CXmlNodeWrapper videoAnalytics(configNode.FindChild(kVideoAnalyticsName));
  if (!videoAnalytics.IsNull()) {
    for (const Group& group : kVideoAnalyticsGroups) {
      if (!ReadGroup(videoAnalytics, group, record)) return false;
    }
  }
  record.InUse = true;
  return true;
}

bool ReadStorageCapacity(const CXmlNodeWrapper& root, double& expectedRecordDurationDays,
                         uint32_t& availableStorageSpace, std::string& unit) {
  const CXmlNodeWrapper capacity(root.FindChild("StorageCapacity"));
  if (capacity.IsNull()) return true;
  const CXmlNodeWrapper duration(capacity.FindChild("ExpectedRecordDurationDays"));
  if (duration.IsNull()) return false;
  expectedRecordDurationDays = ReadLeadingDouble(duration.ReadText());
  const CXmlNodeWrapper space(capacity.FindChild("AvailableStorageSpace"));
  if (space.IsNull()) return false;
  availableStorageSpace = static_cast<uint32_t>(ReadLeadingInt32(space.ReadText()));
  const CXmlNodeWrapper unitNode(capacity.FindChild("AvailableStorageSpaceUnit"));
  if (unitNode.IsNull()) return false;
  unit = unitNode.ReadText();
  return true;
}

int ReadParsedFile(const CXmlNodeWrapper& root, ConfigData* slots, uint32_t expectedCount,
                   double& expectedRecordDurationDays, uint32_t& availableStorageSpace,
                   std::string& unit) {
  // A root or CameraConfigs that vanished since the counting pass counts as zero
  // configurations, so it cannot pass for a successful read of the expected number.
  CXmlNodeListWrapper configs =
      CXmlNodeWrapper(root.FindChild("CameraConfigs")).FindChildren("ConfigData");
  if (static_cast<int64_t>(configs.GetLength()) != expectedCount) return kReadCountMismatch;
  for (uint32_t i = 0; i < expectedCount; ++i) {
    const CXmlNodeWrapper configNode(configs.NextItem());
    if (!configNode.IsNull() && !ReadConfiguration(configNode, slots[i])) return kReadLeafMissing;
  }
  if (!ReadStorageCapacity(root, expectedRecordDurationDays, availableStorageSpace, unit))
    return kReadLeafMissing;
  return kReadSucceeded;
}

}  // namespace

int32_t CountConfigsInFile(const std::string& utf8Path) {
  try {
    CXmlDocumentWrapper document;
    document.LoadFromFile(utf8Path);
    const CXmlNodeWrapper root(document.GetRootElement());
    if (root.IsNull()) return 0;
    return CXmlNodeWrapper(root.FindChild("CameraConfigs")).FindChildren("ConfigData").GetLength();
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int ReadConfigFile(ConfigData* slots, uint32_t expectedCount, double& expectedRecordDurationDays,
                   uint32_t& availableStorageSpace, std::string& unit, const std::string& utf8Path,
                   SitePlanning* site) {
  if (slots == nullptr) return kReadCountMismatch;
  try {
    CXmlDocumentWrapper document;
    document.LoadFromFile(utf8Path);
    const CXmlNodeWrapper root(document.GetRootElement());
    const int result = ReadParsedFile(root, slots, expectedCount, expectedRecordDurationDays,
                                      availableStorageSpace, unit);
    if (result == kReadSucceeded && site != nullptr) *site = ReadSitePlanning(root);
    return result;
  } catch (const std::bad_alloc&) {
    return kReadCountMismatch;
  }
}
