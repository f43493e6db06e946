// A private library's table, as every private library gives it; built once for this build and
// once as if for another.
#include "loader/private_library.h"

namespace {
constexpr int kTable = 26;
}

#ifdef OSTREL_TEST_ANOTHER_BUILD
namespace another_build {
constexpr std::string_view kOstrelVersionText = "0.0.0-another";
OSTREL_PRIVATE_LIBRARY_TABLE(ostrel_loader_test_table, kTable)
}  // namespace another_build
#else
OSTREL_PRIVATE_LIBRARY_TABLE(ostrel_loader_test_table, kTable)
#endif
