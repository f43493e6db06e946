// The main window offscreen: its refresh of the list, the totals, the site figures and the
// storage chart at 1,200 and 12,000 configurations beside a bare QTreeWidget filled with the
// same cells, and one Add into a set grown to the most configurations Add allows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "bench/sample_set.h"
#include "calc/config_list.h"
#include "ui/desktop.h"
#include "ui/main_window.h"

namespace {

// Answers Yes, discards unsaved changes, opens the path it was given, and counts the messages it
// was asked to show.
class BenchDesktop final : public Desktop {
 public:
  QString openPath;
  int messages = 0;

  void Inform(QWidget*, const QString&, const QString&) override { ++messages; }
  void Warn(QWidget*, const QString&, const QString&) override { ++messages; }
  bool Ask(QWidget*, const QString&, const QString&, DefaultAnswer, const QString&) override {
    return true;
  }
  std::optional<QString> AskText(QWidget*, const QString&, const QString&,
                                 const QString&) override {
    return std::nullopt;
  }
  SaveChoice AskSaveChanges(QWidget*, const QString&, const QString&) override {
    return SaveChoice::Discard;
  }
  std::optional<QString> ChooseSavePath(QWidget*, const QString&, const QString&, const QString&,
                                        const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> ChooseOpenPath(QWidget*, const QString&, const QString&,
                                        const QString&) override {
    return openPath;
  }
  QStringList ChooseOpenPaths(QWidget*, const QString&, const QString&, const QString&) override {
    return {};
  }
  bool OpenDocument(const QString&) override { return true; }
};

ScratchFolder& Folder() {
  static ScratchFolder folder("ostrel_window_bench");
  return folder;
}

QString SampleFile(size_t count) {
  static std::map<size_t, QString> files;
  auto found = files.find(count);
  if (found == files.end()) {
    const auto path = Folder().File("sample_" + std::to_string(count) + ".xml");
    WriteSampleFile(path, count);
    found = files.emplace(count, QString::fromStdString(path.string())).first;
  }
  return found->second;
}

class Window {
 public:
  Window() : window_(desktop_) { window_.show(); }

  COstrelStorageSpaceCalculatorDlg& Get() { return window_; }
  int Messages() const { return desktop_.messages; }
  int Rows() const {
    return window_.findChild<QTreeView*>(QStringLiteral("configList"))->model()->rowCount();
  }
  void Click(const char* button) {
    window_.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    QApplication::processEvents();  // the repaint belongs to the refresh
  }
  bool Load(size_t count) {
    desktop_.openPath = SampleFile(count);
    Click("loadButton");
    return window_.Configs().UsedCount() == count && desktop_.messages == 0;
  }

 private:
  BenchDesktop desktop_;
  COstrelStorageSpaceCalculatorDlg window_;
};

// Load button: the file's Load path, then the refresh.
void BM_Window_Load(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  SampleFile(count);  // written before the clock starts
  Window window;
  for (auto _ : state) {
    if (!window.Load(count)) {
      state.SkipWithError("load failed");
      break;
    }
  }
  state.counters["configs"] = static_cast<double>(count);
}

// Delete of the selected first row: one refresh of the list, totals, site figures and chart,
// nothing else of size.
void BM_Window_Refresh(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  SampleFile(count);
  Window window;
  for (auto _ : state) {
    state.PauseTiming();
    const bool loaded = window.Load(count);
    state.ResumeTiming();
    window.Click("deleteButton");
    if (!loaded || window.Rows() != static_cast<int>(count) - 1 || window.Messages() != 0) {
      state.SkipWithError("delete failed");
      break;
    }
  }
  state.counters["configs"] = static_cast<double>(count);
}

// What Qt alone does for such a refresh: the same cells into a list of the same columns.
void BM_Window_Refresh_BareQTreeWidget(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<QStringList> rows;
  for (const ConfigData& config : SampleConfigs(count)) {
    QStringList cells;
    for (const std::string& cell : ConfigListRow(static_cast<uint32_t>(rows.size()), config)) {
      cells << QString::fromStdString(cell);
    }
    rows.push_back(cells);
  }
  QTreeWidget list;
  list.setUniformRowHeights(true);
  list.setRootIsDecorated(false);
  list.setColumnCount(static_cast<int>(kConfigListColumns.size()));
  list.resize(1000, 400);
  list.show();
  for (auto _ : state) {
    list.clear();
    QList<QTreeWidgetItem*> items;
    for (const QStringList& cells : rows) items.append(new QTreeWidgetItem(cells));
    list.addTopLevelItems(items);
    list.setCurrentItem(items.first());
    QApplication::processEvents();
  }
  state.counters["configs"] = static_cast<double>(count);
}

// Add into a loaded set of 991: the set grows to 999 slots and holds 992 configurations
// (growth to 1,000 slots is refused, so this is the largest set an Add can refresh).
void BM_Window_AddTo992(benchmark::State& state) {
  constexpr size_t kLoaded = 991;
  Window window;
  for (auto _ : state) {
    state.PauseTiming();
    const bool loaded = window.Load(kLoaded);
    state.ResumeTiming();
    QTimer::singleShot(0, [] {
      if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        editor->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
      }
    });
    window.Click("addButton");
    if (!loaded || window.Get().Configs().UsedCount() != kLoaded + 1 || window.Messages() != 0) {
      state.SkipWithError("add failed");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_Window_Load)->Arg(1200)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Refresh)->Arg(1200)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Refresh_BareQTreeWidget)->Arg(1200)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_AddTo992)->Unit(benchmark::kMillisecond);

// The offscreen platform's note on every dialog would bury the results.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (!message.contains(QStringLiteral("propagateSizeHints")))
    std::fprintf(stderr, "%d: %s\n", type, qPrintable(message));
}

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietOffscreenNotes);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
