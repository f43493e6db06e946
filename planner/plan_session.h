#pragma once
// A plan being worked on, as the window and the page both work on it: the plan value with its
// history of named steps, the file it belongs to and whether it holds unsaved work, and every
// command a user gives it. A command takes the plan and what the user typed and gives an
// outcome: a new plan and a step of undo, nothing, or a refusal with its text. Rows count the
// configurations in use from 0, as the list shows them; what the user selected is what a command
// works on.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/config_data.h"
#include "calc/plan.h"
#include "planner/outcome.h"
#include "planner/plan_history.h"
#include "report/storage_report.h"

namespace planner {

// Where a Save goes.
struct SaveRoute {
  enum class Kind { Refused, SaveAs, OwnFile, AskSaveAs };
  Kind kind = Kind::SaveAs;
  Outcome refusal;            // Refused: why there is nothing to save
  std::string path;           // OwnFile and AskSaveAs: the plan's file
  std::optional<Question> question;  // AskSaveAs: the file may not be written; Yes: Save As
};

// The report as Print writes it, with the warning shown before it when some text cannot print.
struct ReportJob {
  Outcome refusal;  // refused: nothing to print
  StorageReportContent content;
  std::optional<Message> warning;
};

class PlanSession {
 public:
  explicit PlanSession(Plan initial = {});

  const Plan& Current() const { return history_.Current(); }
  // The plan's file: a path in the window, a name in the page; "" for an untitled plan.
  const std::string& File() const { return history_.FileName(); }
  // The file's name without its folder, or "Untitled".
  std::string DisplayName() const;
  // The file's folder, where the plan's file dialogs start; "" for an untitled plan.
  std::string Folder() const;
  bool Modified() const { return history_.Modified(); }
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  std::string UndoName() const { return history_.UndoName(); }
  std::string RedoName() const { return history_.RedoName(); }
  // Changed with the row to show selected, or Unchanged when there was no step.
  Outcome Undo();
  Outcome Redo();

  // Configurations. NewRecord: what Add opens the editor on (the defaults with the first free
  // name), or the refusal when the set cannot grow. CopyProposal: what Duplicate opens the
  // editor on, the row's record under the next free name.
  Outcome CanAdd() const;
  ConfigData NewRecord() const;
  Outcome CopyProposal(std::optional<uint32_t> row, ConfigData& proposal) const;
  // The record as the editor's OK gives it: a new configuration, its name trimmed.
  Outcome Add(ConfigData record);
  // The row's record as edited; its name stays as it is (Rename changes it).
  Outcome Edit(std::optional<uint32_t> row, ConfigData edited);
  Outcome Rename(std::optional<uint32_t> row, std::string_view name);
  // The question before a Delete of these rows, or the refusal when none is selected.
  Outcome DeleteQuestion(const std::vector<uint32_t>& rows, Question& question) const;
  Outcome Delete(const std::vector<uint32_t>& rows);

  // Inputs. typing names the input typed into (any text the view chooses, "" for a choice):
  // keys typed into one input are one step; typing back to where it began leaves none.
  Outcome SetPlanning(const PlanningInputs& inputs, std::string_view typing = {});
  // The disk inputs, brought into their ranges; a level that changes the disks per array says
  // so in the outcome's tip.
  Outcome SetDisks(const SitePlanning& disks, std::string_view typing = {});
  // A RAID level chosen: with the disks per array it proposes, one step; the tip says when the
  // count changes.
  Outcome SetRaidLevel(RaidLevel level);
  // The recorder model, or none: one pool of storage as before. While the plan has a model, the
  // disk inputs that SetDisks and SetRaidLevel change are the model's (planner/recorders_view.h).
  // typing as for SetPlanning; the model is brought into its ranges.
  Outcome SetRecorders(const std::optional<RecorderModel>& model, std::string_view typing = {});
  Outcome SetProject(const ProjectDetails& details);

  // Files. A file is read beside the shown plan, which keeps its planning inputs where the file
  // has none; a failure changes nothing. Open and New are one step of undo each.
  // shownFile: what the plan's file is called from now on (a path or a name).
  Outcome Open(const std::string& path, const std::string& shownFile);
  // The copy of unsaved work the page kept, read as Open reads, as a new start, still unsaved.
  Outcome Restore(const std::string& path, const std::string& shownFile);
  Outcome NewPlan();
  // The question before a change that would drop unsaved work; none when there is none.
  std::optional<Question> UnsavedWorkQuestion(std::string_view beforeWhat) const;

  SaveRoute Save() const;
  // Refused when there is nothing to save; else Save As may go on.
  Outcome CanSave() const;
  // The name Save As proposes: the plan's own, else "ConfigData.xml"; when the plan's file may
  // not be written (or the view was refused writing it: ownFileRefused), "name (2).xml", the
  // first such name beside it that no file has.
  std::string ProposedFileName(bool ownFileRefused = false) const;
  // Refused, with the reason Load gives naming shownFile, for a file too large to be read: asked
  // before reading.
  static Outcome CheckFileSize(uint64_t bytes, const std::string& shownFile);
  // Writes the plan to path (".xml" added as the window adds it) and takes it as the plan's
  // file; a failure says why and changes nothing.
  Outcome SaveTo(const std::string& chosenPath);
  // Writes the plan to its own file, under the name it has (Save's OwnFile).
  Outcome SaveToOwnFile();
  // The page writes the bytes itself, then says they reached the file.
  std::string FileBytes() const;
  void MarkSaved(const std::string& shownFile = {});

  Outcome CanExport() const;
  Outcome ExportCsvTo(const std::string& path) const;
  std::string CsvBytes() const;
  std::string CopyRows(const std::vector<uint32_t>& rows) const;

  ReportJob Report(PaperSize paper, const std::string& versionText, const std::tm& now) const;
  // The warning the report would give, when some text cannot print.
  std::optional<Message> ReportWarning() const;

 private:
  Outcome Change(Plan next, std::string name, std::optional<uint32_t> row,
                 std::string_view typing = {});
  Outcome Read(const std::string& path, const std::string& shownFile, bool unsaved);
  Outcome AddRecord(Plan next, ConfigData record);
  Outcome WriteFile(const std::string& path);

  PlanHistory history_;
};

}  // namespace planner
