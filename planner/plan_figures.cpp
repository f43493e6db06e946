/*
 * Prepares storage parts for display in a fixed order, and tells whether a RAID level leaves the
 * disk count open.
 */
#include "planner/plan_figures.h"

#include "calc/text_format.h"

namespace planner {

std::vector<StoragePart> StorageParts(const StorageBreakdown& parts) {
  std::vector<StoragePart> list;
  for (const auto& [name, gigabytes] :
       {std::pair{"Video", parts.VideoGB}, std::pair{"Alarm Images", parts.AlarmGB},
        std::pair{"Metadata", parts.MetaDataGB}, std::pair{"Motion History", parts.MotionHistoryGB}}) {
    list.push_back({name, FormatFixed(gigabytes, 3) + " GB", gigabytes});
  }
  return list;
}

bool DisksPerArrayFixed(RaidLevel level) {
  const DisksPerArrayRange range = DisksPerArrayRangeOf(level);
  // Equal ends leave one count: a range of 2 to 2 is fixed.
  return range.Minimum == range.Maximum;
}

}  // namespace planner
