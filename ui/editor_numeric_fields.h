/*
 * A compile-time table gives each numeric input its object name and caption, looked up by the
 * enumerator's value, so that making an edit, labelling its row and wiring it all use one entry.
 */
#pragma once
// The editor's numeric fields as the dialog shows them: object names and labels, in the order
// of NumericInput.
#include <array>

#include "calc/editor_rules.h"

struct NumericEditUi {
  NumericInput input;
  const char* objectName;
  const char* label;
};

// The size comes from kNumericInputLimits: an entry too many does not compile, while one too few
// leaves a last entry with null texts.
inline constexpr std::array<NumericEditUi, kNumericInputLimits.size()> kNumericEditUi = {{
    {NumericInput::NumberOfCamera, "cameraCountEdit", "Number of Cameras:"},
    {NumericInput::FrameRate, "frameRateEdit", "Frame-rate:"},
    {NumericInput::VideoBitRate, "bitRateEdit", "Bit-rate (kbps):"},
    {NumericInput::HoursPerDay, "hoursPerDayEdit",
     "Average Number of Hours Recording Expected per Day:"},
    {NumericInput::PreAlarmDuration, "preAlarmDurationEdit",
     "Pre-Alarm Recording Duration (seconds):"},
    {NumericInput::PostAlarmDuration, "postAlarmDurationEdit",
     "Post-Alarm Recording Duration (seconds):"},
    {NumericInput::AlarmsPerHours, "alarmsPerHourEdit", "Expected Number of Alarms (per hour):"},
    {NumericInput::SaveImageForPercentAlarms, "imagePercentEdit", "For % Alarms:"},
    {NumericInput::MetaDataRecordFrameRate, "metaDataFrameRateEdit",
     "Meta-data Recording Frame-rate:"},
    {NumericInput::ObjExistancePercent, "objectExistenceEdit",
     "Expected Object Existence in the Scene (%):"},
    {NumericInput::AvgNumOfObjects, "objectCountEdit",
     "Expected Average Number of Objects in the Scene:"},
    {NumericInput::MotionRecordFrameRate, "motionFrameRateEdit",
     "Motion History Recording Frame-rate:"},
}};

// The index is not checked, and an entry out of order would give an input another's name and
// label.
inline const NumericEditUi& UiOf(NumericInput input) { return kNumericEditUi[static_cast<size_t>(input)]; }
