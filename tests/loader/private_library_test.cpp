// The loader of private libraries: a library of this build gives its table; one of another
// build, or any library where the loader cannot say its own folder absolutely, gives none.
#include "loader/private_library.h"

#include <gtest/gtest.h>

#include "tests/cli/program_run.h"

namespace {

constexpr const char* kSymbol = "ostrel_loader_test_table";

TEST(PrivateLibrary, OnlyALibraryOfThisBuildGivesItsTable) {
  const auto mine = loader::PrivateLibraryTable("libostrel_loader_test_this.so", kSymbol);
  ASSERT_TRUE(std::holds_alternative<const void*>(mine));
  EXPECT_EQ(*static_cast<const int*>(std::get<const void*>(mine)), 26);

  const auto other = loader::PrivateLibraryTable("libostrel_loader_test_another.so", kSymbol);
  const auto* reason = std::get_if<std::string>(&other);
  ASSERT_NE(reason, nullptr);
  EXPECT_EQ(*reason, loader::PrivateLibraryFolder() +
                         "/libostrel_loader_test_another.so is not of this build (version " +
                         kOstrelVersionText + ")");
}

// Found through a relative path (here LD_LIBRARY_PATH, as a relative run path would), the
// loader cannot say where it is, and loads nothing: what lies at that path depends on where
// the program was started.
TEST(PrivateLibrary, ALoaderFoundThroughARelativePathLoadsNothing) {
  ProgramRun run{OSTREL_FOLDER_PROBE, {}, {{"LD_LIBRARY_PATH", OSTREL_PRIVATE_LIBDIR}}, {}, {}};
  run.workingDirectory = OSTREL_BUILD_ROOT;
  const ProgramResult relative = RunProgram(run);
  EXPECT_EQ(relative.status, 1);
  EXPECT_EQ(relative.out,
            "folder=\nreason=the folder of the program's private libraries is unknown\n");

  run.environment["LD_LIBRARY_PATH"] = std::string(OSTREL_BUILD_ROOT) + "/" + OSTREL_PRIVATE_LIBDIR;
  const ProgramResult absolute = RunProgram(run);
  EXPECT_EQ(absolute.status, 0) << absolute.out;
}

}  // namespace
