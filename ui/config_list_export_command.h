#pragma once
// The list's export commands: the whole list as a CSV file, the selected rows to the
// clipboard as tab-separated text, both for spreadsheets.
#include <cstdint>
#include <vector>

#include <QString>

#include "calc/camera_configs.h"

class Desktop;
class QWidget;

// Asks for a path (starting in the plan's folder) and writes the CSV there, replacing a file only
// once the new one is complete, and never planPath, the plan's own file (empty before the first
// Save or Load). Tells the user when the list is empty or the file cannot be written.
void ExportConfigListCsv(QWidget* owner, Desktop& desktop, const CameraConfigs& configs,
                         const QString& planPath);

// Puts the list rows given (from 0) on the clipboard; nothing happens without rows.
void CopyConfigListRows(const CameraConfigs& configs, const std::vector<uint32_t>& rows);
