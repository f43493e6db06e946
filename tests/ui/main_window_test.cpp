/*
 * Drives the main window as a user would and checks the labels, the list, the files written and
 * the dialogs requested. A test queues its answers and paths on desktop_, triggers a command, then
 * reads the recorded calls in the order they were made. The number of calls matters as much as
 * their text, because an extra or missing one means a question was wrongly asked or skipped. Where
 * several commands run in one test, ClearCalls between them makes index 0 the first call of the
 * latest command. Unsaved changes alter the sequence, since loading then asks about saving before
 * it asks for a path.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "tests/reportwriter/pdf_inspector.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/about_dlg.h"
#include "ui/dlg_recording_config.h"
#include "ui/program_identity.h"

namespace {

// Stands in both result labels while the list is empty. It differs from a zero result such as "0
// days", which needs at least one configuration.
const QString kNoConfigurations = QStringLiteral("(Unable to calculate. No configurations added.)");
const QString kCloseQuestion = QStringLiteral("Do you want to close the application?");

TEST_F(MainWindowTest, OpeningState) {
  // windowTitle() returns the raw title, in which [*] is Qt's placeholder for the unsaved-changes
  // mark. The mark itself is shown only while isWindowModified() is true.
  EXPECT_EQ(window_->windowTitle(),
            QStringLiteral("Untitled[*] - Ostrel Storage Space Calculator"));
  EXPECT_FALSE(window_->isWindowModified());
  EXPECT_EQ(Available()->text(), QStringLiteral("1"));
  EXPECT_EQ(Duration()->text(), QStringLiteral("30"));
  EXPECT_EQ(Unit()->currentText(), QStringLiteral("TB"));
  EXPECT_EQ(Unit()->count(), 2);
  // The daily total has a real value of zero without configurations, while the two labels below it
  // have nothing to divide or multiply and show the explanation instead.
  EXPECT_EQ(PerDay(), QStringLiteral("0 TB"));
  EXPECT_EQ(MaxDuration(), kNoConfigurations);
  EXPECT_EQ(Required(), kNoConfigurations);
  EXPECT_EQ(RowCount(), 0);
  const QStringList headings = {"Sr No",
                                "Name",
                                "Storage Requirement Per Day",
                                "Cameras",
                                "Resolution",
                                "Framerate",
                                "Encoding",
                                "Bitrate",
                                "Recording Mode",
                                "Alarms per hour",
                                "Video Analytics MetaData",
                                "Motion History Recording"};
  // Stops the test on a mismatch, so the loop compares matching columns and does not run past the
  // model's last one.
  ASSERT_EQ(List()->model()->columnCount(), headings.size());
  for (int c = 0; c < headings.size(); ++c) {
    EXPECT_EQ(List()->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
  }
  EXPECT_EQ(List()->columnWidth(2), 160);
}

// Pins the whole calculation for one default camera, so a change to a default or to the formula
// shows up here first.
TEST_F(MainWindowTest, AddingTheDefaultConfiguration) {
  AddConfig();
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(Row(0), (QStringList{"1", "Config001", "11.614 GB", "1", "720 x 576 (DV PAL)", "25",
                                 "H.264", "1024 kbps", "Continuous", "0, Alarm image save disabled",
                                 "Disabled", "Disabled"}));
  // A new configuration becomes the selected row; other tests click Edit or Delete straight after
  // adding and depend on it.
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(PerDay(), QStringLiteral("11.614 GB"));
  // The days come from the unrounded daily rate: 1 TB is 1024 GB, and 1024 / 11.6145 gives 88.166,
  // whereas the displayed 11.614 would give 88.169.
  EXPECT_EQ(MaxDuration(), QStringLiteral("88.166 days"));
  // Thirty days at about 11.6145 GB make 348.4 GB, and 348.4 / 1024 is 0.340 TB.
  EXPECT_EQ(Required(), QStringLiteral("0.340 TB"));

  // Changing the unit keeps the number and reads it anew: the 1 now means 1 GB, and 1 / 11.6145 is
  // 0.086 days.
  Unit()->setCurrentIndex(Unit()->findText(QStringLiteral("GB")));
  EXPECT_EQ(MaxDuration(), QStringLiteral("0.086 days"));
  Available()->selectAll();
  QTest::keyClicks(Available(), QStringLiteral("512"));
  // 512 GB is half of 1024 GB, so the result is half of the 88.166 days above.
  EXPECT_EQ(MaxDuration(), QStringLiteral("44.083 days"));
}

// Separates two moments: the results follow each edit at once, but the field itself stays empty
// until it loses the focus.
TEST_F(MainWindowTest, ClearingAPlanningFieldGivesZeroAtOnce) {
  AddConfig();
  Available()->selectAll();
  QTest::keyClick(Available(), Qt::Key_Backspace);
  EXPECT_EQ(MaxDuration(), QStringLiteral("0 days"));
  // Only now is the empty field filled with 0; doing it during typing would get in the way of
  // entering a new number.
  LeaveFocus(Available());
  EXPECT_EQ(Available()->text(), QStringLiteral("0"));

  Duration()->selectAll();
  QTest::keyClick(Duration(), Qt::Key_Backspace);
  EXPECT_EQ(Required(), QStringLiteral("0 TB"));
  LeaveFocus(Duration());
  EXPECT_EQ(Duration()->text(), QStringLiteral("0"));
  // Reads the stored input as well as the label, so a zero that was merely displayed would not
  // pass.
  EXPECT_EQ(window_->Planning().ExpectedRecordDurationDays, 0.0);
  // An empty field counts as zero and brings up no message.
  EXPECT_TRUE(desktop_.Calls().empty());

  QTest::keyClicks(Available(), QStringLiteral("abc"));  // refused: digits only
  EXPECT_EQ(Available()->text(), QStringLiteral("0"));
}

// Guards the mapping from list row to configuration once a deletion has left a gap. With the first
// of three gone, row 1 must mean Third; using the row number as a storage position would open
// Second.
TEST_F(MainWindowTest, EditAndDoubleClickOpenTheConfigurationOfTheRow) {
  AddConfig(QStringLiteral("First"));
  AddConfig(QStringLiteral("Second"));
  AddConfig(QStringLiteral("Third"));
  // Adding leaves the newest row selected, so the first has to be picked before Delete.
  SelectRow(0);
  desktop_.QueueAnswer(true);
  Click("deleteButton");
  ASSERT_EQ(RowCount(), 2);
  // The number in the first column is the position in the list, so Third moves from 3 to 2.
  EXPECT_EQ(Row(1)[0], QStringLiteral("2"));
  EXPECT_EQ(Row(1)[1], QStringLiteral("Third"));

  SelectRow(1);
  EXPECT_EQ(EditorNameOnEdit([&] { Click("editButton"); }), QStringLiteral("Third"));
  // Emits the view's signal directly, which tests the connection to the editor without depending
  // on where the row is drawn.
  EXPECT_EQ(EditorNameOnEdit([&] { emit List()->doubleClicked(Cell(1)); }),
            QStringLiteral("Third"));

  // The next new configuration fills the gap and takes the lowest free number.
  AddConfig();
  // The new entry appears at the top, ahead of Second and Third, because it reuses the place that
  // First gave up.
  EXPECT_EQ(Row(0)[1], QStringLiteral("Config001"));
}

// Uses the last of five rows, so that a list refresh which falls back to the first row is noticed.
TEST_F(MainWindowTest, SelectionStaysOnTheEditedRow) {
  for (int i = 0; i < 5; ++i) AddConfig();
  SelectRow(4);
  WithModal([&] { Click("editButton"); },
            [&](QDialog* editor) {
              // The old count is selected first so that typing replaces it; otherwise the 2 would
              // be added to the existing digit.
              auto* cameras = editor->findChild<QLineEdit*>(QStringLiteral("cameraCountEdit"));
              cameras->selectAll();
              QTest::keyClicks(cameras, QStringLiteral("2"));
              ConfirmEditor(editor);
            });
  // Column 3 is Cameras. Checking it proves that the edit was applied and the list refreshed
  // before the selection is compared.
  EXPECT_EQ(Row(4)[3], QStringLiteral("2"));
  EXPECT_EQ(SelectedRow(), 4);
}

// Each button must stop with one message on an empty window. Save and Print refuse before they ask
// for a path, which is why none is queued.
TEST_F(MainWindowTest, CommandsWithoutASelectionOrConfiguration) {
  struct Case {
    const char* button;
    QString title;
    QString text;
  };
  const Case cases[] = {
      {"editButton", "Validation Error", "Please select configuration to edit"},
      {"deleteButton", "Validation Error", "Please select configuration to delete"},
      {"saveButton", ProgramTitle(), "No configurations defined in the tool."},
      {"printButton", ProgramTitle(), "No configurations defined in the tool."},
  };
  for (const Case& c : cases) {
    // Drops the previous button's message, so the count of one below covers this click alone.
    desktop_.ClearCalls();
    Click(c.button);
    ASSERT_EQ(desktop_.Calls().size(), 1u) << c.button;
    EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::Inform);
    EXPECT_EQ(desktop_.Calls()[0].title, c.title);
    EXPECT_EQ(desktop_.Calls()[0].text, c.text);
  }
}

// No row is selected by hand: the configuration just added is already selected.
TEST_F(MainWindowTest, DeleteAnsweredNoKeepsTheConfiguration) {
  AddConfig();
  desktop_.QueueAnswer(false);
  Click("deleteButton");
  EXPECT_EQ(desktop_.Calls().back().title, QStringLiteral("Confirmation"));
  EXPECT_EQ(desktop_.Calls().back().text,
            QStringLiteral("Do you want to remove the selected configuration?"));
  EXPECT_EQ(RowCount(), 1);
}

// Esc, Return, the Close button and the window's own close request must all lead to the same
// single question. Saving first matters, because unsaved changes would bring a different one.
TEST_F(MainWindowTest, EveryWayToCloseAsksFirst) {
  AddConfig();
  desktop_.QueueSavePath(QString::fromStdString((folder_ / "plan.xml").string()));
  Click("saveButton");  // nothing unsaved: the plain close question
  const std::function<void()> ways[] = {
      [&] { QTest::keyClick(List(), Qt::Key_Escape); },
      [&] { QTest::keyClick(window_.get(), Qt::Key_Return); },
      [&] { Click("closeButton"); },
      [&] { window_->close(); },
  };
  for (const auto& way : ways) {
    desktop_.ClearCalls();
    // A fresh No is needed for each pass, as one answer serves one question.
    desktop_.QueueAnswer(false);
    way();
    ASSERT_EQ(desktop_.Calls().size(), 1u);
    EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Confirmation"));
    EXPECT_EQ(desktop_.Calls()[0].text, kCloseQuestion);
    // No is the default button, so a stray Return in the question does not end the program.
    EXPECT_TRUE(desktop_.Calls()[0].defaultIsNo);
    EXPECT_TRUE(window_->isVisible());
    // Refusing must leave the data alone as well as the window.
    EXPECT_EQ(RowCount(), 1);
  }
  desktop_.QueueAnswer(true);
  Click("closeButton");
  EXPECT_FALSE(window_->isVisible());
  // A confirmed close ends the dialog as rejected, not accepted.
  EXPECT_EQ(window_->result(), QDialog::Rejected);
}

TEST_F(MainWindowTest, AboutBoxFromTheContextMenuAndF1) {
  QString version;
  QString product;
  // The entry sits in the window's context menu and answers F1.
  auto* about = window_->findChild<QAction*>(QStringLiteral("aboutAction"));
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), QStringLiteral("&About..."));
  EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(window_->actions().contains(about));
  EXPECT_EQ(window_->contextMenuPolicy(), Qt::ActionsContextMenu);
  // The dialog's texts are copied out while it is open and compared afterwards; accept() then
  // closes it. The inner about is the dialog and hides the action of the same name.
  WithModal([&] { about->trigger(); },
            [&](QDialog* about) {
              EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
              version = about->findChild<QLabel*>(QStringLiteral("aboutVersionLabel"))->text();
              product = about->findChild<QLabel*>(QStringLiteral("aboutProductLabel"))->text();
              about->accept();
            });
  EXPECT_EQ(version, QStringLiteral("V") + ProgramVersionText());
  EXPECT_EQ(product, QStringLiteral("Ostrel Storage Space Calculator"));
  // Builds a second box with a fixed version, without showing it, to check that the text is taken
  // as given behind a V, including a part with several digits.
  EXPECT_EQ(CAboutDlg(QStringLiteral("1.10.0.200"))
                .findChild<QLabel*>(QStringLiteral("aboutVersionLabel"))
                ->text(),
            QStringLiteral("V1.10.0.200"));
}

// Follows printing through success, cancellation and a viewer that does not open. The upper-case
// extension is deliberate input for the naming rule checked below.
TEST_F(MainWindowTest, PrintWritesTheReportAndOpensIt) {
  AddConfig();
  const QString chosen = QString::fromStdString((folder_ / "report.PDF").string());
  desktop_.QueueSavePath(chosen);
  Click("printButton");
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  const DesktopCall& save = desktop_.Calls()[0];
  EXPECT_EQ(save.kind, DesktopCall::Kind::ChooseSavePath);
  EXPECT_EQ(save.title, QStringLiteral("Select path to save configurations PDF file"));
  EXPECT_EQ(save.defaultExtension, QStringLiteral("pdf"));
  // The middle of the proposed name varies, so only its start, its end and its total length are
  // compared. The sample name leaves eight characters between the two fixed parts.
  EXPECT_TRUE(save.proposedName.startsWith(QStringLiteral("OstrelStorageSpaceCalculationReport_")));
  EXPECT_TRUE(save.proposedName.endsWith(QStringLiteral(".pdf")));
  EXPECT_EQ(save.proposedName.size(),
            QStringLiteral("OstrelStorageSpaceCalculationReport_20240314.pdf").size());
  const DesktopCall& open = desktop_.Calls()[1];
  EXPECT_EQ(open.kind, DesktopCall::Kind::OpenDocument);
  // An upper-case .PDF does not count as the extension, so report.PDF becomes report.PDF.pdf. The
  // path handed to the viewer must be the one actually written.
  EXPECT_EQ(open.text, chosen + QStringLiteral(".pdf"));
  EXPECT_TRUE(std::filesystem::exists(open.text.toStdString()));

  desktop_.ClearCalls();
  desktop_.QueueSavePath(std::nullopt);  // cancelled: nothing written, nothing opened
  Click("printButton");
  // The single call is the path question itself.
  EXPECT_EQ(desktop_.Calls().size(), 1u);

  // Without a PDF viewer the user learns where the report is.
  desktop_.ClearCalls();
  desktop_.SetOpenDocumentResult(false);
  desktop_.QueueSavePath(chosen);
  Click("printButton");
  // The calls are the path question, the attempt to open the report and the message. Printing over
  // the report from the first pass brings no further question.
  ASSERT_EQ(desktop_.Calls().size(), 3u);
  EXPECT_EQ(desktop_.Calls()[2].kind, DesktopCall::Kind::Inform);
  // The message has to give the final name with the added extension, or the user would look for
  // the wrong file.
  EXPECT_TRUE(desktop_.Calls()[2].text.contains(QStringLiteral("report.PDF.pdf")));
}

// Three names cover the cases: one that is shown, one with a character no font has, and one in
// another script. Only the second may appear in the warning.
TEST_F(MainWindowTest, PrintNamesWhatNoFontShowsBeforeWritingTheReport) {
  AddConfig(QStringLiteral("\u4e1c\u95e8"));      // shown
  AddConfig(QStringLiteral("Lobby \U0001F600"));  // beyond every font
  AddConfig(QStringLiteral("\u0628\u0648\u0627\u0628\u0629"));  // Arabic, in a font of its own
  const QString chosen = QString::fromStdString((folder_ / "names.pdf").string());
  desktop_.QueueSavePath(chosen);
  Click("printButton");
  ASSERT_EQ(desktop_.Calls().size(), 3u);
  // Index 1 lies between the path question and the opening of the report, so the user is told
  // before the document appears.
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Inform);
  EXPECT_EQ(desktop_.Calls()[1].title, ProgramTitle());
  EXPECT_EQ(desktop_.Calls()[1].text,
            QStringLiteral("No installed font shows every character of \"Lobby \U0001F600\"; "
                           "the report is written without those characters."));
  EXPECT_EQ(desktop_.Calls()[2].kind, DesktopCall::Kind::OpenDocument);
  const std::string text = report_writer_test::ExtractText(chosen.toStdString());
  // The Arabic name is looked up by its four distinct letters, so the check does not depend on the
  // order in which they are extracted. Lobby must survive although the symbol after it is dropped.
  for (const char* shown : {"\u4e1c\u95e8", "Lobby", "\u0628", "\u0648", "\u0627", "\u0629"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  // A replacement character in the text would mean that the missing symbol was substituted instead
  // of left out.
  EXPECT_EQ(text.find("\uFFFD"), std::string::npos) << text;
}

TEST_F(MainWindowTest, PrintIntoAMissingFolderShowsTheErrorAndOpensNothing) {
  AddConfig();
  // folder_ exists but its subfolder does not, so opening the output file fails; the program is
  // not expected to create the folder.
  const QString path = QString::fromStdString((folder_ / "missing" / "report.pdf").string());
  desktop_.QueueSavePath(path);
  Click("printButton");
  // Two calls, the path question and the warning, also prove that no viewer was started.
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Warn);
  EXPECT_EQ(desktop_.Calls()[1].title, ProgramTitle());
  // The message joins a fixed heading, the system's reason and the full path, each on its own
  // line.
  EXPECT_EQ(desktop_.Calls()[1].text,
            QStringLiteral("Internal library error.\nNo such file or directory\n") + path);
}

// The names test the file format: an ampersand has to be escaped in XML, and the u with dots has
// to keep its encoding.
TEST_F(MainWindowTest, SaveThenLoadRestoresListFieldsAndUnit) {
  AddConfig(QStringLiteral("Lobby & Hall"));
  AddConfig(QStringLiteral("B\u00fcro"));
  Unit()->setCurrentIndex(Unit()->findText(QStringLiteral("GB")));
  Available()->selectAll();
  QTest::keyClicks(Available(), QStringLiteral("500"));
  Duration()->selectAll();
  QTest::keyClicks(Duration(), QStringLiteral("7"));
  // Taken before saving and compared whole after loading, so a lost value in any column is found.
  const QStringList savedRow = Row(1);
  const QString savedMaxDuration = MaxDuration();

  // Given without an extension; the file must appear as plan.xml. A path that already ends in
  // .xml, as in other tests here, stays as it is.
  const QString chosen = QString::fromStdString((folder_ / "plan").string());
  desktop_.QueueSavePath(chosen);
  Click("saveButton");
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Select path to save configurations file"));
  EXPECT_EQ(desktop_.Calls()[0].proposedName, QStringLiteral("ConfigData.xml"));
  EXPECT_EQ(desktop_.Calls()[0].defaultExtension, QStringLiteral("xml"));
  ASSERT_TRUE(std::filesystem::exists(folder_ / "plan.xml"));

  // Change everything, then load the file back.
  desktop_.QueueAnswer(true);
  Click("deleteButton");
  Unit()->setCurrentIndex(Unit()->findText(QStringLiteral("TB")));
  Available()->selectAll();
  QTest::keyClicks(Available(), QStringLiteral("9"));
  desktop_.ClearCalls();
  // The changes since the save are unsaved, so loading first asks what to do with them. That
  // question is call 0 and the file choice is call 1.
  desktop_.QueueSaveChoice(Desktop::SaveChoice::Discard);
  desktop_.QueueOpenPath(chosen + QStringLiteral(".xml"));
  Click("loadButton");
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[1].title, QStringLiteral("Please Select Configuration File"));
  EXPECT_TRUE(
      desktop_.Calls()[1].text.startsWith(QStringLiteral("Configuration XML Files (*.xml)")));

  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Row(0)[1], QStringLiteral("Lobby & Hall"));
  EXPECT_EQ(Row(1), savedRow);
  // Loading selects the first row, whichever was selected before.
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(Unit()->currentText(), QStringLiteral("GB"));
  EXPECT_EQ(Available()->text(), QStringLiteral("500"));
  EXPECT_EQ(Duration()->text(), QStringLiteral("7"));
  EXPECT_EQ(MaxDuration(), savedMaxDuration);
}

// Checks that a file is judged completely before anything in the window is replaced, for three
// kinds of bad file, and then that a failed save reports its reason.
TEST_F(MainWindowTest, FailedLoadsAndSavesChangeNothing) {
  AddConfig();
  // Writes in binary mode so the bytes on disk are exactly the given text, and returns the path
  // for the open dialog.
  const auto write = [&](const char* name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return QString::fromStdString(path.string());
  };
  struct Case {
    QString path;
    QString message;
  };
  // The second and third files share the wrong root <a>. Without any configuration the root is
  // reported; with a ConfigData block the missing values are reported instead.
  const Case cases[] = {
      {write("not.xml", "this is not XML"),
       "Error in reading configuration file.\nnot.xml: not well-formed XML at line 1, column 1: "
       "text outside the root element"},
      {write("empty.xml", "<?xml version=\"1.0\"?><a><CameraConfigs/></a>"),
       "Error in reading configuration file.\nempty.xml: the root element is <a>, not "
       "<ostrelStorageSpaceCalculatorConfig>"},
      {write("broken.xml",
             "<a><CameraConfigs><ConfigData><CameraProperties><ConfigName>x</ConfigName>"
             "</CameraProperties></ConfigData></CameraConfigs></a>"),
       "Error in loading configuration file\nbroken.xml: incomplete configuration file: a "
       "configuration or the planning inputs lack a value"},
  };
  const QStringList before = Row(0);
  for (const Case& c : cases) {
    desktop_.ClearCalls();
    // Needed in every pass: the added configuration was never saved, and a failed load leaves it
    // marked as unsaved.
    desktop_.QueueSaveChoice(Desktop::SaveChoice::Discard);
    desktop_.QueueOpenPath(c.path);
    Click("loadButton");
    // The calls are the question about saving, the file choice and the error.
    ASSERT_EQ(desktop_.Calls().size(), 3u);
    EXPECT_EQ(desktop_.Calls()[2].title, ProgramTitle());
    EXPECT_EQ(desktop_.Calls()[2].text, c.message);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0), before);
    // Counts the stored configurations too, because an unchanged list alone would not show a stray
    // entry behind it.
    EXPECT_EQ(window_->Configs().UsedCount(), 1u);
    EXPECT_EQ(Available()->text(), QStringLiteral("1"));
  }

  desktop_.ClearCalls();
  const QString missing = QString::fromStdString((folder_ / "missing" / "plan.xml").string());
  desktop_.QueueSavePath(missing);
  Click("saveButton");
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Warn);
  EXPECT_EQ(desktop_.Calls()[1].title, ProgramTitle());
  EXPECT_EQ(desktop_.Calls()[1].text,
            QStringLiteral("Error in saving configuration file.\nNo such file or directory\n") +
                missing);
}

// Fills the window to its 1200 entries through a file, which is far quicker than using the editor
// that often.
TEST_F(MainWindowTest, AddIsRefusedWhenALoadedSetIsAtTheLimit) {
  // Save one configuration, then load a file that repeats its block 1200 times.
  AddConfig();
  const QString saved = QString::fromStdString((folder_ / "one.xml").string());
  desktop_.QueueSavePath(saved);
  Click("saveButton");
  std::string text;
  {
    // Binary mode keeps the carriage returns, which the search for the block's end below counts
    // on.
    std::FILE* file = std::fopen(saved.toStdString().c_str(), "rb");
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
  }
  const size_t begin = text.find("<ConfigData>");
  // The block includes its line ending, so the copies stay on separate lines. The new file is the
  // text before the block, 1200 copies of it, and the text after it.
  const size_t end = text.find("</ConfigData>") + std::string("</ConfigData>\r\n").size();
  std::string many = text.substr(0, begin);
  for (int i = 0; i < 1200; ++i) many += text.substr(begin, end - begin);
  many += text.substr(end);
  const std::filesystem::path manyPath = folder_ / "many.xml";
  std::FILE* out = std::fopen(manyPath.string().c_str(), "wb");
  std::fwrite(many.data(), 1, many.size(), out);
  std::fclose(out);

  // No save choice is queued, since the window was saved just before and loading goes straight to
  // the file choice.
  desktop_.QueueOpenPath(QString::fromStdString(manyPath.string()));
  Click("loadButton");
  ASSERT_EQ(RowCount(), 1200);
  desktop_.ClearCalls();
  // Clicked without WithModal because no editor may open at the limit; two messages come instead,
  // first the reason and then the general error.
  Click("addButton");
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Validation"));
  EXPECT_EQ(desktop_.Calls()[0].text,
            QStringLiteral("Maximum number of configs already set. Unable to add new config"));
  EXPECT_EQ(desktop_.Calls()[1].title, QStringLiteral("Error"));
  EXPECT_EQ(desktop_.Calls()[1].text, QStringLiteral("Unable to add config (1). Please try again"));
  EXPECT_EQ(RowCount(), 1200);
}

}  // namespace
