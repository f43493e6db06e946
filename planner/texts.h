#pragma once
// Every sentence a user reads from a command of the plan, once for the window and the page:
// captions, messages, questions and the names of the steps of undo. The views show them as
// given.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "planner/outcome.h"

namespace planner::texts {

// Captions.
inline constexpr std::string_view kProgramTitle = "OstrelStorageSpaceCalculator";
inline constexpr std::string_view kProductName = "Ostrel Storage Space Calculator";
inline constexpr std::string_view kValidation = "Validation";
inline constexpr std::string_view kValidationError = "Validation Error";
inline constexpr std::string_view kError = "Error";
inline constexpr std::string_view kConfirmation = "Confirmation";
inline constexpr std::string_view kEditorCaption = "Recording Configuration";
inline constexpr std::string_view kBitRateNotesTitle = "Bit-rate - Notes";
inline constexpr std::string_view kMeasureRecordingCaption = "Measure from Recording";
inline constexpr std::string_view kMeasureCameraCaption = "Measure from Camera";

// The captions of the Measure from Recording dialog, the window's and the page's.
namespace measuring {
inline constexpr std::string_view kChooseTitle = "Please Select Recordings";
// The video files a recorder writes, as a file dialog's filter and as the page's list of types.
inline constexpr std::string_view kRecordingsFilterName = "Recordings";
inline constexpr std::string_view kRecordingExtensions =
    "*.mp4 *.m4v *.mov *.3gp *.mkv *.webm *.ts *.m2ts *.mts *.mpg *.mpeg *.ps *.vob *.flv *.avi "
    "*.asf *.wmv *.264 *.265 *.h264 *.h265 *.hevc *.mjpg *.mjpeg *.dav *.ifv *.mxg";
inline constexpr std::string_view kAllFiles = "All Files (*)";
// The list's columns, in their order.
inline constexpr std::string_view kColumns[] = {"Recording", "Hours per Day", "Codec",
                                                "Picture",   "Frame Rate",    "Duration",
                                                "Average",   "Peak",          "Audio"};
inline constexpr std::string_view kAdd = "Add Recordings...";
inline constexpr std::string_view kRemove = "Remove";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kVideoStream = "Video stream:";
inline constexpr std::string_view kRawFrameRate = "Frame rate of raw streams:";
inline constexpr std::string_view kRawFrameRateNotGiven = "not given";
inline constexpr std::string_view kRawFrameRateTip =
    "The frame rate of a raw H.264, H.265 or MJPEG stream whose own timing information gives "
    "none; a stream that has it keeps its own";
inline constexpr std::string_view kIncludeAudio = "Include audio in the bit-rate";
inline constexpr std::string_view kApplyGroup = "Apply to the Configuration";
inline constexpr std::string_view kApply = "Apply";
inline constexpr std::string_view kClose = "Close";
// Where a recording may be dropped, in the page.
inline constexpr std::string_view kDropHint = "Drop recordings here or add them.";
// The page's word where the window offers Measure from Camera: a browser speaks no RTSP.
inline constexpr std::string_view kCameraNotInBrowser =
    "Cameras cannot be measured in a browser: it cannot open a camera's RTSP stream. Measure "
    "a recording of the camera, or measure the camera with the desktop program.";
// When the page's measuring module cannot start or stops inside.
inline constexpr std::string_view kModuleNotStarted = "The measuring module could not start.";
inline constexpr std::string_view kModuleStopped = "The measuring module stopped.";
}  // namespace measuring

// The name of a plan without a file.
inline constexpr std::string_view kUntitled = "Untitled";
// What Save As and Export CSV propose for a plan without a file.
inline constexpr std::string_view kUntitledFileName = "ConfigData.xml";
// Another name for a plan's file that may not be written: "stem (copy).xml", copy from 2.
std::string OtherFileName(std::string_view stem, int copy);
inline constexpr std::string_view kCsvFileName = "ConfigList.csv";

// Messages of the configuration commands.
inline constexpr std::string_view kSelectToEdit = "Please select configuration to edit";
inline constexpr std::string_view kSelectToDelete = "Please select configuration to delete";
inline constexpr std::string_view kSelectToRename = "Please select configuration to rename";
// The page's Copy when the browser keeps the clipboard to itself.
inline constexpr std::string_view kCopyRefused =
    "The browser did not let the page copy the rows to the clipboard. Please allow it, or use "
    "Export CSV.";
inline constexpr std::string_view kDuplicateName =
    "The configuration name already exists. Please type another config name";
inline constexpr std::string_view kEmptyName = "Please type a config name";
inline constexpr std::string_view kLimitReached =
    "Maximum number of configs already set. Unable to add new config";
inline constexpr std::string_view kUnableToDelete =
    "Unable to delete the configuration. Please try again";
// "Unable to add config (N). Please try again", N naming where it failed.
std::string UnableToAdd(int where);

inline constexpr std::string_view kBitRateNotes =
    "Notes -\n\n1.Please confirm that the target camera supports the selected bit-rate.\n\n"
    "2.'Reference bit-rate' is for reference only.\nIt is important to ensure that the selected "
    "bit-rate is compliant with project specifications.\n";
inline constexpr std::string_view kCancelEdit =
    "All the changes done to the configuration will be lost. Do you want to proceed?";
inline constexpr std::string_view kCancelAdd = "Do you want to cancel adding new configuration?";
inline constexpr std::string_view kDiscardProjectDetails =
    "Discard the changes to the project details?";
inline constexpr std::string_view kDiscardMeasurement =
    "Discard the measurement without applying it to the configuration?";
inline constexpr std::string_view kCloseApplication = "Do you want to close the application?";
// What a planning field that holds no number asks for.
inline constexpr std::string_view kEnterPositiveInteger = "Enter a positive integer.";
inline constexpr std::string_view kEnterNumber = "Enter a number.";
// The question that Rename asks, with the row's name to type over.
inline constexpr std::string_view kRenameCaption = "Rename Configuration";
inline constexpr std::string_view kRenamePrompt = "New name of the configuration:";

// Files.
inline constexpr std::string_view kSaveFailed = "Error in saving configuration file.";
// Why the page's Save failed when the browser did not let it write the chosen file.
inline constexpr std::string_view kWriteNotAllowed = "Permission to write was not given.";
inline constexpr std::string_view kExportFailed = "Error in exporting configuration list.";
inline constexpr std::string_view kSaveUnderAnotherName =
    "Do you want to save it under another name?";
inline constexpr std::string_view kSaveTitle = "Select path to save configurations file";
inline constexpr std::string_view kOpenTitle = "Please Select Configuration File";
inline constexpr std::string_view kOpenFilter = "Configuration XML Files (*.xml);;All Files (*)";
inline constexpr std::string_view kReportTitle = "Select path to save configurations PDF file";
inline constexpr std::string_view kExportTitle = "Select path to export the configuration list";
inline constexpr std::string_view kReportNotMade = "The report could not be written.";
inline constexpr std::string_view kNotAFont = "The report cannot use this file as a TrueType font.";
inline constexpr std::string_view kWritingReport = "Writing the report\u2026";
inline constexpr std::string_view kSaving = "Saving\u2026";
// What the page's file pickers call the plan's files.
inline constexpr std::string_view kConfigurationFiles = "Configuration XML Files";
// What comes before a question about unsaved work: "loading another file", "closing".
inline constexpr std::string_view kBeforeLoading = "loading another file";
inline constexpr std::string_view kBeforeClosing = "closing";
inline constexpr std::string_view kBeforeNewPlan = "starting a new plan";

std::string RecentFileGone(std::string_view shownPath);
std::string ReportNotOpened(std::string_view shownPath);
// "Loading NAME…" while a file is read; "" names none.
std::string LoadingFile(std::string_view fileName);
// A font file the report cannot draw with, which it does not use.
std::string FontNotUsed(std::string_view fileName);
// "Save changes to NAME before WHAT?", Save being the answer that keeps the work.
Question SaveChangesQuestion(std::string_view displayName, std::string_view beforeWhat);
// The page's offer of a copy of unsaved work it kept; keptAt as the browser shows a time, or "".
std::string RestoreOffer(std::string_view fileName, std::string_view keptAt);
// The question before a Delete of these names (as the list shows them), No by default.
Question DeleteQuestion(const std::vector<std::string>& shownNames);
// The question before a Cancel of the editor that would drop what was typed, No by default.
Question CancelEditorQuestion(bool adding);
Question DiscardProjectDetailsQuestion();
// Closing a measuring dialog with a measurement not applied: Enter and Escape keep it (No).
Question DiscardMeasurementQuestion(std::string_view dialogCaption);
// Close of a window without unsaved work: Escape or Enter once too often keeps it (No).
Question CloseQuestion();

// The window's title: "NAME[*] - PRODUCT" ([*] is where the window marks unsaved work) and the
// page's: "NAME - PRODUCT", with "*" after the name while modified.
std::string WindowTitle(std::string_view displayName);
std::string PageTitle(std::string_view displayName, bool modified);

// The names of the steps of undo.
std::string AddStep(std::string_view name);
std::string EditStep(std::string_view name);
std::string RenameStep(std::string_view before, std::string_view after);
std::string DeleteStep(const std::vector<std::string>& shownNames);
std::string LoadStep(std::string_view fileName);
inline constexpr std::string_view kNewPlanStep = "New Plan";
inline constexpr std::string_view kProjectDetailsStep = "Project Details";
std::string ChangeStep(std::string_view inputName);
// "Undo STEP" / "Redo STEP", or the bare action name when there is no step: the page's
// tooltips; the window's actions add their mnemonic ("&Undo STEP").
std::string UndoTip(std::string_view step);
std::string RedoTip(std::string_view step);
std::string UndoActionText(std::string_view step);
std::string RedoActionText(std::string_view step);

}  // namespace planner::texts
