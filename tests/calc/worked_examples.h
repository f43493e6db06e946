#pragma once
// The record of the second worked example: four 1080p cameras, scheduled and on alarm, with
// alarm images, metadata and motion history (0.07322507980147333 TB per day).
#include "calc/config_data.h"

inline ConfigData SecondWorkedExample() {
  ConfigData c;
  c.NumberOfCamera = 4;
  c.VidResolution = "1920 x 1080 (1080P HD)";
  c.VideoBitRate = 3000;
  c.RecordingMode = "Rule Based - Scheduled and On Alarm both";
  c.HoursPerDay = 12;
  c.PreAlarmDuration = 10;
  c.PostAlarmDuration = 20;
  c.AlarmsPerHours = 6;
  c.SaveAlarmImageEnabled = "Yes";
  c.SaveImageForPercentAlarms = 50;
  c.MetaDataRecordingEnabled = "Yes";
  c.MetaDataRecordFrameRate = 12;
  c.ObjExistancePercent = 50;
  c.AvgNumOfObjects = 2;
  c.MotionRecordEnabled = "Yes";
  c.MotionRecordFrameRate = 2;
  c.MotionRecordGridSize = "16 X 16";
  return c;
}
