/*
 * Builds the text shown for a measurement by joining lines with newlines and no trailing one, so a
 * measurement without notes gives an empty string. A missing resolution or frame-rate reads
 * "unchanged", while encoding and bit-rate are always written.
 */
#include "ui/measured_settings_text.h"

#include <QStringList>

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString AppliedSettingsText(const MeasuredSettings& settings, bool includeAudio) {
  QStringList lines;
  lines << QStringLiteral("Resolution: ") +
               (settings.resolution ? Text(*settings.resolution) : QStringLiteral("unchanged"));
  lines << QStringLiteral("Frame-rate: ") + (settings.frameRate
                                                 ? QString::number(*settings.frameRate)
                                                 : QStringLiteral("unchanged"));
  lines << QStringLiteral("Encoding: ") + Text(settings.encoding);
  // The second arg fills %2 even without audio, with an empty string: 4200 gives "Bit-rate: 4200
  // kbps, automatic calculation off".
  lines << QStringLiteral("Bit-rate: %1 kbps%2, automatic calculation off")
               .arg(settings.bitRateKbps)
               .arg(includeAudio ? QStringLiteral(" (video + audio)") : QString());
  return lines.join('\n');
}

QString SettingsNotesText(const MeasuredSettings& settings) {
  QStringList notes;
  for (const std::string& note : settings.notes) notes << Text(note);
  return notes.join('\n');
}
