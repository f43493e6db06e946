#include "web/bindings/config_json.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "planner/retention_view.h"

namespace {

using nlohmann::json;

struct NumberKey {
  std::string_view key;
  NumericInput input;
};

// In the order of NumericInput.
constexpr std::array<NumberKey, kNumericInputLimits.size()> kNumberKeys = {{
    {"cameras", NumericInput::NumberOfCamera},
    {"frameRate", NumericInput::FrameRate},
    {"bitRateKbps", NumericInput::VideoBitRate},
    {"hoursPerDay", NumericInput::HoursPerDay},
    {"preAlarmSeconds", NumericInput::PreAlarmDuration},
    {"postAlarmSeconds", NumericInput::PostAlarmDuration},
    {"alarmsPerHour", NumericInput::AlarmsPerHours},
    {"saveImagePercent", NumericInput::SaveImageForPercentAlarms},
    {"metaDataFrameRate", NumericInput::MetaDataRecordFrameRate},
    {"objectExistencePercent", NumericInput::ObjExistancePercent},
    {"objectCount", NumericInput::AvgNumOfObjects},
    {"motionFrameRate", NumericInput::MotionRecordFrameRate},
}};

struct TextKey {
  std::string_view key;
  std::string ConfigData::*field;
};

constexpr std::array<TextKey, 8> kTextKeys = {{
    {"name", &ConfigData::ConfigName},
    {"resolution", &ConfigData::VidResolution},
    {"encoding", &ConfigData::VidEncoding},
    {"recordingMode", &ConfigData::RecordingMode},
    {"saveAlarmImage", &ConfigData::SaveAlarmImageEnabled},
    {"metaData", &ConfigData::MetaDataRecordingEnabled},
    {"motionHistory", &ConfigData::MotionRecordEnabled},
    {"motionGridSize", &ConfigData::MotionRecordGridSize},
}};

// A number as given (a negative one as the file writes a count's 32 bits, see ConfigJson), or
// as the editor reads typed text: the leading digits, 0 for none.
std::optional<uint32_t> NumberOf(const json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= std::numeric_limits<uint32_t>::max()) return static_cast<uint32_t>(number);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= std::numeric_limits<int32_t>::min()) return static_cast<uint32_t>(number);
    return std::nullopt;
  }
  if (value.is_string()) {
    const NumericText read =
        ReadNumericText(value.get_ref<const std::string&>(), std::numeric_limits<uint32_t>::max());
    return read.kind == NumericText::Kind::Accepted ? read.value : 0;
  }
  return std::nullopt;
}

}  // namespace

std::optional<NumericInput> NumericInputOfKey(std::string_view key) {
  for (const NumberKey& number : kNumberKeys) {
    if (number.key == key) return number.input;
  }
  return std::nullopt;
}

std::string_view KeyOfNumericInput(NumericInput input) {
  return kNumberKeys[static_cast<size_t>(input)].key;
}

json ConfigJson(const ConfigData& config) {
  json object = json::object();
  for (const TextKey& text : kTextKeys) object[std::string(text.key)] = config.*text.field;
  // As the file writes a count and the list shows it: a file's -5 is -5, not 4294967291.
  for (const NumberKey& number : kNumberKeys)
    object[std::string(number.key)] = static_cast<int32_t>(config.*LimitOf(number.input).field);
  object["autoBitRate"] = config.AutoCalBitRate;
  object["retentionDays"] = config.RetentionDays ? json(*config.RetentionDays) : json(nullptr);
  return object;
}

void ApplyConfigJson(const json& object, ConfigData& record) {
  if (!object.is_object()) return;
  for (const TextKey& text : kTextKeys) {
    const auto found = object.find(std::string(text.key));
    if (found != object.end() && found->is_string()) record.*text.field = found->get<std::string>();
  }
  for (const NumberKey& number : kNumberKeys) {
    const auto found = object.find(std::string(number.key));
    if (found == object.end()) continue;
    if (const auto value = NumberOf(*found)) record.*LimitOf(number.input).field = *value;
  }
  if (const auto found = object.find("autoBitRate"); found != object.end() && found->is_boolean())
    record.AutoCalBitRate = found->get<bool>();
  // null or "" for the plan's expected duration; typed text only where it is a retention.
  if (const auto found = object.find("retentionDays"); found != object.end()) {
    if (found->is_null() || (found->is_string() && found->get_ref<const std::string&>().empty())) {
      record.RetentionDays.reset();
    } else if (found->is_number_unsigned()) {
      record.RetentionDays = static_cast<uint32_t>(
          std::min<std::uint64_t>(found->get<std::uint64_t>(), std::numeric_limits<uint32_t>::max()));
    } else if (found->is_string()) {
      const planner::TypedRetention typed = planner::ReadRetention(found->get<std::string>());
      if (typed.verdict == TypedNumber::Fits) record.RetentionDays = typed.days;
    }
  }
}
