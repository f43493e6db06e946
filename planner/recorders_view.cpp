/*
 * Builds what the views show of a plan's recorders and moves typed numbers into and out of the
 * recorder model. RecordersViewOf clamps the model, plans with it, then turns the resulting text
 * lines into label and value pairs through Split. SetRecorderNumber stores one input at a time, so
 * its caller still has to clamp the model before the numbers are relied on.
 */
#include "planner/recorders_view.h"

#include <algorithm>
#include <cmath>

#include "calc/site_planning.h"
#include "calc/text_format.h"

namespace planner {

namespace {

// The cap is applied before the cast, because converting a double beyond uint32_t's range is
// undefined. Fractions drop: 12.9 gives 12, -3 gives 0, and infinity gives maximum.
uint32_t Count(double value, double maximum) {
  if (!(value > 0)) return 0;  // NaN too
  return static_cast<uint32_t>(std::min(std::floor(value), maximum));
}

// Splits at the first ": ", leaving the colon on the label: "Drive Bays: 16" gives "Drive Bays:"
// and "16". A line without one becomes all text under an empty label.
LabelledText Split(const std::string& line) {
  const size_t colon = line.find(": ");
  if (colon == std::string::npos) return {{}, line};
  return {line.substr(0, colon + 1), line.substr(colon + 2)};
}

std::vector<LabelledText> SiteLines(const RecorderPlan& plan) {
  if (plan.Status != RecorderPlanStatus::Planned) return {};
  return {
      {"Recorders in Use:", std::to_string(plan.Recorders.size())},
      {"Spare Recorders:", std::to_string(plan.SpareRecorders)},
      {"Disks in All:", std::to_string(plan.Disks)},
      {"Incoming:", NetworkLoadText(plan.IncomingMbps) + ", " +
                        NetworkLoadText(plan.PeakIncomingMbps) + " at the busiest second"},
      {"Outgoing for Viewing:", NetworkLoadText(plan.OutgoingMbps)},
  };
}

}  // namespace

// The pointer refers to an entry of the constant table, so it stays valid and is not to be freed;
// an unknown key gives null, which callers must check.
const RecorderNumberInput* RecorderNumberInputOf(std::string_view key) {
  for (const RecorderNumberInput& input : kRecorderNumberInputs) {
    if (input.key == key) return &input;
  }
  return nullptr;
}

double RecorderNumberOf(const RecorderModel& model, RecorderNumber number) {
  switch (number) {
    case RecorderNumber::MaxCameras: return model.MaxCameras;
    case RecorderNumber::MaxIncomingMbps: return model.MaxIncomingMbps;
    case RecorderNumber::DriveBays: return model.DriveBays;
    case RecorderNumber::SpareRecorders: return model.SpareRecorders;
    case RecorderNumber::LiveStreams: return model.LiveStreams;
    case RecorderNumber::PlaybackStreams: return model.PlaybackStreams;
  }
  return 0;
}

void SetRecorderNumber(RecorderModel& model, RecorderNumber number, double value) {
  switch (number) {
    case RecorderNumber::MaxCameras:
      model.MaxCameras = Count(value, RecorderModel::kMaxCameras);
      break;
    case RecorderNumber::MaxIncomingMbps:
      // NaN compares false with every bound, so it is replaced here rather than left to a later
      // clamp.
      model.MaxIncomingMbps = std::isnan(value) ? 0 : value;  // clamped with the rest
      break;
    case RecorderNumber::DriveBays:
      model.DriveBays = Count(value, RecorderModel::kMaxDriveBays);
      break;
    case RecorderNumber::SpareRecorders:
      model.SpareRecorders = Count(value, RecorderModel::kMaxSpareRecorders);
      break;
    case RecorderNumber::LiveStreams:
      model.LiveStreams = Count(value, RecorderModel::kMaxStreams);
      break;
    case RecorderNumber::PlaybackStreams:
      model.PlaybackStreams = Count(value, RecorderModel::kMaxStreams);
      break;
  }
}

RecorderModel ProposedRecorderModel(const Plan& plan) {
  RecorderModel model;
  model.Disks = plan.disks;
  return model;
}

RecordersView RecordersViewOf(const Plan& plan) {
  RecordersView view;
  if (!plan.recorders) return view;
  view.on = true;
  view.model = ClampedRecorderModel(*plan.recorders);
  const RecorderPlan recorders =
      PlanRecorders(plan.configs, plan.planning.ExpectedRecordDurationDays, view.model);
  view.siteText = RecorderPlanText(recorders);
  view.site = SiteLines(recorders);
  view.refused = recorders.Refused;
  view.recorders.reserve(recorders.Recorders.size());
  for (size_t i = 0; i < recorders.Recorders.size(); ++i) {
    RecorderBlock block{RecorderName(view.model, i), {}};
    for (const std::string& line : RecorderLines(plan.configs, recorders.Recorders[i]))
      block.lines.push_back(Split(line));
    view.recorders.push_back(std::move(block));
  }
  if (!view.recorders.empty()) {
    view.columns.emplace_back(kRecorderColumn);
    // Headings come from the first recorder alone, so a table relies on the others having the same
    // labels in the same order. An unlabelled line still adds an empty heading, keeping columns
    // aligned.
    for (const LabelledText& line : view.recorders.front().lines)
      view.columns.push_back(line.label.substr(0, line.label.find(':')));
  }
  return view;
}

}  // namespace planner
