#include "config_file/config_file_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "calc/editor_rules.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "config_file/measurement_element.h"
#include "config_file/usable_cores.h"
#include "config_file/recorders_element.h"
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
// RecordingMode names both the group and a leaf inside it. They do not clash, because the group is
// looked up among the children of ConfigData and the leaf among the children of the group.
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

// The groups of a configuration with leaves of their own, each found by its name.
constexpr Group kGroups[] = {
    {"CameraProperties", kCameraProperties},
    {"RecordingMode", kRecordingMode},
    {"Alarms", kAlarms},
};

// The children of a configuration that the reader takes, each the first of its name: the groups
// above, then these.
enum ConfigChild : size_t {
  kVideoAnalyticsChild = std::size(kGroups),
  kMeasurementChild,
  kRetentionDaysChild,
  kConfigChildren
};
constexpr std::array<const char*, kConfigChildren> kConfigChildNames = {
    kGroups[0].name, kGroups[1].name, kGroups[2].name, "VideoAnalyticsMetaData", "Measurement",
    "RetentionDays"};

// VideoAnalyticsMetaData holds a leaf and two groups.
constexpr std::array<const char*, 3> kVideoAnalyticsChildNames = {"MetaDataRecordingEnabled",
                                                                  "Objects", "Motion"};
constexpr Group kObjectsGroup = {"Objects", kObjects};
constexpr Group kMotionGroup = {"Motion", kMotion};

// A count outside its input's range written in another form than its digits ("1e9"), so that it
// is named as written; within the range, the number is all that counts.
bool WrittenOtherwise(uint32_t ConfigData::*field, uint32_t count, std::string_view text) {
  for (const NumericInputLimit& limit : kNumericInputLimits) {
    if (limit.field == field) return count > limit.largest && FormatCount(count) != text;
  }
  return false;
}

// A count that no count holds is kept as written, so that it is shown, named and saved as the
// file held it rather than as another number.
void Store(ConfigData& record, const Field& field, std::string_view text) {
  if (const auto* member = std::get_if<std::string ConfigData::*>(&field)) {
    record.*(*member) = text;
  } else if (const auto* member = std::get_if<uint32_t ConfigData::*>(&field)) {
    if (const auto count = ReadFileCount(text); count && !WrittenOtherwise(*member, *count, text)) {
      record.SetNumber(*member, *count);
    } else {
      record.SetNumber(*member, 0);
      record.NumbersAsWritten.emplace_back(*member, std::string(text));
    }
  } else {
    record.*std::get<bool ConfigData::*>(field) = ReadLeadingInt32(text) == 1;
  }
}

constexpr size_t kMostNames = 7;
static_assert(std::size(kCameraProperties) <= kMostNames && kConfigChildren <= kMostNames);

// The first child element of each name, in one pass over the children rather than one pass per
// name.
template <class Items, class NameOf>
std::array<pugi::xml_node, kMostNames> FindFirstChildren(const CXmlNodeWrapper& parent,
                                                         const Items& items, NameOf nameOf) {
  // found[i] belongs to items[i]. An entry whose name is not met stays a null node, which is how
  // the callers recognise an absent element.
  std::array<const char*, kMostNames> names{};
  std::array<pugi::xml_node, kMostNames> found{};
  const size_t count = std::size(items);
  for (size_t i = 0; i < count; ++i) names[i] = nameOf(items[i]);
  parent.FindFirstChildren(std::span(names.data(), count), std::span(found.data(), count));
  return found;
}

template <size_t N>
std::array<pugi::xml_node, kMostNames> FindFirstChildren(const CXmlNodeWrapper& parent,
                                                         const std::array<const char*, N>& names) {
  return FindFirstChildren(parent, names, [](const char* name) { return name; });
}

// The leaves found for a group, in its order; false when it lacks a required one.
bool ReadLeaves(std::span<const pugi::xml_node> found, std::span<const Leaf> leaves,
                ConfigData& record) {
  for (size_t i = 0; i < leaves.size(); ++i) {
    const Leaf& leaf = leaves[i];
    const CXmlNodeWrapper leafNode(found[i]);
    if (!leafNode.IsNull()) {
      // Most leaves hold a single text, which needs no copy before it is stored.
      if (const auto single = leafNode.SingleText()) {
        Store(record, leaf.field, *single);
      } else {
        Store(record, leaf.field, leafNode.ReadText());
      }
    } else if (leaf.valueWhenAbsent) {
      Store(record, leaf.field, leaf.valueWhenAbsent);
    } else {
      return false;
    }
  }
  return true;
}

// Reads the group when it is present; false when it lacks a required leaf.
bool ReadGroup(const CXmlNodeWrapper& groupNode, const Group& group, ConfigData& record) {
  if (groupNode.IsNull()) return true;
  const auto found =
      FindFirstChildren(groupNode, group.leaves, [](const Leaf& leaf) { return leaf.name; });
  return ReadLeaves(found, group.leaves, record);
}

bool ReadVideoAnalytics(const CXmlNodeWrapper& node, ConfigData& record) {
  if (node.IsNull()) return true;
  const auto found = FindFirstChildren(node, kVideoAnalyticsChildNames);
  return ReadLeaves(std::span(found).first(std::size(kVideoAnalytics)), kVideoAnalytics, record) &&
         ReadGroup(CXmlNodeWrapper(found[1]), kObjectsGroup, record) &&
         ReadGroup(CXmlNodeWrapper(found[2]), kMotionGroup, record);
}

// The groups in table order, each when it is present, then the additions.
bool ReadConfiguration(const CXmlNodeWrapper& configNode, ConfigData& record,
                       WrittenConfiguration* written) {
  const auto found = FindFirstChildren(configNode, kConfigChildNames);
  for (size_t i = 0; i < std::size(kGroups); ++i) {
    if (!ReadGroup(CXmlNodeWrapper(found[i]), kGroups[i], record)) return false;
  }
  if (!ReadVideoAnalytics(CXmlNodeWrapper(found[kVideoAnalyticsChild]), record)) return false;
  record.Measurement = ReadMeasurement(CXmlNodeWrapper(found[kMeasurementChild]),
                                       written != nullptr ? &written->measurementLeftOut : nullptr);
  record.RetentionDays = ReadRetentionDays(CXmlNodeWrapper(found[kRetentionDaysChild]),
                                           written != nullptr ? &written->retentionDays : nullptr);
  record.InUse = true;
  return true;
}

bool ReadStorageCapacity(const CXmlNodeWrapper& root, double& expectedRecordDurationDays,
                         uint32_t& availableStorageSpace, std::string& unit, WrittenPlan* written) {
  const CXmlNodeWrapper capacity(root.FindChild("StorageCapacity"));
  if (capacity.IsNull()) return true;
  const CXmlNodeWrapper duration(capacity.FindChild("ExpectedRecordDurationDays"));
  if (duration.IsNull()) return false;
  const std::string durationText = duration.ReadText();
  // Numbers as the counts are read; a text that is none reads as 0 and is kept as written.
  const auto days = ParseWholeDouble(durationText);
  expectedRecordDurationDays = days && std::isfinite(*days) ? *days : 0.0;
  const CXmlNodeWrapper space(capacity.FindChild("AvailableStorageSpace"));
  if (space.IsNull()) return false;
  const std::string spaceText = space.ReadText();
  availableStorageSpace = ReadFileCount(spaceText).value_or(0);
  const CXmlNodeWrapper unitNode(capacity.FindChild("AvailableStorageSpaceUnit"));
  if (unitNode.IsNull()) return false;
  unit = unitNode.ReadText();
  if (written != nullptr) {
    written->expectedRecordDurationDays = durationText;
    written->availableStorageSpace = spaceText;
    written->unit = unit;
  }
  return true;
}

// The texts of configurations that the strict reading needs, by their index.
using KeptTexts = std::vector<std::pair<uint32_t, WrittenConfiguration>>;

// Configurations [begin, end) of nodes into the same slots; kept, when given, receives the
// texts of those that hold any. False when one lacks a required leaf.
bool ReadConfigurations(std::span<const pugi::xml_node> nodes, size_t begin, size_t end,
                        ConfigData* slots, KeptTexts* kept) {
  for (size_t i = begin; i < end; ++i) {
    WrittenConfiguration texts;
    if (!ReadConfiguration(CXmlNodeWrapper(nodes[i]), slots[i], kept != nullptr ? &texts : nullptr))
      return false;
    // Most configurations hold nothing the strict reading needs beyond their values.
    if (kept != nullptr && (texts.measurementLeftOut || texts.retentionDays))
      kept->emplace_back(static_cast<uint32_t>(i), std::move(texts));
  }
  return true;
}

// A part of the configurations, read on a thread of its own.
struct ConfigurationsPart {
  size_t begin = 0;
  size_t end = 0;
  bool read = false;    // it ended (not for want of memory)
  bool passed = false;  // and no configuration lacked a leaf
  KeptTexts kept;

  void Read(std::span<const pugi::xml_node> nodes, ConfigData* slots, bool keep) {
    try {
      passed = ReadConfigurations(nodes, begin, end, slots, keep ? &kept : nullptr);
      read = true;
    } catch (const std::bad_alloc&) {
    }
  }
};

// Configurations a part holds at least: fewer are read faster on one thread. (Unused where
// there are no threads.)
[[maybe_unused]] constexpr size_t kConfigurationsPerPart = 2048;
[[maybe_unused]] constexpr size_t kMostParts = 4;

// Every configuration into its slot, in as many parts at once as there are cores (at most
// kMostParts, each of kConfigurationsPerPart or more), in one part where there are no threads.
// False when one lacks a required leaf; the slots of every part are read then, not only up to
// it. A part out of memory throws std::bad_alloc here.
bool ReadConfigurationsInParts(std::span<const pugi::xml_node> nodes, ConfigData* slots,
                               WrittenPlan* written) {
  size_t count = 1;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  count = std::clamp<size_t>(std::min<size_t>(UsableCores(),
                                              nodes.size() / kConfigurationsPerPart),
                             1, kMostParts);
#endif
  std::vector<ConfigurationsPart> parts(count);
  for (size_t k = 0; k < count; ++k) {
    parts[k].begin = nodes.size() / count * k;
    parts[k].end = k + 1 < count ? nodes.size() / count * (k + 1) : nodes.size();
  }
  const bool keep = written != nullptr;
  {
    std::vector<std::thread> workers;
    struct Joined {
      std::vector<std::thread>& workers;
      ~Joined() {
        for (std::thread& worker : workers) worker.join();
      }
    } joined{workers};
    try {
      for (size_t k = 1; k < count; ++k)
        workers.emplace_back(
            [&part = parts[k], nodes, slots, keep] { part.Read(nodes, slots, keep); });
    } catch (const std::system_error&) {  // no more threads: this one reads the rest
    }
    parts[0].Read(nodes, slots, keep);
    for (size_t k = workers.size() + 1; k < count; ++k) parts[k].Read(nodes, slots, keep);
  }
  bool passed = true;
  for (ConfigurationsPart& part : parts) {
    if (!part.read) throw std::bad_alloc();
    passed = passed && part.passed;
    if (keep && !part.kept.empty()) {
      if (written->configurations.empty()) written->configurations.resize(nodes.size());
      for (auto& [index, texts] : part.kept) written->configurations[index] = std::move(texts);
    }
  }
  return passed;
}

// The list's first count elements; fewer when it ends early.
std::vector<pugi::xml_node> FirstItems(CXmlNodeListWrapper& list, uint32_t count) {
  std::vector<pugi::xml_node> nodes;
  nodes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const pugi::xml_node node = list.NextItem();
    if (CXmlNodeWrapper(node).IsNull()) break;
    nodes.push_back(node);
  }
  return nodes;
}

// Reads expectedCount configurations, then the planning inputs. The list must hold exactly
// that many: one that ends early or goes on is a count mismatch. In parts at once (inParts),
// a configuration that lacks a leaf leaves the slots after it read too.
int ReadParsedFile(const CXmlNodeWrapper& root, CXmlNodeListWrapper& configs, ConfigData* slots,
                   uint32_t expectedCount, double& expectedRecordDurationDays,
                   uint32_t& availableStorageSpace, std::string& unit, WrittenPlan* written,
                   bool inParts) {
  const std::vector<pugi::xml_node> nodes = FirstItems(configs, expectedCount);
  if (nodes.size() != expectedCount || !CXmlNodeWrapper(configs.NextItem()).IsNull())
    return kReadCountMismatch;
  const bool read = inParts ? ReadConfigurationsInParts(nodes, slots, written)
                            : ReadConfigurations(nodes, 0, nodes.size(), slots, nullptr);
  if (!read) return kReadLeafMissing;
  if (!ReadStorageCapacity(root, expectedRecordDurationDays, availableStorageSpace, unit, written))
    return kReadLeafMissing;
  return kReadSucceeded;
}

// A root or CameraConfigs that vanished counts as zero configurations, so it cannot pass for a
// successful read of the expected number.
CXmlNodeListWrapper ConfigList(const CXmlNodeWrapper& root) {
  return CXmlNodeWrapper(root.FindChild("CameraConfigs")).FindChildren("ConfigData");
}

}  // namespace

int32_t CountConfigsInDocument(const CXmlDocumentWrapper& document) {
  const CXmlNodeWrapper root(document.GetRootElement());
  if (root.IsNull()) return 0;
  return CXmlNodeWrapper(root.FindChild("CameraConfigs")).FindChildren("ConfigData").GetLength();
}

int ReadConfigDocument(const CXmlDocumentWrapper& document, ConfigData* slots,
                       uint32_t expectedCount, double& expectedRecordDurationDays,
                       uint32_t& availableStorageSpace, std::string& unit, WrittenPlan* written) {
  if (slots == nullptr) return kReadCountMismatch;
  const CXmlNodeWrapper root(document.GetRootElement());
  CXmlNodeListWrapper configs = ConfigList(root);
  return ReadParsedFile(root, configs, slots, expectedCount, expectedRecordDurationDays,
                        availableStorageSpace, unit, written, true);
}

int32_t CountConfigsInFile(const std::string& utf8Path) {
  try {
    CXmlDocumentWrapper document;
    document.LoadFromFile(utf8Path);
    return CountConfigsInDocument(document);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int ReadConfigFile(ConfigData* slots, uint32_t expectedCount, double& expectedRecordDurationDays,
                   uint32_t& availableStorageSpace, std::string& unit,
                   const std::string& utf8Path) {
  if (slots == nullptr) return kReadCountMismatch;
  try {
    CXmlDocumentWrapper document;
    document.LoadFromFile(utf8Path);
    const CXmlNodeWrapper root(document.GetRootElement());
    CXmlNodeListWrapper configs = ConfigList(root);
    // The file was parsed anew and may have changed since it was counted: nothing is read then.
    if (static_cast<int64_t>(configs.GetLength()) != expectedCount) return kReadCountMismatch;
    return ReadParsedFile(root, configs, slots, expectedCount, expectedRecordDurationDays,
                          availableStorageSpace, unit, nullptr, false);
  } catch (const std::bad_alloc&) {
    return kReadCountMismatch;
  }
}
