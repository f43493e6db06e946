/*
 * Turns one configuration record into what the editor displays, keeping no state between calls.
 * Opening and changing both end in ViewOf, which reads ranges, enabled inputs and texts from the
 * very record it hands back. A change first passes ChangeReestimates; when that holds, the
 * bit-rate is replaced by an estimate before the view is built, and the limit text comes from the
 * same estimate.
 */
#include "planner/editor_model.h"

#include <algorithm>

#include "calc/bitrate_estimate.h"
#include "calc/config_list.h"
#include "calc/plan_validation.h"
#include "planner/retention_view.h"

namespace planner {

EditorInputsEnabled InputsEnabledFor(const ConfigData& record) {
  EditorInputsEnabled enabled;
  enabled.bitRate = !record.AutoCalBitRate;
  // A text outside the recording modes leaves its inputs as they are: on.
  if (const auto mode = ModeInputsFor(record.RecordingMode)) {
    enabled.hoursPerDay = mode->hoursPerDay;
    enabled.preAlarm = mode->preAlarm;
    enabled.postAlarm = mode->postAlarm;
  }
  enabled.saveImagePercent = IsSwitchOn(record.SaveAlarmImageEnabled);
  const MetaDataInputsEnabled meta =
      MetaDataInputsFor(record.MetaDataRecordingEnabled, record.MotionRecordEnabled);
  enabled.metaDataObjects = meta.objects;
  enabled.motionSwitch = meta.motionSwitch;
  enabled.motion = meta.motion;
  return enabled;
}

namespace {

EditorView ViewOf(ConfigData record, std::string limitText) {
  EditorView view;
  for (const NumberOutsideRange& number : NumbersOutsideRanges(record)) {
    view.outOfRange.push_back(number.input);
  }
  view.enabled = InputsEnabledFor(record);
  // A value outside its range stays editable, so that the user can mend it.
  for (const NumericInput input : view.outOfRange) {
    if (input == NumericInput::VideoBitRate) view.enabled.bitRate = true;
  }
  view.storagePerDayText = StoragePerDayShown(record);
  view.retentionText = RetentionInputText(record);
  // Moved only after ranges, enabled inputs and texts have been read from it; an earlier move
  // would have them read a moved-from record.
  view.record = std::move(record);
  view.limitText = std::move(limitText);
  return view;
}

}  // namespace

bool ChangeReestimates(const ConfigData& before, const ConfigData& after) {
  if (!after.AutoCalBitRate) return false;
  // Ticking automatic is reason enough by itself, since the record still holds the bit-rate from
  // before.
  if (!before.AutoCalBitRate) return true;
  if (before.VidResolution != after.VidResolution || before.VidEncoding != after.VidEncoding)
    return true;
  // Each limit names its field by a pointer to member, so one comparison serves every numeric
  // input; a changed field without the reestimates flag leaves the bit-rate alone.
  return std::any_of(kNumericInputLimits.begin(), kNumericInputLimits.end(),
                     [&](const NumericInputLimit& limit) {
                       return limit.reestimates && before.*limit.field != after.*limit.field;
                     });
}

EditorView OpenedEditor(const ConfigData& record) { return ViewOf(record, {}); }

EditorView ChangedEditor(const ConfigData& before, const ConfigData& after) {
  if (!ChangeReestimates(before, after)) return ViewOf(after, {});
  ConfigData estimated = after;
  const BitRateEstimate estimate =
      EstimateReferenceBitRate(after.VidResolution, after.FrameRate, after.VidEncoding);
  // The cast drops any fraction, so the record holds whole units.
  estimated.VideoBitRate = static_cast<uint32_t>(estimate.BitRate);
  return ViewOf(std::move(estimated), std::string(BitRateLimitText(estimate.Status)));
}

}  // namespace planner
