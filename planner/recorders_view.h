#pragma once
// What the window and the page show of a plan's recorders, and how they edit the model: the
// model's inputs with their labels, keys and ranges, the site's figures and one block of lines
// per recorder, every text made here or in calc/recorders. While a plan has a recorder model the
// disk inputs that the Network and Disks group shows and edits are the model's (see
// docs/recorders.md); a plan without one keeps its own, as before.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/input_ranges.h"
#include "calc/plan.h"
#include "calc/recorders.h"

namespace planner {

inline constexpr std::string_view kRecordersTitle = "Recorders";
inline constexpr std::string_view kRecordersSwitch = "Plan recorders of one model";
inline constexpr std::string_view kRecorderNameLabel = "Model:";
inline constexpr std::string_view kRecorderNameInput = "Recorder Model";
// The heading of the recorders' names in a table of them.
inline constexpr std::string_view kRecorderColumn = "Recorder";

// The model's numbers, in the order the views show them.
enum class RecorderNumber {
  MaxCameras,
  MaxIncomingMbps,
  DriveBays,
  SpareRecorders,
  LiveStreams,
  PlaybackStreams,
};

struct RecorderNumberInput {
  RecorderNumber number;
  std::string_view key;    // the page's JSON key and the typing name of the input
  std::string_view label;  // "Maximum Cameras:"
  const NumberRange* range;
};

inline constexpr std::array<RecorderNumberInput, 6> kRecorderNumberInputs = {{
    {RecorderNumber::MaxCameras, "maxCameras", "Maximum Cameras:", &kRecorderMaxCamerasRange},
    {RecorderNumber::MaxIncomingMbps, "maxIncomingMbps", "Maximum Incoming (Mbit/s):",
     &kRecorderMaxIncomingRange},
    {RecorderNumber::DriveBays, "driveBays", "Drive Bays:", &kRecorderDriveBaysRange},
    {RecorderNumber::SpareRecorders, "spareRecorders", "Spare Recorders:", &kSpareRecordersRange},
    {RecorderNumber::LiveStreams, "liveStreams", "Live Streams Watched:", &kLiveStreamsRange},
    {RecorderNumber::PlaybackStreams, "playbackStreams", "Playback Streams:",
     &kPlaybackStreamsRange},
}};

const RecorderNumberInput* RecorderNumberInputOf(std::string_view key);
double RecorderNumberOf(const RecorderModel& model, RecorderNumber number);
// The number as typed, brought under its largest value (ClampedRecorderModel does the rest).
void SetRecorderNumber(RecorderModel& model, RecorderNumber number, double value);

// The disk inputs of the Network and Disks group: the model's while the plan has one.
using ::DiskInputsOf;
// What turning recorders on gives: the default model with the plan's own disk inputs, so that
// what was typed there carries over.
RecorderModel ProposedRecorderModel(const Plan& plan);

// A label and its value: "Recorders in Use:", "3".
struct LabelledText {
  std::string label;
  std::string text;
  bool operator==(const LabelledText&) const = default;
};

struct RecorderBlock {
  std::string name;                 // "NVR-64 2"
  std::vector<LabelledText> lines;  // RecorderLines, split at their labels
};

struct RecordersView {
  bool on = false;
  RecorderModel model;              // clamped
  std::string siteText;             // RecorderPlanText
  std::vector<LabelledText> site;   // in use, spare, disks in all, in, out
  std::vector<std::string> refused; // a configuration named with the limit its camera exceeds
  std::vector<RecorderBlock> recorders;
  // The headings of a table of the recorders: kRecorderColumn, then the lines' labels without
  // their colon; none without recorders.
  std::vector<std::string> columns;
};

RecordersView RecordersViewOf(const Plan& plan);

}  // namespace planner
