#pragma once
// What a measurement offers the configuration editor, alike from recordings and from a camera,
// in the window and the page: the settings and their notes, the record of where the bit-rate
// came from, or why nothing can be applied; and the editor's record once Apply took them.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/bitrate_measurement.h"
#include "calc/config_data.h"
#include "calc/day_average.h"
#include "calc/measured_settings.h"
#include "planner/measurement_record.h"
#include "planner/outcome.h"

namespace planner {

// What Apply hands the editor.
struct AppliedMeasurement {
  MeasuredSettings settings;
  // Empty where the record could not be kept (a name a plan file could not hold back, say):
  // the settings are applied all the same.
  BitRateMeasurement measurement;
};

// The "Apply to the Configuration" group of either dialog.
struct MeasurementOffer {
  bool offerAudio = false;   // a counted recording has audio: "Include audio" is shown
  std::string settingsText;  // one line per setting
  std::string notesText;     // the notes on figures not taken as they are, or why none apply
  std::optional<AppliedMeasurement> toApply;  // none: Apply stays off

  // What closing the dialog asks while there is a measurement to apply; none otherwise.
  std::optional<Question> CloseQuestion(std::string_view dialogCaption) const;
};

// The recordings that were measured, with their hours: the counted ones' videos (those of some
// hours) and every file, as the record keeps them.
struct MeasuredDay {
  std::span<const MeasuredVideo> videos;
  std::span<const MeasuredFile> files;
  DayAverage day;
};

// The offer of a measured day: audio included where asked and there is audio.
MeasurementOffer OfferOf(const MeasuredDay& measured, bool includeAudio,
                         std::string_view currentResolution, const std::string& date);

// The editor's record after Apply: the automatic bit-rate off, and the measured resolution and
// frame rate (where the measurement gave them), encoding, bit-rate and record. The editor's OK
// keeps the record only while the bit-rate is still the measured one (DropStaleMeasurement).
ConfigData WithMeasurementApplied(ConfigData record, const AppliedMeasurement& applied);

}  // namespace planner
