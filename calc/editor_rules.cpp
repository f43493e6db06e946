/*
 * Decides how the editor treats typed numbers, modes and switches. The functions keep no state and
 * depend only on their arguments.
 */
#include "calc/editor_rules.h"

#include "calc/text_number.h"
#include "calc/vocabularies.h"

NumericText ReadNumericText(std::string_view text, uint32_t largest) {
  // Empty text is reported as Empty rather than as an accepted 0, so a caller can tell a cleared
  // input from a typed zero.
  if (text.empty()) return {};
  const auto value = static_cast<uint32_t>(ReadLeadingInt32(text));
  // The limit itself passes: with 24 as largest, "24" is accepted and "25" refused.
  if (value > largest) return {NumericText::Kind::Refused, 0};
  return {NumericText::Kind::Accepted, value};
}

std::optional<ModeInputsEnabled> ModeInputsFor(std::string_view recordingMode) {
  if (recordingMode == kModeContinuous || recordingMode == kModeNoRecording)
    return ModeInputsEnabled{};
  if (recordingMode == kModeScheduled) return ModeInputsEnabled{true, false, false};
  if (recordingMode == kModeOnAlarm) return ModeInputsEnabled{false, true, true};
  if (recordingMode == kModeScheduledAndOnAlarm) return ModeInputsEnabled{true, true, true};
  return std::nullopt;
}

MetaDataInputsEnabled MetaDataInputsFor(std::string_view metaDataEnabled,
                                        std::string_view motionEnabled) {
  // Metadata off disables the motion inputs even when the motion switch says "Yes".
  if (!IsSwitchOn(metaDataEnabled)) return {};
  return {true, true, IsSwitchOn(motionEnabled)};
}

bool IsSwitchOn(std::string_view value) { return value == kYes; }

std::string_view BitRateLimitText(BitRateLimitStatus status) {
  switch (status) {
    case BitRateLimitStatus::BelowMinimum:
      return "Minimum bitrate limit";
    case BitRateLimitStatus::AboveMaximum:
      return "Maximum bitrate limit";
    case BitRateLimitStatus::Within:
      break;
  }
  return {};
}
