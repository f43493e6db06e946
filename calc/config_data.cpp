/*
 * Turns a configuration's settings into storage per day and into the summary texts that describe
 * them. GetStoragePerDayTB adds five per-camera estimates in gigabytes, multiplies by the camera
 * count and converts to terabytes; FormatStoragePerDay makes that a text. Resolution, grid, mode
 * and switches are kept as text and parsed or compared on each call, so a changed field shows in
 * the next figure. Summaries print counts through NumberShown, which prefers a file's own text,
 * while the formulas read the field itself.
 */
#include "calc/config_data.h"

#include <string_view>
#include <vector>

#include "calc/text_format.h"
#include "calc/text_number.h"
#include "calc/vocabularies.h"

namespace {

// Exactly 2 to the power -10, so scaling by it adds no rounding of its own. Each factor climbs one
// unit: two take KB to GB, three take bytes to GB.
constexpr double kOneOver1024 = 0.0009765625;

// 32-bit products wrap like the 32-bit arithmetic they describe, without overflow.
int32_t WrappingProduct(int32_t a, int32_t b) {
  // Signed overflow would be undefined; unsigned wraps modulo 2^32, so 50000 x 50000 comes back as
  // -1794967296.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The two numbers around the first separator; false when it is missing or at the start.
bool SplitPair(std::string_view text, std::string_view separator, int32_t& first, int32_t& second) {
  const size_t at = text.find(separator);
  if (at == std::string_view::npos || at == 0) return false;
  first = ReadLeadingInt32(text.substr(0, at));
  // The second part keeps whatever follows the number: "720 x 576 (DV PAL)" splits into "720" and
  // "576 (DV PAL)".
  second = ReadLeadingInt32(text.substr(at + separator.size()));
  return true;
}

double CappedAt24(double hours) { return hours > 24 ? 24 : hours; }

}  // namespace

void ConfigData::SetDefaults() {
  ConfigName = "Config1";
  NumberOfCamera = 1;
  VidResolution = "720 x 576 (DV PAL)";
  FrameRate = 25;
  VidEncoding = kEncodingH264;
  AutoCalBitRate = true;
  VideoBitRate = 1024;
  RecordingMode = kModeContinuous;
  HoursPerDay = 24;
  PreAlarmDuration = 30;
  PostAlarmDuration = 30;
  AlarmsPerHours = 0;
  SaveAlarmImageEnabled = kNo;
  SaveImageForPercentAlarms = 50;
  MetaDataRecordingEnabled = kNo;
  MetaDataRecordFrameRate = 12;
  ObjExistancePercent = 50;
  AvgNumOfObjects = 2;
  MotionRecordEnabled = kNo;
  MotionRecordFrameRate = 2;
  MotionRecordGridSize = "16 X 16";
  Measurement = {};
  // Text left here would hide the default just set, because NumberShown prefers it to the field.
  NumbersAsWritten.clear();
  RetentionDays.reset();
  InUse = false;
}

// The pointer leads into NumbersAsWritten, so it holds only until that vector changes.
const std::string* ConfigData::NumberAsWritten(uint32_t ConfigData::*field) const {
  for (const auto& [member, text] : NumbersAsWritten) {
    if (member == field) return &text;
  }
  return nullptr;
}

std::string ConfigData::NumberShown(uint32_t ConfigData::*field) const {
  const std::string* written = NumberAsWritten(field);
  return written != nullptr ? *written : FormatCount(this->*field);
}

void ConfigData::SetNumber(uint32_t ConfigData::*field, uint32_t value) {
  this->*field = value;
  // Without this, NumberShown would go on giving the file's text instead of the new value.
  std::erase_if(NumbersAsWritten, [field](const auto& number) { return number.first == field; });
}

ConfigData& ConfigData::CopyTo(ConfigData& destination) const {
  // The whole record is assigned, including InUse and NumbersAsWritten, so the destination's own
  // slot state is overwritten.
  if (&destination != this) destination = *this;
  return destination;
}

// True means only that the separator was found after some text; either number may still be zero or
// negative, which callers have to check.
bool ConfigData::ParseResolution(int& width, int& height) const {
  int32_t w = 0;
  int32_t h = 0;
  if (!SplitPair(VidResolution, " x ", w, h)) {
    width = 640;
    height = 480;
    return false;
  }
  width = w;
  height = h;
  return true;
}

int32_t ConfigData::ParseGridCellCount() const {
  int32_t columns = 0;
  int32_t rows = 0;
  // The capital X matters: "8 X 8" gives 64 cells, but "8 x 8" has no separator and gives 256.
  if (!SplitPair(MotionRecordGridSize, " X ", columns, rows)) return 256;
  return WrappingProduct(columns, rows);
}

bool ConfigData::GetRecordingModeSummary(std::string& out) const {
  const std::string hours = ", " + NumberShown(&ConfigData::HoursPerDay) + " hours per day";
  const std::string alarm = ", " + NumberShown(&ConfigData::PreAlarmDuration) +
                            " seconds pre-alarm, " + NumberShown(&ConfigData::PostAlarmDuration) +
                            " seconds post-alarm";
  if (RecordingMode == kModeContinuous || RecordingMode == kModeNoRecording) {
    out = RecordingMode;
  } else if (RecordingMode == kModeScheduled) {
    out = RecordingMode + hours;
  } else if (RecordingMode == kModeOnAlarm) {
    out = RecordingMode + alarm;
  } else if (RecordingMode == kModeScheduledAndOnAlarm) {
    out = RecordingMode + hours + alarm;
  } else {
    return false;
  }
  return true;
}

bool ConfigData::GetAlarmSummary(std::string& out) const {
  if (SaveAlarmImageEnabled == kYes) {
    out = NumberShown(&ConfigData::AlarmsPerHours) + ", Alarm image save enabled for " +
          NumberShown(&ConfigData::SaveImageForPercentAlarms) + "% alarms";
  } else if (SaveAlarmImageEnabled == kNo) {
    out = NumberShown(&ConfigData::AlarmsPerHours) + ", Alarm image save disabled";
  } else {
    return false;
  }
  return true;
}

double ConfigData::GetVideoStoragePerDayGB() const {
  const double g = VideoBitRate / KbpsPerMbps;
  const uint32_t alarmSeconds = PreAlarmDuration + PostAlarmDuration;  // wraps as unsigned
  // Hours recorded per day because of alarms: 30 + 30 seconds at 10 alarms per hour is 60 * 10 *
  // 24 / 3600 = 4. The cast comes first so that the product is taken in double and cannot wrap.
  const double alarmHours = static_cast<double>(alarmSeconds) * AlarmsPerHours * 24 / 3600;
  double hours = 0;
  if (RecordingMode == kModeContinuous) {
    // Continuous recording ignores HoursPerDay. At 1024 kbps g is 1, giving about 11.6 + 0.014 GB.
    return g * VideoGBPerDayPerMbps + VideoFixedKBPerDay * kOneOver1024 * kOneOver1024;
  } else if (RecordingMode == kModeScheduled) {
    hours = HoursPerDay;
  } else if (RecordingMode == kModeOnAlarm) {
    hours = CappedAt24(alarmHours);
  } else if (RecordingMode == kModeScheduledAndOnAlarm) {
    // Alarm hours are added without regard to overlap with the schedule, so 22 + 4 hours is held
    // to 24.
    hours = CappedAt24(HoursPerDay + alarmHours);
  } else {
    return 0;
  }
  // The fraction of the day recorded scales the fixed part as well as the bit-rate part: 12 hours
  // halves both.
  const double f = hours / HoursInDay;
  return VideoFixedKBPerDay * f * kOneOver1024 * kOneOver1024 + f * (VideoGBPerDayPerMbps * g);
}

double ConfigData::GetAlarmImageStoragePerDayGB() const {
  int width = 0;
  int height = 0;
  // Stays at the reference size, a ratio of 1, when the resolution gives no usable width and
  // height.
  double pixels = ReferenceImagePixels;
  if (ParseResolution(width, height) && width > 0 && height > 0) {
    pixels = WrappingProduct(width, height);
  }
  const double ratio = pixels / ReferenceImagePixels;
  if (SaveAlarmImageEnabled != kYes) return 0;
  // One image per alarm, scaled by area: 10 alarms per hour at 720 x 576 and 50% is 240 * 4.09 *
  // 16 KB * 0.5, about 7855 KB or 0.0075 GB.
  return static_cast<double>(AlarmsPerHours) * 24 * ratio * AlarmImageKB * kOneOver1024 *
         kOneOver1024 * (SaveImageForPercentAlarms / 100.0);
}

double ConfigData::GetMetaDataStoragePerDayGB() const {
  if (MetaDataRecordingEnabled != kYes) return 0;
  const double r = MetaDataRecordFrameRate;
  // Two objects present 50% of the time at 12 frames per second make 12 object records per second,
  // so with the frame records 12 * 9 + 12 * 10 = 228 bytes per second.
  const double objectsPerSecond =
      static_cast<double>(AvgNumOfObjects) * ObjExistancePercent / 100 * r;
  return (r * 60 * 60 * 24 * MetaDataBytesPerFrame +
          objectsPerSecond * 60 * 60 * 24 * MetaDataBytesPerObject) *
         kOneOver1024 * kOneOver1024 * kOneOver1024;
}

double ConfigData::GetMotionHistoryStoragePerDayGB() const {
  // Motion history counts only while metadata recording is on too; its own switch is not enough.
  if (MetaDataRecordingEnabled != kYes || MotionRecordEnabled != kYes) return 0;
  int32_t cells = ParseGridCellCount();
  if (cells <= 0) cells = 256;
  // A 16 X 16 grid takes 256 / 8 + 2 = 34 bytes; at 2 frames per second that is 68 bytes per
  // second, or 5875200 per day.
  const int32_t bytesPerFrame = cells / 8 + 2;  // one bit per cell, whole bytes, plus two
  const uint32_t bytesPerSecond = static_cast<uint32_t>(bytesPerFrame) * MotionRecordFrameRate;
  return static_cast<double>(bytesPerSecond) * 60 * 60 * 24 * kOneOver1024 * kOneOver1024 *
         kOneOver1024;
}

double ConfigData::GetAlarmEventStoragePerDayGB() const {
  return static_cast<double>(AlarmsPerHours) * 24 * AlarmEventBytes * kOneOver1024 * kOneOver1024 *
         kOneOver1024;
}

double ConfigData::GetStoragePerDayTB() const {
  const double perCamera = GetVideoStoragePerDayGB() + 0 + GetAlarmImageStoragePerDayGB() +
                           GetAlarmEventStoragePerDayGB() + GetMetaDataStoragePerDayGB() +
                           GetMotionHistoryStoragePerDayGB();
  return perCamera * NumberOfCamera * kOneOver1024;
}

bool ConfigData::FormatStoragePerDay(std::string& out) const {
  out = FormatStorageTB(GetStoragePerDayTB());
  return true;
}
