#pragma once
// The planner as the page sees it: the core's plan session (planner/) in JSON. It converts
// between JSON and the core's values and holds nothing else: every rule, step and text is the
// core's, the same the window shows. Plain C++: the embind glue is in module.cpp, so the same
// class is tested natively.
//
// JSON shapes (UTF-8 text; numbers as JSON numbers):
//   Config     {name, cameras, resolution, frameRate, encoding, autoBitRate (bool), bitRateKbps,
//               recordingMode, hoursPerDay, preAlarmSeconds, postAlarmSeconds, alarmsPerHour,
//               saveAlarmImage ("Yes"/"No"), saveImagePercent, metaData ("Yes"/"No"),
//               metaDataFrameRate, objectExistencePercent, objectCount, motionHistory
//               ("Yes"/"No"), motionFrameRate, motionGridSize}
//               A numeric field may also be given as its typed text ("" counts as 0).
//   Outcome    {ok (bool), changed (bool), title?, message?, messages: [{title, text, warning}],
//               row?, tip?}: what
//               the desktop would say when it refuses (title and message: the first message);
//               messages also holds what is shown after a change (a Load's values out of range).
//   Question   {title, text, detail, defaultYes}
#include <cstddef>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/plan.h"
#include "planner/plan_session.h"

class MeasureDialogJson;

class Planner {
 public:
  Planner();
  ~Planner();

  // The whole view: {rows: [{cells: [12 texts as the list shows them], outOfRange: [columns]}],
  // columns: [headings], totals: {...}, planning: {...}, disks: {...}, chart: [...],
  // project: {...}, paper, fileName, modified, canUndo, canRedo, undoName, redoName, title}.
  // See view_json.h.
  std::string View() const;
  // The choices of every list and the range of every numeric input: see vocabulary_json.h.
  std::string Vocabularies() const;

  // The editor. NewConfig: the defaults with the first free name, as Add opens. ConfigAt: the
  // row's record. EditorState(config): what the editor shows for a record (the estimate run
  // when automatic, the limit text, the inputs each rule enables, the storage per day).
  std::string NewConfig() const;
  std::string ConfigAt(std::size_t row) const;
  // beforeJson: the record before the change the user just made ("" when the editor opens), so
  // that the estimate runs only where a change calls for it.
  std::string EditorState(const std::string& configJson, const std::string& beforeJson) const;
  // Every fixed text the page shows from the core: captions, the editor's notes and questions.
  std::string Texts() const;
  // {text}: the offer of a copy of unsaved work the page kept; keptAt as the browser shows a
  // time, or "".
  std::string RestoreOffer(const std::string& fileName, const std::string& keptAt) const;
  // What the page says while a long command runs ("open", "restore", "report", "save"), "" for
  // the others; fileName: the file being read.
  std::string ProgressText(const std::string& command, const std::string& fileName) const;
  // The Outcome of giving the report a font file: refused with why, its tip the short reason.
  std::string FontTaken(bool taken, const std::string& fileName) const;
  // What a numeric input makes of typed text: {verdict: "fits"|"incomplete"|"refused", tip}.
  // input: the Config key, or "expectedRecordDurationDays", "availableStorageSpace" (with
  // unit), "diskSizeTB", "disksPerArray" (with raidLevel), "hotSpares", "reservePercent".
  std::string CheckTyped(const std::string& input, const std::string& text,
                         const std::string& contextJson) const;

  // Changes: each one Outcome, and one step of undo when it changed the plan.
  std::string Add(const std::string& configJson);
  std::string Edit(std::size_t row, const std::string& configJson);
  // Duplicate, as the desktop's: the editor opens on a copy of the row with the next free name
  // (CopyProposal), and AddCopy adds the whole record (its measurement too) as edited.
  std::string CopyProposal(std::size_t row) const;
  std::string AddCopy(std::size_t row, const std::string& configJson);
  std::string Delete(const std::vector<std::size_t>& rows);
  // {ok, question} for the rows, or the refusal when none is selected.
  std::string DeleteQuestion(const std::vector<std::size_t>& rows) const;
  std::string Rename(std::size_t row, const std::string& name);
  // A new, untitled plan: one step of undo.
  std::string NewPlan();
  // {question} before a change that drops unsaved work, {question: null} when there is none.
  // beforeWhat: "loading", "newPlan" or "closing".
  std::string UnsavedWorkQuestion(const std::string& beforeWhat) const;
  // {expectedRecordDurationDays, availableStorageSpace, unit, typing}: typing names the input
  // being typed into, so that its keys are one step of undo.
  std::string SetPlanning(const std::string& planningJson);
  // {diskSizeTB, raidLevel, disksPerArray, hotSpares, reservePercent, typing}
  std::string SetDisks(const std::string& disksJson);
  // {on, name, maxCameras, maxIncomingMbps, driveBays, spareRecorders, liveStreams,
  // playbackStreams, typing}: the recorder model (on: false for none); while it is set, setDisks
  // changes the model's disk inputs. See recorders_json.h.
  std::string SetRecorders(const std::string& recordersJson);
  std::string SetProject(const std::string& projectJson);  // {name, customer, preparedBy, notes}
  void SetPaper(const std::string& paper);                 // "A4" or "Letter"; not a change
  bool Undo();
  bool Redo();

  // Files. Open: {ok, message (the desktop's text with its reason), problems (text or "")}; the
  // plan is unchanged when it fails. Save: the file's bytes, empty with *outcome set when there
  // is nothing to save. MarkSaved after the bytes reached the user.
  // Open is one step of undo, which returns to the plan and the file it replaced.
  std::string Open(const std::string& bytes, const std::string& fileName);
  // An Outcome asked before a file is read: refused, with Open's message, when it is too large.
  std::string CheckFileSize(double bytes, const std::string& fileName) const;
  // The copy of unsaved work the page kept: read as Open reads, as a new start, still unsaved.
  std::string Restore(const std::string& bytes, const std::string& fileName);
  // As Open and Restore, the file's bytes written by write to the path it is given: the page's
  // bytes go to the module's file without a copy of them all in its memory.
  using FileWriter = std::function<bool(const std::string& path)>;
  std::string OpenWith(const FileWriter& write, const std::string& fileName, bool unsaved);
  std::string Save(std::string* outcome) const;
  // The plan's bytes for the page's copy of unsaved work: also a plan that Save refuses (one
  // without configurations), which Restore reads back.
  std::string CopyBytes() const;
  void MarkSaved(const std::string& fileName);
  // The name Save As proposes; ownFileRefused: the browser would not write the plan's file.
  std::string ProposedFileName(bool ownFileRefused) const;
  // The list as the desktop exports it, empty with *outcome saying why when there is nothing.
  std::string ExportCsv(std::string* outcome) const;
  // The rows (from 0) as tab-separated text for the clipboard, as the desktop copies them.
  std::string CopyRows(const std::vector<std::size_t>& rows) const;

  // The report: the PDF's bytes, empty with *outcome saying why when it could not be made;
  // *outcome also names the file and, when some names cannot be drawn, the desktop's warning.
  std::string Report(std::string* outcome) const;
  // The warning the report would give before it is written, empty when every name prints.
  std::string ReportCharactersMissing() const;

  // Measure from Recording, opened from the editor on its record (whose resolution is kept
  // when it has the measured size). Each call answers the dialog's State (measure_dialog_json.h;
  // null while no dialog is open); Remove, Start, ChooseStream and SetRawFrameRate wrap it
  // with what they give besides.
  std::string MeasureOpen(const std::string& configJson);
  std::string MeasureAdd(const std::string& sourcesJson);  // [{path, shownPath}]
  std::string MeasureRemove(std::size_t row);
  std::string MeasureTypeHours(std::size_t row, double hours);
  std::string MeasureStart();
  std::string MeasureMeasured(const std::string& resultsJson, const std::string& reason,
                              bool cancelled);
  std::string MeasureChooseStream(std::size_t row, std::size_t position);
  std::string MeasureSetRawFrameRate(double framesPerSecond);  // 0: none given
  std::string MeasureIncludeAudio(bool include);
  // {ok, config}: the editor's record as the window's Apply leaves it (automatic off, the
  // measured settings and the record), which closes the dialog; {ok: false} with nothing to apply.
  std::string MeasureApply(const std::string& configJson);
  void MeasureClose();

  const Plan& Current() const { return session_.Current(); }

 private:
  template <typename Call>
  std::string Measuring(Call call);

  planner::PlanSession session_;
  std::string paper_ = "A4";
  std::unique_ptr<MeasureDialogJson> measuring_;
};
