#pragma once
// What a measurement sets in the editor, as both measure dialogs show it before Apply.
#include <QString>

#include "calc/measured_settings.h"

// One line per setting: resolution, frame-rate, encoding and bit-rate ("(video + audio)" where
// the audio is included).
QString AppliedSettingsText(const MeasuredSettings& settings, bool includeAudio);

// The notes on figures that were not taken as they are, one per line.
QString SettingsNotesText(const MeasuredSettings& settings);
