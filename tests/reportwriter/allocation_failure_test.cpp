// Memory exhaustion inside the library: the member reports -1 and no exception escapes.
// The global allocation functions of this test program also serve the library.
#include <cstdlib>
#include <new>
#include <string>

#include "tests/reportwriter/report_fixture.h"

namespace {
bool g_refuseAllocations = false;
}

void* operator new(std::size_t size) {
  if (g_refuseAllocations) {
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

// The blocks come from malloc in operator new above; GCC cannot see the pairing once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace report_writer_test {
namespace {

template <typename Call>
long WithoutMemory(Call call) {
  g_refuseAllocations = true;
  const long result = call();
  g_refuseAllocations = false;
  return result;
}

using AllocationFailure = ReportFixture;

TEST_F(AllocationFailure, MembersReportMinusOneAndTheDocumentStaysUsable) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {50, 50};
  EXPECT_EQ(WithoutMemory([&] { return writer.createTable(2, widths, false); }), -1);
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  const std::string text(100, 't');
  EXPECT_EQ(WithoutMemory([&] { return writer.addColumnText(text.c_str(), 0); }), -1);
  EXPECT_EQ(WithoutMemory([&] { return writer.addHeader(text.c_str(), false); }), -1);
  EXPECT_EQ(writer.addColumnText(text.c_str(), 0), 1);
  EXPECT_EQ(writer.moveToNextRow(), 1);
  EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
  const std::string path = PathText("b.pdf");
  EXPECT_EQ(WithoutMemory([&] { return writer.initPDFFile(path.c_str(), true); }), -1);
}

TEST_F(AllocationFailure, ObjectWithoutStateAnswersMinusOne) {
  g_refuseAllocations = true;
  zkPDFCreatorLibrary writer;
  g_refuseAllocations = false;
  zkPDFCreatorLibrary copy(writer);
  EXPECT_EQ(writer.initPDFFile(PathText("a.pdf").c_str(), true), -1);
  EXPECT_EQ(copy.saveAndClosePDFFile(), -1);
  char buffer[32];
  writer.getErrorDetails(-1, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Unknown Error");
}

}  // namespace
}  // namespace report_writer_test
