#include "config_file/site_planning_element.h"

#include <algorithm>

#include "calc/text_number.h"

namespace {

// A count that cannot be negative: a negative text counts as 0 rather than wrapping.
uint32_t ReadCount(const CXmlNodeWrapper& leaf, uint32_t absent) {
  if (leaf.IsNull()) return absent;
  return static_cast<uint32_t>(std::max(ReadLeadingInt32(leaf.ReadText()), 0));
}

}  // namespace

SitePlanning ReadSitePlanning(const CXmlNodeWrapper& root) {
  SitePlanning site;
  const CXmlNodeWrapper element(root.FindChild("SitePlanning"));
  if (element.IsNull()) return site;
  const CXmlNodeWrapper size(element.FindChild("DiskSizeTB"));
  if (!size.IsNull()) site.DiskSizeTB = ReadLeadingDouble(size.ReadText());
  const CXmlNodeWrapper level(element.FindChild("RaidLevel"));
  if (!level.IsNull()) site.Level = RaidLevelFromText(level.ReadText()).value_or(site.Level);
  site.DisksPerArray = ReadCount(CXmlNodeWrapper(element.FindChild("DisksPerArray")),
                                 DisksPerArrayRangeOf(site.Level).Default);
  site.HotSpares = ReadCount(CXmlNodeWrapper(element.FindChild("HotSpares")), site.HotSpares);
  site.ReservePercent =
      ReadCount(CXmlNodeWrapper(element.FindChild("ReservePercent")), site.ReservePercent);
  return site;
}
