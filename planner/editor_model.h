#pragma once
// What the configuration editor shows for a record, for the window's dialog and the page's
// alike: the record with the reference bit-rate where it is automatic, the limit text of that
// estimate, the inputs the recording mode and the switches enable, the storage per day, and the
// numbers outside their ranges. Opening shows the record as it is, so that OK without an edit
// changes nothing; the estimate runs when an input it depends on changes while automatic, or
// when automatic is ticked.
#include <string>
#include <vector>

#include "calc/config_data.h"
#include "calc/editor_rules.h"

namespace planner {

struct EditorInputsEnabled {
  bool bitRate = true;  // off while the reference bit-rate is automatic
  bool hoursPerDay = true;
  bool preAlarm = true;
  bool postAlarm = true;
  bool saveImagePercent = true;
  bool metaDataObjects = true;  // the metadata frame rate, object existence and object count
  bool motionSwitch = true;
  bool motion = true;  // motion frame rate and grid size
  bool operator==(const EditorInputsEnabled&) const = default;
};

struct EditorView {
  ConfigData record;
  std::string storagePerDayText;
  std::string limitText;  // "Minimum bitrate limit", "Maximum bitrate limit" or ""
  std::string retentionText;  // the record's own days, "" for the plan's expected duration
  EditorInputsEnabled enabled;
  std::vector<NumericInput> outOfRange;  // a file's values the user must put in range first
};

// The inputs the record's mode, switches and reference bit-rate enable.
EditorInputsEnabled InputsEnabledFor(const ConfigData& record);
EditorView OpenedEditor(const ConfigData& record);
// after as the user changed before: with the estimate run where the change calls for it.
EditorView ChangedEditor(const ConfigData& before, const ConfigData& after);
// Whether the change from before to after runs the estimate (after's bit-rate automatic).
bool ChangeReestimates(const ConfigData& before, const ConfigData& after);

}  // namespace planner
