/*
 * Reads the retention time and the recorder model of a plan leniently: absent leaves keep
 * defaults, and odd values are carried on rather than refused. Each reader fetches a leaf through
 * LeafText, which can also hand the raw text to the caller, so a value changed in reading can
 * still be shown as written. Retention days are brought into range here, while the model's values
 * are left for the caller to clamp.
 */
#include "config_file/recorders_element.h"

#include <algorithm>

#include "calc/retention.h"
#include "calc/text_number.h"

namespace {

// The leaf's text, kept for the strict reading; none when the leaf is null.
std::optional<std::string> LeafText(const CXmlNodeWrapper& leaf,
                                    std::optional<std::string>* written) {
  // written stays untouched for an absent leaf, which tells it from an empty one.
  if (leaf.IsNull()) return std::nullopt;
  std::string text = leaf.ReadText();
  if (written != nullptr) *written = text;
  return text;
}

std::optional<std::string> LeafText(const CXmlNodeWrapper& element, const char* name,
                                    std::optional<std::string>* written) {
  return LeafText(CXmlNodeWrapper(element.FindChild(name)), written);
}

// A count that cannot be negative: a negative text counts as 0 rather than wrapping.
void ReadCount(const CXmlNodeWrapper& element, const char* name, uint32_t& into,
               std::optional<std::string>* written) {
  // An absent leaf leaves into at its default. The maximum is taken while the number is signed: -5
  // becomes 0, where a direct cast would give 4294967291.
  if (const auto text = LeafText(element, name, written))
    into = static_cast<uint32_t>(std::max(ReadLeadingInt32(*text), 0));
}

// Gives the place for one leaf's text, or null when the caller wants none; applying a member
// pointer to a null written would be undefined.
template <class Member>
std::optional<std::string>* Kept(WrittenRecorders* written, Member member) {
  return written != nullptr ? &(written->*member) : nullptr;
}

}  // namespace

std::optional<uint32_t> ReadRetentionDays(const CXmlNodeWrapper& leaf,
                                          std::optional<std::string>* text) {
  // The text is handed over before it is parsed, so the caller also gets one that is no number.
  const auto content = LeafText(leaf, text);
  if (!content) return std::nullopt;
  const auto days = ParseWholeUnsigned(*content);
  if (!days) return std::nullopt;
  return std::clamp(*days, kMinRetentionDays, kMaxRetentionDays);
}

std::optional<RecorderModel> ReadRecorderModel(const CXmlNodeWrapper& root,
                                               WrittenRecorders* written) {
  const CXmlNodeWrapper element(root.FindChild("Recorders"));
  if (element.IsNull()) return std::nullopt;
  RecorderModel model;
  using W = WrittenRecorders;
  if (const auto name = LeafText(element, "Name", nullptr)) model.Name = *name;
  ReadCount(element, "MaxCameras", model.MaxCameras, Kept(written, &W::maxCameras));
  if (const auto text = LeafText(element, "MaxIncomingMbps", Kept(written, &W::maxIncomingMbps)))
    model.MaxIncomingMbps = ReadLeadingDouble(*text);
  ReadCount(element, "DriveBays", model.DriveBays, Kept(written, &W::driveBays));
  SitePlanning& disks = model.Disks;
  if (const auto text = LeafText(element, "DiskSizeTB", Kept(written, &W::diskSize)))
    disks.DiskSizeTB = ReadLeadingDouble(*text);
  if (const auto text = LeafText(element, "RaidLevel", Kept(written, &W::raidLevel))) {
    // An unknown level keeps the default, and its text is still in written.
    disks.Level = RaidLevelFromText(*text).value_or(disks.Level);
  }
  // Must stand between the two reads: the default depends on the level just read, and a
  // DisksPerArray leaf then replaces it.
  disks.DisksPerArray = DisksPerArrayRangeOf(disks.Level).Default;
  ReadCount(element, "DisksPerArray", disks.DisksPerArray, Kept(written, &W::disksPerArray));
  ReadCount(element, "HotSpares", disks.HotSpares, Kept(written, &W::hotSpares));
  ReadCount(element, "ReservePercent", disks.ReservePercent, Kept(written, &W::reservePercent));
  ReadCount(element, "SpareRecorders", model.SpareRecorders, Kept(written, &W::spareRecorders));
  ReadCount(element, "LiveStreams", model.LiveStreams, Kept(written, &W::liveStreams));
  ReadCount(element, "PlaybackStreams", model.PlaybackStreams,
            Kept(written, &W::playbackStreams));
  return model;
}
