/*
 * Builds a fresh window for a test and takes it down again, with lookups and input helpers in
 * between. SetUp empties the recent files before it constructs the window, then makes the folder;
 * TearDown checks the script and cleans up. The helpers find widgets by object name and act
 * through simulated clicks, text changes and events. Editors are handled through WithModal, which
 * takes one callable that opens the dialog and one that receives it.
 */
#pragma once
// The main window under test: shown offscreen on a scripted desktop, with a scratch folder,
// and the helpers that drive it.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include <filesystem>
#include <functional>
#include <memory>

#include "tests/ui/fake_desktop.h"
#include "tests/ui/modal_dialog.h"
#include "ui/main_window.h"
#include "ui/recent_files.h"

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Entries left by an earlier test must go before the window is built, so that it starts with
    // an empty list.
    for (const QString& file : RecentFiles().Files()) RecentFiles().Remove(file);
    window_ = std::make_unique<COstrelStorageSpaceCalculatorDlg>(desktop_);
    window_->show();
    // The process id keeps two runs of the suite at the same time apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("main_window_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
    // Files left under the same name would leak into this test. For OpeningState in process 4711
    // the folder is main_window_OpeningState_4711.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // An answer still queued here means that a question the test expected was never asked.
    EXPECT_TRUE(desktop_.AllAnswersUsed());
    window_.reset();
    std::filesystem::remove_all(folder_);
  }

  // A name without a match records a failure and gives null. The helpers below use the result at
  // once, so their names must match objects in the window.
  template <typename Widget>
  Widget* Find(const char* name) const {
    auto* widget = window_->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
    return widget;
  }
  QTreeView* List() const { return Find<QTreeView>("configList"); }
  int RowCount() const { return List()->model()->rowCount(); }
  QModelIndex Cell(int row, int column = 0) const { return List()->model()->index(row, column); }
  void SelectRow(int row) const { List()->setCurrentIndex(Cell(row)); }
  QLineEdit* Available() const { return Find<QLineEdit>("availableStorageEdit"); }
  QLineEdit* Duration() const { return Find<QLineEdit>("durationEdit"); }
  QComboBox* Unit() const { return Find<QComboBox>("unitList"); }
  QString Label(const char* name) const { return Find<QLabel>(name)->text(); }
  QString PerDay() const { return Label("totalStoragePerDayLabel"); }
  QString MaxDuration() const { return Label("maxRecordingDurationLabel"); }
  QString Required() const { return Label("storageRequiredLabel"); }
  void Click(const char* button) const {
    QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
  }

  // An empty name keeps the one the editor already shows.
  static void ConfirmEditor(QDialog* editor, const QString& name = {}) {
    if (!name.isEmpty()) {
      auto* nameEdit = editor->findChild<QLineEdit*>(QStringLiteral("configNameEdit"));
      nameEdit->setText(name);  // QTest types ASCII only
    }
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  }
  void AddConfig(const QString& name = {}) {
    WithModal([&] { Click("addButton"); }, [&](QDialog* editor) { ConfirmEditor(editor, name); });
  }
  // Relies on WithModal running the second callable before it returns, since that is what fills
  // the result.
  QString EditorNameOnEdit(const std::function<void()>& trigger) {
    QString shown;
    WithModal(trigger, [&](QDialog* editor) {
      shown = editor->findChild<QLineEdit*>(QStringLiteral("configNameEdit"))->text();
      QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("okButton")),
                        Qt::LeftButton);
    });
    return shown;
  }
  QStringList Row(int row) const {
    QStringList cells;
    for (int c = 0; c < List()->model()->columnCount(); ++c)
      cells << Cell(row, c).data().toString();
    return cells;
  }
  // Sends the event straight to the widget, so its handler runs whether or not it holds the real
  // focus.
  static void LeaveFocus(QWidget* widget) {
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &focusOut);
  }
  // Gives -1 when no row is selected.
  int SelectedRow() const {
    const auto selected = List()->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
  }

  // Declared before window_, so it is destroyed after the window that was built with it.
  FakeDesktop desktop_;
  std::unique_ptr<COstrelStorageSpaceCalculatorDlg> window_;
  std::filesystem::path folder_;
};
