/*
 * Reads the disk inputs leaf by leaf over the defaults of a new SitePlanning and, on request,
 * keeps the raw text of each leaf beside the value made from it. The level has to be read before
 * the disks per array, whose default depends on it.
 */
#include "config_file/site_planning_element.h"

#include <algorithm>

#include "calc/text_number.h"

namespace {

// A count that cannot be negative: a negative text counts as 0 rather than wrapping.
uint32_t ReadCount(const CXmlNodeWrapper& leaf, uint32_t absent, std::optional<std::string>* text) {
  // Leaves text untouched, so that an absent leaf differs from a blank one.
  if (leaf.IsNull()) return absent;
  const std::string content = leaf.ReadText();
  if (text != nullptr) *text = content;
  // The limit comes before the cast: -3 gives 0, where casting first would give 4294967293.
  return static_cast<uint32_t>(std::max(ReadLeadingInt32(content), 0));
}

}  // namespace

SitePlanning ReadSitePlanning(const CXmlNodeWrapper& root, WrittenPlan* written) {
  SitePlanning site;
  const CXmlNodeWrapper element(root.FindChild("SitePlanning"));
  if (element.IsNull()) return site;
  // Picks where ReadCount stores a raw text, or null when the caller wants none.
  const auto keep = [written](std::optional<std::string> WrittenPlan::*member) {
    return written != nullptr ? &(written->*member) : nullptr;
  };
  const CXmlNodeWrapper size(element.FindChild("DiskSizeTB"));
  if (!size.IsNull()) {
    const std::string text = size.ReadText();
    site.DiskSizeTB = ReadLeadingDouble(text);
    if (written != nullptr) written->diskSize = text;
  }
  const CXmlNodeWrapper level(element.FindChild("RaidLevel"));
  if (!level.IsNull()) {
    const std::string text = level.ReadText();
    // An unknown text keeps the default level, yet is still recorded below as written.
    site.Level = RaidLevelFromText(text).value_or(site.Level);
    if (written != nullptr) written->raidLevel = text;
  }
  site.DisksPerArray =
      ReadCount(CXmlNodeWrapper(element.FindChild("DisksPerArray")),
                DisksPerArrayRangeOf(site.Level).Default, keep(&WrittenPlan::disksPerArray));
  site.HotSpares = ReadCount(CXmlNodeWrapper(element.FindChild("HotSpares")), site.HotSpares,
                             keep(&WrittenPlan::hotSpares));
  site.ReservePercent = ReadCount(CXmlNodeWrapper(element.FindChild("ReservePercent")),
                                  site.ReservePercent, keep(&WrittenPlan::reservePercent));
  return site;
}
