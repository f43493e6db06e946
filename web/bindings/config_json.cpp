#include "web/bindings/config_json.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "planner/retention_view.h"
#include "web/bindings/measurement_json.h"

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

// The text is the number as a file wrote it: the record's own, or the one its JSON carries.
bool IsAsWritten(const json& object, std::string_view key, const std::string* held,
                 const std::string& text) {
  if (held != nullptr && *held == text) return true;
  const auto texts = object.find("numbersAsWritten");
  if (texts == object.end() || !texts->is_object()) return false;
  const auto written = texts->find(std::string(key));
  return written != texts->end() && written->is_string() &&
         written->get_ref<const std::string&>() == text;
}

}  // namespace

std::optional<NumericInput> NumericInputOfKey(std::string_view key) {
  for (const NumberKey& number : kNumberKeys) {
    if (number.key == key) return number.input;
  }
  return std::nullopt;
}

std::string_view KeyOfNumericInput(NumericInput input) {
  // Indexes by the enum's value without a search, so a table entry out of order would return
  // another input's key.
  return kNumberKeys[static_cast<size_t>(input)].key;
}

json ConfigJson(const ConfigData& config) {
  json object = json::object();
  for (const TextKey& text : kTextKeys) object[std::string(text.key)] = config.*text.field;
  // As the file writes a count and the list shows it: a file's text that no count holds ("-5",
  // "NaN") as written, else the number; the texts again under "numbersAsWritten", so that the
  // record comes back whole from the page.
  json asWritten = json::object();
  for (const NumberKey& number : kNumberKeys) {
    uint32_t ConfigData::*const field = LimitOf(number.input).field;
    const std::string* written = config.NumberAsWritten(field);
    object[std::string(number.key)] = written != nullptr ? json(*written) : json(config.*field);
    if (written != nullptr) asWritten[std::string(number.key)] = *written;
  }
  if (!asWritten.empty()) object["numbersAsWritten"] = std::move(asWritten);
  object["autoBitRate"] = config.AutoCalBitRate;
  object["retentionDays"] = config.RetentionDays ? json(*config.RetentionDays) : json(nullptr);
  // Where the bit-rate was measured: carried whole through the page's editor.
  if (!config.Measurement.IsEmpty()) object["measurement"] = MeasurementJson(config.Measurement);
  return object;
}

void ApplyConfigJson(const json& object, ConfigData& record) {
  if (!object.is_object()) return;
  // null for none; a record that a plan would not keep is not kept.
  if (const auto found = object.find("measurement"); found != object.end())
    record.Measurement = MeasurementOfJson(*found).value_or(BitRateMeasurement{});
  for (const TextKey& text : kTextKeys) {
    const auto found = object.find(std::string(text.key));
    if (found != object.end() && found->is_string()) record.*text.field = found->get<std::string>();
  }
  for (const NumberKey& number : kNumberKeys) {
    const auto found = object.find(std::string(number.key));
    if (found == object.end()) continue;
    // A file's text given back unchanged is no edit: the number stays as written.
    uint32_t ConfigData::*const field = LimitOf(number.input).field;
    if (found->is_string() && IsAsWritten(object, number.key, record.NumberAsWritten(field),
                                          found->get_ref<const std::string&>())) {
      const std::string text = found->get<std::string>();
      record.SetNumber(field, 0);
      record.NumbersAsWritten.emplace_back(field, text);
      continue;
    }
    if (const auto value = NumberOf(*found)) record.SetNumber(field, *value);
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
