#include <CLI/CLI.hpp>
#include <optional>

#include "ostrel_version.h"
#include "ui/application.h"

namespace {

// --help and --version are answered before Qt starts, so they work without a display. Every
// argument, these two aside, goes on to the application unchanged.
std::optional<int> AnswerWithoutDisplay(int argc, char** argv) {
  CLI::App app(
      "Ostrel Storage Space Calculator: plans the storage of video-surveillance "
      "recordings.",
      "OstrelStorageSpaceCalculator");
  app.set_version_flag("--version",
                       std::string("OstrelStorageSpaceCalculator ") + kOstrelVersionText);
  app.add_option("PLAN", "A configuration file to open at start");
  app.footer(
      "Qt's own options, such as -platform, are passed on to Qt.\n"
      "ostrel-storage gives the same figures, reports and checks without a window.\n");
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError&) {
    // Not ours to judge: the application sees the arguments as they are.
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = AnswerWithoutDisplay(argc, argv)) return *status;
  COstrelStorageSpaceCalculatorApp application(argc, argv);
  return application.Run();
}
