#include "ui/config_list_export_command.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <string>

#include "calc/config_list_export.h"
#include "config_file/config_file_commands.h"
#include "config_file/utf8_path.h"
#include "file_io/file_replacement.h"
#include "file_io/output_target.h"
#include "ui/desktop.h"
#include "ui/program_identity.h"

namespace {

// Replaced as the plan and the report are, so a failure leaves any previous file as it was.
// 0 when written, else why not.
int WriteWholeFile(const QString& path, const std::string& bytes, const QString& planPath) {
  return file_io::ReplaceFileWith(PathFromUtf8(path.toStdString()), bytes,
                                  PathFromUtf8(planPath.toStdString()));
}

// Where the export dialog starts: the plan's folder.
QString FolderOf(const QString& planPath) {
  return planPath.isEmpty() ? QString() : QFileInfo(planPath).absolutePath();
}

}  // namespace

void ExportConfigListCsv(QWidget* owner, Desktop& desktop, const CameraConfigs& configs,
                         const QString& planPath) {
  if (configs.UsedCount() == 0) {
    desktop.Inform(
        owner, ProgramTitle(),
        QString::fromUtf8(kNoConfigurationsToSaveText.data(), kNoConfigurationsToSaveText.size()));
    return;
  }
  const auto chosen = desktop.ChooseSavePath(
      owner, QStringLiteral("Select path to export the configuration list"), FolderOf(planPath),
      QStringLiteral("ConfigList.csv"), QStringLiteral("csv"));
  if (!chosen) return;
  if (const int error = WriteWholeFile(*chosen, ComposeConfigListCsv(configs), planPath)) {
    desktop.Warn(owner, ProgramTitle(),
                 QString::fromStdString(file_io::WriteFailureText(
                     "Error in exporting configuration list.", error, chosen->toStdString())));
  }
}

void CopyConfigListRows(const CameraConfigs& configs, const std::vector<uint32_t>& rows) {
  const std::string text = ComposeConfigListRowsTsv(configs, rows);
  // Returning here keeps what the clipboard already holds instead of replacing it with empty text.
  if (text.empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}
