#include "config_file/config_file_writer.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <exception>
#include <random>
#include <string_view>
#include <system_error>

#include "calc/text_format.h"
#include "config_file/utf8_path.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Collects the text and, with a sink, hands it on in blocks, so that a large set is never
// held twice in memory nor copied as one string grows.
class LineWriter {
 public:
  explicit LineWriter(std::ostream* sink = nullptr) : sink_(sink) {
    if (sink_) text_.reserve(kBlockBytes + kBlockBytes / 4);
  }

  void Tag(std::string_view tag) { text_.append(tag).append(kLineEnd); }

  void Leaf(std::string_view name, std::string_view value) {
    text_.append("<").append(name).append(">").append(value);
    text_.append("</").append(name).append(">").append(kLineEnd);
  }
  void TextLeaf(std::string_view name, std::string_view value) {
    if (value.find_first_of("&<>") == std::string_view::npos) {
      Leaf(name, value);
    } else {
      Leaf(name, Escaped(value));
    }
  }
  // Unsigned fields are written as printf "%d" writes their bits.
  void IntegerLeaf(std::string_view name, uint32_t value) {
    std::array<char, 12> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<int32_t>(value)).ptr;
    Leaf(name, std::string_view(digits.data(), static_cast<size_t>(end - digits.data())));
  }

  // Passes a full block to the sink; false when the sink failed.
  bool FlushFullBlock() { return text_.size() < kBlockBytes || Flush(); }
  bool Flush() {
    if (sink_ == nullptr) return true;
    sink_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
    return static_cast<bool>(*sink_);
  }

  std::string Take() { return std::move(text_); }

 private:
  static constexpr size_t kBlockBytes = 1 << 16;

  static std::string Escaped(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value) {
      switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
      }
    }
    return escaped;
  }

  std::ostream* sink_;
  std::string text_;
};

void WriteConfiguration(LineWriter& out, const ConfigData& c) {
  out.Tag("<ConfigData>");
  out.Tag("<CameraProperties>");
  out.TextLeaf("ConfigName", c.ConfigName);
  out.IntegerLeaf("NumberOfCamera", c.NumberOfCamera);
  out.TextLeaf("VidResolution", c.VidResolution);
  out.IntegerLeaf("FrameRate", c.FrameRate);
  out.TextLeaf("VidEncoding", c.VidEncoding);
  out.Leaf("AutoCalBitRate", c.AutoCalBitRate ? "1" : "0");
  out.IntegerLeaf("VideoBitRate", c.VideoBitRate);
  out.Tag("</CameraProperties>");
  out.Tag("<RecordingMode>");
  out.TextLeaf("RecordingMode", c.RecordingMode);
  out.IntegerLeaf("HoursPerDay", c.HoursPerDay);
  out.IntegerLeaf("PreAlarmDuration", c.PreAlarmDuration);
  out.IntegerLeaf("PostAlarmDuration", c.PostAlarmDuration);
  out.Tag("</RecordingMode>");
  out.Tag("<Alarms>");
  out.IntegerLeaf("AlarmsPerHours", c.AlarmsPerHours);
  out.TextLeaf("SaveAlarmImageEnabled", c.SaveAlarmImageEnabled);
  out.IntegerLeaf("SaveImageForPercentAlarms", c.SaveImageForPercentAlarms);
  out.Tag("</Alarms>");
  out.Tag("<VideoAnalyticsMetaData>");
  out.TextLeaf("MetaDataRecordingEnabled", c.MetaDataRecordingEnabled);
  out.Tag("<Objects>");
  out.IntegerLeaf("MetaDataRecordFrameRate", c.MetaDataRecordFrameRate);
  out.IntegerLeaf("ObjExistancePercent", c.ObjExistancePercent);
  out.IntegerLeaf("AvgNumOfObjects", c.AvgNumOfObjects);
  out.Tag("</Objects>");
  out.Tag("<Motion>");
  out.TextLeaf("MotionRecordEnabled", c.MotionRecordEnabled);
  out.IntegerLeaf("MotionRecordFrameRate", c.MotionRecordFrameRate);
  out.TextLeaf("MotionRecordGridSize", c.MotionRecordGridSize);
  out.Tag("</Motion>");
  out.Tag("</VideoAnalyticsMetaData>");
  out.Tag("</ConfigData>");
}

// A name beside the target that no other file is likely to bear.
fs::path TemporaryPathBeside(const fs::path& target) {
  std::random_device random;
  fs::path temporary = target;
  temporary += ".tmp" + std::to_string(random()) + std::to_string(random());
  return temporary;
}

using ContentWriter = std::function<bool(std::ostream&)>;

bool WriteWholeFile(const fs::path& path, const ContentWriter& writeContent) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  bool written = false;
  try {
    written = writeContent(out);
  } catch (const std::exception&) {  // no memory half-way: the caller removes the partial file
  }
  out.close();
  return written && !out.fail();
}

// A symbolic link is followed, so that the file it names is replaced rather than the link.
fs::path ResolvedTarget(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(target, error)) return target;
  const fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

bool ReplaceFile(const fs::path& requested, const ContentWriter& writeContent) {
  const fs::path target = ResolvedTarget(requested);
  fs::path temporary;
  std::error_code error;
  do {
    temporary = TemporaryPathBeside(target);
  } while (fs::exists(temporary, error));
  if (!WriteWholeFile(temporary, writeContent)) {
    fs::remove(temporary, error);
    return false;
  }
  // The replaced file keeps its permissions; failing to copy them is no reason to fail.
  const fs::file_status previous = fs::status(target, error);
  if (!error && fs::exists(previous)) fs::permissions(temporary, previous.permissions(), error);
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

// The whole file into out; false as soon as its sink fails.
bool Compose(LineWriter& out, const ConfigData* slots, uint32_t count, uint32_t availableStorageSpace,
             const std::string& unit, double expectedRecordDurationDays) {
  out.Tag("<?xml version=\"1.0\"?>");
  out.Tag("<ostrelStorageSpaceCalculatorConfig>");
  out.Tag("<CameraConfigs>");
  for (uint32_t slot = 0; slots != nullptr && slot < count; ++slot) {
    if (slots[slot].InUse) WriteConfiguration(out, slots[slot]);
    if (!out.FlushFullBlock()) return false;
  }
  out.Tag("</CameraConfigs>");
  out.Tag("<StorageCapacity>");
  out.Leaf("ExpectedRecordDurationDays", FormatFixed(expectedRecordDurationDays, 6));
  out.IntegerLeaf("AvailableStorageSpace", availableStorageSpace);
  out.TextLeaf("AvailableStorageSpaceUnit", unit);
  out.Tag("</StorageCapacity>");
  out.Tag("</ostrelStorageSpaceCalculatorConfig>");
  return out.Flush();
}

}  // namespace

std::string ComposeConfigFile(const ConfigData* slots, uint32_t count, uint32_t availableStorageSpace,
                              const std::string& unit, double expectedRecordDurationDays) {
  LineWriter out;
  Compose(out, slots, count, availableStorageSpace, unit, expectedRecordDurationDays);
  return out.Take();
}

bool WriteConfigFile(const ConfigData* slots, uint32_t count, uint32_t availableStorageSpace,
                     const std::string& unit, const std::string& utf8Path, double expectedRecordDurationDays) {
  try {
    return ReplaceFile(PathFromUtf8(utf8Path), [&](std::ostream& file) {
      LineWriter out(&file);
      return Compose(out, slots, count, availableStorageSpace, unit, expectedRecordDurationDays);
    });
  } catch (const std::exception&) {  // no memory, no random source, file system errors
    return false;
  }
}
