#include "config_file/config_file_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/byte_buffer.h"
#include "calc/text_format.h"
#include "config_file/measurement_element.h"
#include "config_file/project_element.h"
#include "config_file/utf8_path.h"
#include "file_io/file_replacement.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// One value of a configuration block, in file order: the element and the field it holds.
struct BlockValue {
  std::string_view element;
  std::variant<std::string ConfigData::*, uint32_t ConfigData::*, bool ConfigData::*> field;
};

// A group element's start or end tag on a line of its own.
struct BlockTag {
  std::string_view tag;
};

using BlockItem = std::variant<BlockTag, BlockValue>;

// The element tree of one configuration, line by line.
// The optional Measurement element and the end tag follow (see LineWriter::Configuration).
const std::array<BlockItem, 34> kConfigurationBlock = {{
    BlockTag{"<ConfigData>"},
    BlockTag{"<CameraProperties>"},
    BlockValue{"ConfigName", &ConfigData::ConfigName},
    BlockValue{"NumberOfCamera", &ConfigData::NumberOfCamera},
    BlockValue{"VidResolution", &ConfigData::VidResolution},
    BlockValue{"FrameRate", &ConfigData::FrameRate},
    BlockValue{"VidEncoding", &ConfigData::VidEncoding},
    BlockValue{"AutoCalBitRate", &ConfigData::AutoCalBitRate},
    BlockValue{"VideoBitRate", &ConfigData::VideoBitRate},
    BlockTag{"</CameraProperties>"},
    BlockTag{"<RecordingMode>"},
    BlockValue{"RecordingMode", &ConfigData::RecordingMode},
    BlockValue{"HoursPerDay", &ConfigData::HoursPerDay},
    BlockValue{"PreAlarmDuration", &ConfigData::PreAlarmDuration},
    BlockValue{"PostAlarmDuration", &ConfigData::PostAlarmDuration},
    BlockTag{"</RecordingMode>"},
    BlockTag{"<Alarms>"},
    BlockValue{"AlarmsPerHours", &ConfigData::AlarmsPerHours},
    BlockValue{"SaveAlarmImageEnabled", &ConfigData::SaveAlarmImageEnabled},
    BlockValue{"SaveImageForPercentAlarms", &ConfigData::SaveImageForPercentAlarms},
    BlockTag{"</Alarms>"},
    BlockTag{"<VideoAnalyticsMetaData>"},
    BlockValue{"MetaDataRecordingEnabled", &ConfigData::MetaDataRecordingEnabled},
    BlockTag{"<Objects>"},
    BlockValue{"MetaDataRecordFrameRate", &ConfigData::MetaDataRecordFrameRate},
    BlockValue{"ObjExistancePercent", &ConfigData::ObjExistancePercent},
    BlockValue{"AvgNumOfObjects", &ConfigData::AvgNumOfObjects},
    BlockTag{"</Objects>"},
    BlockTag{"<Motion>"},
    BlockValue{"MotionRecordEnabled", &ConfigData::MotionRecordEnabled},
    BlockValue{"MotionRecordFrameRate", &ConfigData::MotionRecordFrameRate},
    BlockValue{"MotionRecordGridSize", &ConfigData::MotionRecordGridSize},
    BlockTag{"</Motion>"},
    BlockTag{"</VideoAnalyticsMetaData>"},
}};

// The block as fixed text around its values: texts[0], value 0, texts[1], ... texts[n].
// Writing a configuration is then a few copies instead of several per line.
struct CompiledBlock {
  // One longer than values. texts[0] runs up to the ConfigName start tag, texts[1] from its end
  // tag to the NumberOfCamera start tag, and so on; with 21 values there are 22 texts.
  std::vector<std::string> texts;
  std::vector<BlockValue> values;
  size_t fixedBytes = 0;
};

// Built on first use, once even with several threads, and shared by all writers. Tags pile up in
// text until a value comes; its start tag closes that piece, and its end tag opens the next one.
const CompiledBlock& ConfigurationBlock() {
  static const CompiledBlock block = [] {
    CompiledBlock compiled;
    std::string text;
    for (const BlockItem& item : kConfigurationBlock) {
      if (const auto* tag = std::get_if<BlockTag>(&item)) {
        text.append(tag->tag).append(kLineEnd);
        continue;
      }
      const auto& value = std::get<BlockValue>(item);
      text.append("<").append(value.element).append(">");
      compiled.texts.push_back(text);
      compiled.values.push_back(value);
      text = std::string("</").append(value.element).append(">").append(kLineEnd);
    }
    compiled.texts.push_back(text);
    for (const std::string& t : compiled.texts) compiled.fixedBytes += t.size();
    return compiled;
  }();
  return block;
}

// Collects the text in one buffer and, with a sink, hands it on in blocks, so that a large set
// is never held twice in memory nor copied as one string grows.
class LineWriter {
 public:
  explicit LineWriter(file_io::FileReplacement* sink = nullptr) : sink_(sink) {}

  void Tag(std::string_view tag) {
    Reserve(tag.size() + kLineEnd.size());
    Put(tag);
    Put(kLineEnd);
  }
  // Puts value as it is, so the caller has to pass content that already suits XML; free text goes
  // through TextLeaf.
  void Leaf(std::string_view name, std::string_view value) {
    // The 5 counts the brackets and the slash around both names. The name Name with the value A
    // takes 2 * 4 + 1 + 5 + 2 = 16 bytes.
    Reserve(2 * name.size() + value.size() + 5 + kLineEnd.size());
    Put("<"), Put(name), Put(">"), Put(value), Put("</"), Put(name), Put(">"), Put(kLineEnd);
  }
  void TextLeaf(std::string_view name, std::string_view value) {
    Reserve(2 * name.size() + 5 * value.size() + 5 + kLineEnd.size());
    Put("<"), Put(name), Put(">"), PutEscaped(value), Put("</"), Put(name), Put(">"), Put(kLineEnd);
  }
  void IntegerLeaf(std::string_view name, uint32_t value) {
    Reserve(2 * name.size() + kMaxIntegerBytes + 5 + kLineEnd.size());
    Put("<"), Put(name), Put(">"), PutInteger(value), Put("</"), Put(name), Put(">"), Put(kLineEnd);
  }

  void Configuration(const ConfigData& c) {
    const CompiledBlock& block = ConfigurationBlock();
    size_t bytes = block.fixedBytes;
    for (const BlockValue& value : block.values) bytes += MaxValueSize(value, c);
    Reserve(bytes);
    for (size_t i = 0; i < block.values.size(); ++i) {
      Put(block.texts[i]);
      PutValue(block.values[i], c);
    }
    Put(block.texts.back());
    for (const MeasurementLine& line : MeasurementLines(c.Measurement)) {
      if (line.leaf) {
        Leaf(line.nameOrTag, line.content);
      } else {
        Tag(line.nameOrTag);
      }
    }
    if (c.RetentionDays) IntegerLeaf("RetentionDays", *c.RetentionDays);
    Tag("</ConfigData>");
  }

  // Passes a full block to the sink; false when the sink failed.
  bool FlushFullBlock() { return size_ < kBlockBytes || Flush(); }
  // Without a sink the text stays in the buffer for Take and nothing can fail. With one, size_
  // goes back to 0 even after a failed write, so the caller has to stop on false; the buffer
  // itself is kept for the next block.
  bool Flush() {
    if (sink_ == nullptr) return true;
    const bool written = sink_->Write(std::string_view(buffer_.get(), size_));
    size_ = 0;
    return written;
  }

  // Gives the whole text only when there is no sink, since flushed blocks are gone from the
  // buffer.
  std::string Take() const { return std::string(buffer_.get(), size_); }

 private:
  static constexpr size_t kBlockBytes = 1 << 20;
  static constexpr size_t kMaxIntegerBytes = 11;  // "4294967295", with room to spare

  // At most "&amp;" for every character of a text.
  static size_t MaxValueSize(const BlockValue& value, const ConfigData& c) {
    if (const auto* text = std::get_if<std::string ConfigData::*>(&value.field))
      return 5 * (c.**text).size();
    if (const auto* number = std::get_if<uint32_t ConfigData::*>(&value.field)) {
      if (const std::string* written = c.NumberAsWritten(*number))
        return std::max(5 * written->size(), kMaxIntegerBytes);
    }
    return kMaxIntegerBytes;
  }

  // Room for n more bytes; the buffer grows only when a single item does not fit.
  void Reserve(size_t n) {
    if (size_ + n <= capacity_) return;
    const size_t capacity = std::max({2 * capacity_, size_ + n, kBlockBytes + kBlockBytes / 4});
    auto grown = UninitializedBytes(capacity);
    if (size_ > 0) std::memcpy(grown.get(), buffer_.get(), size_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }
  void Put(std::string_view text) {
    std::memcpy(buffer_.get() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void PutEscaped(std::string_view value) {
    const auto needsEscaping = [](char c) { return c == '&' || c == '<' || c == '>'; };
    if (std::none_of(value.begin(), value.end(), needsEscaping)) return Put(value);
    for (char c : value) {
      switch (c) {
        case '&':
          Put("&amp;");
          break;
        case '<':
          Put("&lt;");
          break;
        case '>':
          Put("&gt;");
          break;
        default:
          buffer_[size_++] = c;
      }
    }
  }
  // As the list shows a count: its decimal digits. A file's number that no count holds is kept
  // as written, so a count is never written as the bits of another ("-1" for 4294967295).
  void PutInteger(uint32_t value) {
    char* at = buffer_.get() + size_;
    const char* end = std::to_chars(at, at + kMaxIntegerBytes, value).ptr;
    size_ += static_cast<size_t>(end - at);
  }
  void PutValue(const BlockValue& value, const ConfigData& c) {
    if (const auto* text = std::get_if<std::string ConfigData::*>(&value.field)) {
      PutEscaped(c.**text);
    } else if (const auto* number = std::get_if<uint32_t ConfigData::*>(&value.field)) {
      // A file's number that no count holds is saved as the user sees it, not as 0.
      if (const std::string* written = c.NumberAsWritten(*number)) {
        PutEscaped(*written);
      } else {
        PutInteger(c.**number);
      }
    } else {
      Put(c.*std::get<bool ConfigData::*>(value.field) ? "1" : "0");
    }
  }

  // Not owned; it has to outlive the writer.
  file_io::FileReplacement* sink_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// The optional element after StorageCapacity, only for inputs that are not the defaults.
void ComposeSitePlanning(LineWriter& out, const SitePlanning& site) {
  if (site == SitePlanning{}) return;
  out.Tag("<SitePlanning>");
  out.Leaf("DiskSizeTB", FormatFixed(site.DiskSizeTB, 1));
  out.TextLeaf("RaidLevel", RaidLevelText(site.Level));
  out.IntegerLeaf("DisksPerArray", site.DisksPerArray);
  out.IntegerLeaf("HotSpares", site.HotSpares);
  out.IntegerLeaf("ReservePercent", site.ReservePercent);
  out.Tag("</SitePlanning>");
}

// The optional element after the disk inputs, only when a detail is filled in.
void ComposeProject(LineWriter& out, const ProjectDetails& project) {
  if (project.IsEmpty()) return;
  out.Tag("<Project>");
  // Leaf and not TextLeaf: the result of ProjectLeafContent goes in unchanged, while TextLeaf
  // would turn each ampersand in it into an entity.
  out.Leaf("Name", ProjectLeafContent(project.Name));
  out.Leaf("Customer", ProjectLeafContent(project.Customer));
  out.Leaf("PreparedBy", ProjectLeafContent(project.PreparedBy));
  out.Leaf("Notes", ProjectLeafContent(project.Notes));
  out.Tag("</Project>");
}

// The optional element after Project, only for a plan that has a recorder model.
void ComposeRecorders(LineWriter& out, const std::optional<RecorderModel>& recorders) {
  if (!recorders) return;
  const RecorderModel& model = *recorders;
  out.Tag("<Recorders>");
  out.Leaf("Name", ProjectLeafContent(model.Name));
  out.IntegerLeaf("MaxCameras", model.MaxCameras);
  out.Leaf("MaxIncomingMbps", FormatFixed(model.MaxIncomingMbps, 1));
  out.IntegerLeaf("DriveBays", model.DriveBays);
  out.Leaf("DiskSizeTB", FormatFixed(model.Disks.DiskSizeTB, 1));
  out.TextLeaf("RaidLevel", RaidLevelText(model.Disks.Level));
  out.IntegerLeaf("DisksPerArray", model.Disks.DisksPerArray);
  out.IntegerLeaf("HotSpares", model.Disks.HotSpares);
  out.IntegerLeaf("ReservePercent", model.Disks.ReservePercent);
  out.IntegerLeaf("SpareRecorders", model.SpareRecorders);
  out.IntegerLeaf("LiveStreams", model.LiveStreams);
  out.IntegerLeaf("PlaybackStreams", model.PlaybackStreams);
  out.Tag("</Recorders>");
}

// What a file holds beside the configurations and the planning inputs.
struct PlanExtras {
  const SitePlanning& site;
  const ProjectDetails& project;
  const std::optional<RecorderModel>& recorders;
};

const std::optional<RecorderModel> kNoRecorders;

// The whole file into out; false as soon as its sink fails.
bool Compose(LineWriter& out, const ConfigData* slots, uint32_t count, const PlanningInputs& inputs,
             const PlanExtras& extras) {
  out.Tag("<?xml version=\"1.0\"?>");
  out.Tag("<ostrelStorageSpaceCalculatorConfig>");
  out.Tag("<CameraConfigs>");
  for (uint32_t slot = 0; slots != nullptr && slot < count; ++slot) {
    if (slots[slot].InUse) out.Configuration(slots[slot]);
    if (!out.FlushFullBlock()) return false;
  }
  out.Tag("</CameraConfigs>");
  out.Tag("<StorageCapacity>");
  // An input that a file held as no number is saved as written, as its field shows it.
  if (inputs.ExpectedRecordDurationAsWritten) {
    out.TextLeaf("ExpectedRecordDurationDays", *inputs.ExpectedRecordDurationAsWritten);
  } else {
    out.Leaf("ExpectedRecordDurationDays", FormatFixed(inputs.ExpectedRecordDurationDays, 6));
  }
  if (inputs.AvailableStorageSpaceAsWritten) {
    out.TextLeaf("AvailableStorageSpace", *inputs.AvailableStorageSpaceAsWritten);
  } else {
    out.IntegerLeaf("AvailableStorageSpace", inputs.AvailableStorageSpace);
  }
  out.TextLeaf("AvailableStorageSpaceUnit", inputs.AvailableStorageSpaceUnit);
  out.Tag("</StorageCapacity>");
  ComposeSitePlanning(out, extras.site);
  ComposeProject(out, extras.project);
  ComposeRecorders(out, extras.recorders);
  out.Tag("</ostrelStorageSpaceCalculatorConfig>");
  return out.Flush();
}

std::string ComposeToText(const ConfigData* slots, uint32_t count, const PlanningInputs& inputs,
                          const PlanExtras& extras) {
  LineWriter out;
  Compose(out, slots, count, inputs, extras);
  return out.Take();
}

// 0 when written; otherwise the error number of the first failure.
int WriteToFile(const ConfigData* slots, uint32_t count, const PlanningInputs& inputs,
                const PlanExtras& extras, const std::string& utf8Path) {
  try {
    file_io::FileReplacement file(PathFromUtf8(utf8Path));
    LineWriter out(&file);
    if (Compose(out, slots, count, inputs, extras) && file.Commit()) return 0;
    return file.Error() != 0 ? file.Error() : EIO;
  } catch (const std::filesystem::filesystem_error& error) {
    return error.code().value() != 0 ? error.code().value() : EIO;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::exception&) {  // no random source
    return EIO;
  }
}

}  // namespace

std::string ComposeConfigFile(const ConfigData* slots, uint32_t count,
                              uint32_t availableStorageSpace, const std::string& unit,
                              double expectedRecordDurationDays) {
  return ComposeToText(slots, count, {availableStorageSpace, expectedRecordDurationDays, unit},
                       {SitePlanning{}, ProjectDetails{}, kNoRecorders});
}

bool WriteConfigFile(const ConfigData* slots, uint32_t count, uint32_t availableStorageSpace,
                     const std::string& unit, const std::string& utf8Path,
                     double expectedRecordDurationDays) {
  return WriteToFile(slots, count, {availableStorageSpace, expectedRecordDurationDays, unit},
                     {SitePlanning{}, ProjectDetails{}, kNoRecorders}, utf8Path) == 0;
}

std::string ComposePlanFile(const Plan& plan) {
  return ComposeToText(plan.configs.Slots(), plan.configs.UsedCount(), plan.planning,
                       {plan.disks, plan.project, plan.recorders});
}

bool WritePlanFile(const Plan& plan, const std::string& utf8Path) {
  return WritePlanFileError(plan, utf8Path) == 0;
}

int WritePlanFileError(const Plan& plan, const std::string& utf8Path) {
  return WriteToFile(plan.configs.Slots(), plan.configs.UsedCount(), plan.planning,
                     {plan.disks, plan.project, plan.recorders}, utf8Path);
}
