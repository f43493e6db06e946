// The project details dialog, its place in the main window, and the paper of the report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "tests/reportwriter/pdf_inspector.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/modal_dialog.h"
#include "ui/main_window.h"
#include "ui/project_details_dlg.h"

namespace {

// Checks the project details in the dialog alone, in the main window that opens it and in the
// printed PDF. The dialog tests fill the input widgets and compare what Details() makes of them
// after trimming and cutting. The window tests click the real buttons through a fixture; WithModal
// works on the dialog from inside its event loop, since the click that opens it returns only after
// it closes. FakeDesktop supplies file paths and answers, which have to be queued before the click
// that needs them.
const ProjectDetails kHarbour{"Harbour Gate 4", "Northwind Freight", "J. Lindqvist",
                              "First line\nSecond line"};

template <typename Widget>
Widget* Child(const QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
  // The missing widget is reported by name here; the caller still gets null.
  if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
  return widget;
}

TEST(ProjectDetailsDialog, ShowsTheDetailsAndGivesBackWhatWasTyped) {
  CProjectDetailsDlg dialog(kHarbour);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Project Details"));
  EXPECT_EQ(dialog.Details(), kHarbour);
  auto* name = Child<QLineEdit>(dialog, "projectNameEdit");
  name->clear();
  QTest::keyClicks(name, QStringLiteral("  Depot West  "));
  Child<QLineEdit>(dialog, "projectCustomerEdit")->clear();
  auto* notes = Child<QPlainTextEdit>(dialog, "projectNotesEdit");
  notes->setPlainText(QStringLiteral("Caf\u00e9 line\nsecond\n\n"));
  // The blanks around the name and the two line feeds that end the notes are dropped, the one
  // between the lines stays. The accented letter is one character in Qt and two bytes, C3 A9, in
  // the UTF-8 result.
  const ProjectDetails typed = dialog.Details();
  EXPECT_EQ(typed.Name, "Depot West");
  EXPECT_EQ(typed.Customer, "");
  // An input that nobody touched gives back the text the dialog was built with.
  EXPECT_EQ(typed.PreparedBy, "J. Lindqvist");
  EXPECT_EQ(typed.Notes, "Caf\xC3\xA9 line\nsecond");

  // The line input itself stops at its limit. QPlainTextEdit has no such limit, so for the notes
  // the cut is checked in what Details() returns.
  QTest::keyClicks(name, QString(300, QLatin1Char('x')));
  EXPECT_EQ(name->text().size(), CProjectDetailsDlg::kMaxLineLength);
  notes->setPlainText(QString(5000, QLatin1Char('n')));
  EXPECT_EQ(dialog.Details().Notes.size(), size_t{CProjectDetailsDlg::kMaxNotesLength});
}

// The rule the dialog shares with the page reads white space and lengths as Qt's own texts do.
TEST(ProjectDetailsDialog, KeepsWhatQtsTrimmingAndCuttingKeep) {
  // This character takes two UTF-16 units in a QString. Set after one unit less than the limit, it
  // has the limit fall between its two halves, where counting bytes or whole characters would give
  // another result than Qt's.
  const QString clef = QString::fromUcs4(U"\U0001D11E");
  // Unicode counts U+00A0 and U+3000 as white space but not U+200B. The second line therefore
  // keeps its start, with the blank after U+200B, while the third is white space throughout and
  // ends up empty.
  const QString lines[] = {
      QStringLiteral("\u00a0\u3000Caf\u00e9\u2028\u0085"),
      QStringLiteral("\u200b zero width\u202f\u205f\u1680\u180e"),
      QStringLiteral("\t\v\f\u2000 \u200a"),
      QString(CProjectDetailsDlg::kMaxLineLength - 1, QLatin1Char('n')) + clef,
  };
  const QString notes[] = {
      QString(CProjectDetailsDlg::kMaxNotesLength - 1, QLatin1Char('x')) + clef,
      QStringLiteral(" a\n\u00a0\n\n"),
  };
  for (const QString& line : lines) {
    for (const QString& note : notes) {
      // A new dialog for each pair of line and note, so that no text carries over.
      CProjectDetailsDlg dialog(ProjectDetails{});
      Child<QLineEdit>(dialog, "projectNameEdit")->setText(line);
      Child<QPlainTextEdit>(dialog, "projectNotesEdit")->setPlainText(note);
      // The expected notes start from the text read back, not from note, because toPlainText()
      // turns a no-break space into a plain blank. The cut comes before the line feeds are
      // dropped, since cutting can bring a line feed to the end.
      QString cut = Child<QPlainTextEdit>(dialog, "projectNotesEdit")
                        ->toPlainText()
                        .left(CProjectDetailsDlg::kMaxNotesLength);
      while (cut.endsWith(QLatin1Char('\n'))) cut.chop(1);
      const ProjectDetails kept = dialog.Details();
      EXPECT_EQ(kept.Name,
                Child<QLineEdit>(dialog, "projectNameEdit")->text().trimmed().toUtf8().toStdString())
          << line.toStdString();
      EXPECT_EQ(kept.Notes, cut.toUtf8().toStdString()) << note.size();
    }
  }
}

class ProjectWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the suite at the same time apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("project_window_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
    // A process id can come round again, so a folder left by an earlier run is removed first.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    window_ = std::make_unique<COstrelStorageSpaceCalculatorDlg>(desktop_);
    window_->show();
  }
  void TearDown() override {
    // An answer left in the queue means that a dialog the test counted on did not open.
    EXPECT_TRUE(desktop_.AllAnswersUsed());
    window_.reset();
    std::filesystem::remove_all(folder_);
  }
  void Click(const char* button) const {
    QTest::mouseClick(Child<QPushButton>(*window_, button), Qt::LeftButton);
  }
  // Accepts the editor as it opens, with its default values. The OK click is needed for the click
  // on addButton to return at all.
  void AddConfig() {
    WithModal([&] { Click("addButton"); },
              [](QDialog* editor) {
                QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("okButton")),
                                  Qt::LeftButton);
              });
  }
  // Opens the details dialog, lets edit change it, then presses button.
  void EditDetails(const std::function<void(QDialog*)>& edit, const char* button) {
    WithModal([&] { Click("projectButton"); },
              [&](QDialog* dialog) {
                edit(dialog);
                QTest::mouseClick(Child<QPushButton>(*dialog, button), Qt::LeftButton);
              });
  }
  // Gives back the path of the report, not its text; the caller reads the PDF.
  std::string Print(const char* name) {
    const QString path = QString::fromStdString((folder_ / name).string());
    desktop_.QueueSavePath(path);
    Click("printButton");
    return path.toStdString();
  }

  // Declared before the window that is built on it, so it is destroyed after the window.
  FakeDesktop desktop_;
  std::unique_ptr<COstrelStorageSpaceCalculatorDlg> window_;
  std::filesystem::path folder_;
};

TEST_F(ProjectWindowTest, DetailsAreEditedSavedLoadedAndPrinted) {
  AddConfig();
  EditDetails(
      [](QDialog* dialog) { Child<QLineEdit>(*dialog, "projectNameEdit")->setText("Depot"); },
      "projectCancelButton");
  // What was typed before Cancel must not reach the plan.
  EXPECT_EQ(window_->Project(), ProjectDetails{});
  EditDetails(
      [](QDialog* dialog) {
        Child<QLineEdit>(*dialog, "projectNameEdit")->setText(QStringLiteral("Harbour Gate 4"));
        Child<QLineEdit>(*dialog, "projectPreparedByEdit")->setText(QStringLiteral("J. L."));
      },
      "projectOkButton");
  // The parentheses keep the commas between the braces from splitting the macro's arguments.
  EXPECT_EQ(window_->Project(), (ProjectDetails{"Harbour Gate 4", "", "J. L.", ""}));

  const std::string report = Print("details.pdf");
  const std::string text = report_writer_test::ExtractText(report);
  EXPECT_NE(text.find("Project: Harbour Gate 4"), std::string::npos);
  EXPECT_NE(text.find("Prepared By: J. L."), std::string::npos);
  EXPECT_NE(text.find("Report Date: "), std::string::npos);

  const QString plan = QString::fromStdString((folder_ / "plan.xml").string());
  desktop_.QueueSavePath(plan);
  Click("saveButton");
  EXPECT_FALSE(window_->isWindowModified());
  // With the name cleared after the save, the load below can bring it back only from the file.
  EditDetails([](QDialog* dialog) { Child<QLineEdit>(*dialog, "projectNameEdit")->clear(); },
              "projectOkButton");
  EXPECT_EQ(window_->Project().Name, "");
  EXPECT_TRUE(window_->isWindowModified());  // the details are part of the plan
  // The window is modified, so Load asks about the changes before it asks for the file; both
  // answers are needed.
  desktop_.QueueSaveChoice(Desktop::SaveChoice::Discard);
  desktop_.QueueOpenPath(plan);
  Click("loadButton");
  EXPECT_EQ(window_->Project(), (ProjectDetails{"Harbour Gate 4", "", "J. L.", ""}));
}

TEST_F(ProjectWindowTest, PaperChoiceIsUsedAndRememberedForTheNextRun) {
  AddConfig();
  auto* paper = Child<QComboBox>(*window_, "paperSizeList");
  ASSERT_EQ(paper->count(), 2);
  paper->setCurrentIndex(paper->findText(QStringLiteral("US Letter")));
  // Heights are in points, 72 to the inch: US Letter is 11 inches, 11 x 72 = 792. A4 is 297 mm,
  // about 841.9 points, which reads as 841 below.
  EXPECT_EQ(report_writer_test::ReadPdf(Print("letter.pdf")).pages.at(0).height, 792);

  // The first window is still open, so the choice has to be stored by now and not only when a
  // window closes.
  COstrelStorageSpaceCalculatorDlg next(desktop_);
  EXPECT_EQ(Child<QComboBox>(next, "paperSizeList")->currentText(), QStringLiteral("US Letter"));
  paper->setCurrentIndex(paper->findText(QStringLiteral("A4")));
  EXPECT_EQ(report_writer_test::ReadPdf(Print("a4.pdf")).pages.at(0).height, 841);
  COstrelStorageSpaceCalculatorDlg third(desktop_);
  EXPECT_EQ(Child<QComboBox>(third, "paperSizeList")->currentText(), QStringLiteral("A4"));
}

}  // namespace
