/*
 * Turns a measured day into what a dialog shows and what Apply writes into a configuration.
 * OfferOf settles whether audio counts, derives the settings, and stops at a refusal before it
 * builds a record. The same settings then feed both the text shown and the data applied, so the
 * two agree. WithMeasurementApplied later copies that data into the editor's record.
 */
#include "planner/measurement_offer.h"

#include "planner/texts.h"

namespace planner {

namespace {

std::string AppliedSettingsText(const MeasuredSettings& settings, bool includeAudio) {
  std::string text = "Resolution: " + settings.resolution.value_or("unchanged");
  text += "\nFrame-rate: " +
          (settings.frameRate ? std::to_string(*settings.frameRate) : std::string("unchanged"));
  text += "\nEncoding: " + settings.encoding;
  text += "\nBit-rate: " + std::to_string(settings.bitRateKbps) + " kbps" +
          (includeAudio ? " (video + audio)" : "") + ", automatic calculation off";
  return text;
}

std::string NotesText(const MeasuredSettings& settings) {
  std::string text;
  for (const std::string& note : settings.notes) {
    if (!text.empty()) text += '\n';
    text += note;
  }
  return text;
}

}  // namespace

std::optional<Question> MeasurementOffer::CloseQuestion(std::string_view dialogCaption) const {
  if (!toApply) return std::nullopt;
  return texts::DiscardMeasurementQuestion(dialogCaption);
}

MeasurementOffer OfferOf(const MeasuredDay& measured, bool includeAudio,
                         std::string_view currentResolution, const std::string& date) {
  MeasurementOffer offer;
  const DayAverage& day = measured.day;
  offer.offerAudio = day.audioKbps.has_value();
  // From here on, audio counts where it is both asked for and measured, so the bit-rate, its text
  // and the record cannot disagree.
  includeAudio = includeAudio && offer.offerAudio;
  AppliedMeasurement applied;
  applied.settings = SettingsFromMeasurement(
      measured.videos, includeAudio ? day.VideoAndAudioKbps() : day.averageKbps,
      currentResolution);
  // Returning here leaves toApply empty, which also makes CloseQuestion ask nothing.
  if (applied.settings.refusal) {
    offer.notesText = "Cannot apply: " + *applied.settings.refusal;
    return offer;
  }
  applied.measurement = MeasurementRecord(measured.files, day, date, includeAudio);
  offer.settingsText = AppliedSettingsText(applied.settings, includeAudio);
  offer.notesText = NotesText(applied.settings);
  // Moved last, because the two texts above still read applied.settings.
  offer.toApply = std::move(applied);
  return offer;
}

ConfigData WithMeasurementApplied(ConfigData record, const AppliedMeasurement& applied) {
  const MeasuredSettings& settings = applied.settings;
  record.AutoCalBitRate = false;
  // A missing value keeps the record's own, which is what the text calls "unchanged".
  if (settings.resolution) record.VidResolution = *settings.resolution;
  if (settings.frameRate) record.FrameRate = *settings.frameRate;
  record.VidEncoding = settings.encoding;
  record.VideoBitRate = settings.bitRateKbps;
  record.Measurement = applied.measurement;
  return record;
}

}  // namespace planner
