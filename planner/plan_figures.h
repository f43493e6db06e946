#pragma once
// What a view shows of a plan beside its list, the same in the window and the page: the parts
// of the storage per day with their texts, how many bars the list's chart draws, and whether
// the disks per array are the level's only count.
#include <cstddef>
#include <string>
#include <vector>

#include "calc/site_planning.h"

namespace planner {

// As many bars as the list's chart draws; beyond them the rest are added up into one.
inline constexpr std::size_t kListChartBars = 20;

struct StoragePart {
  std::string name;  // "Video", "Alarm Images", "Metadata", "Motion History"
  std::string text;  // "12.345 GB"
  double gigabytes = 0;
};

std::vector<StoragePart> StorageParts(const StorageBreakdown& parts);

// A level that allows one count only (RAID 1) leaves nothing to type.
bool DisksPerArrayFixed(RaidLevel level);

}  // namespace planner
