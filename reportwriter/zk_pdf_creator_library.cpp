/*
 * Forwards the exported class's calls to a ReportDocument held in a counted state that copies of
 * an object share. Members returning long go through Guarded, which turns a missing state or an
 * exception into a result code. The two error queries bypass it, since they return no result code
 * of their own. Argument checks and the order of calls are left to the document.
 */
#include "reportwriter/zk_pdf_creator_library.h"

#include <cstring>
#include <memory>
#include <new>

#include "reportwriter/report_document.h"
#include "reportwriter/result_code.h"

using report_writer::CellKind;
using report_writer::ReportDocument;

// Shared by an object and its copies; the last one to go releases it.
struct zkPDFCreatorLibrary::DocumentState {
  // Starts at 1 for the object that creates the state. The count is a plain int, not an atomic
  // one, so objects sharing a state must not be copied or destroyed on different threads at once.
  int shareCount = 1;
  ReportDocument document;
};

namespace {

// Runs one member; no exception may cross the library boundary.
template <typename State, typename Operation>
long Guarded(State* state, Operation operation) {
  // State is a template parameter because DocumentState is a private member type that a free
  // function cannot name; deduction lets it be used all the same. A null state means that
  // construction failed.
  if (state == nullptr) {
    return report_writer::kOutOfMemory;
  }
  try {
    return operation(state->document);
  } catch (...) {
    // Whatever is thrown ends up as -1, not only std::bad_alloc, so this code does not prove that
    // memory ran out.
    return report_writer::kOutOfMemory;
  }
}

}  // namespace

int nzkPDFCreatorLibrary = 0;

int fnzkPDFCreatorLibrary() { return 42; }

// The object must stay one pointer wide, so the state is held by a plain pointer whose
// ownership is counted inside the state. A state that cannot be allocated is left null and
// every member then reports -1.
zkPDFCreatorLibrary::zkPDFCreatorLibrary() : m_state(nullptr) {
  try {
    // If the document's constructor throws, make_unique frees the memory and m_state stays null;
    // release hands ownership to the count only once the state is complete.
    m_state = std::make_unique<DocumentState>().release();
  } catch (...) {
    m_state = nullptr;
  }
}

zkPDFCreatorLibrary::zkPDFCreatorLibrary(const zkPDFCreatorLibrary& other)
    : m_state(other.m_state) {
  // A copy of an object without a state has none either, and reports -1 in the same way.
  if (m_state != nullptr) {
    ++m_state->shareCount;
  }
}

zkPDFCreatorLibrary& zkPDFCreatorLibrary::operator=(const zkPDFCreatorLibrary& other) {
  // The new state is counted before the old one is given up. On self-assignment with a single
  // owner the count goes 1, 2, 1; in the opposite order it would reach 0 and delete the state
  // still in use.
  if (other.m_state != nullptr) {
    ++other.m_state->shareCount;
  }
  DocumentState* previous = m_state;
  m_state = other.m_state;
  if (previous != nullptr && --previous->shareCount == 0) {
    // The unique_ptr takes the pointer back only to delete it at the end of this block, when no
    // object refers to it any more.
    std::unique_ptr<DocumentState> release(previous);
  }
  return *this;
}

zkPDFCreatorLibrary::~zkPDFCreatorLibrary() {
  // With two objects sharing a state, the first destructor lowers the count from 2 to 1 and leaves
  // the document alone; the second reaches 0 and deletes it.
  if (m_state != nullptr && --m_state->shareCount == 0) {
    std::unique_ptr<DocumentState> release(m_state);
  }
}

long zkPDFCreatorLibrary::initPDFFile(const char* path, bool bOverWriteOld) {
  // Capturing by reference is enough here and in the members below, because Guarded runs the
  // operation before it returns.
  return Guarded(m_state, [&](ReportDocument& d) { return d.Init(path, bOverWriteOld); });
}

long zkPDFCreatorLibrary::addReportTitle(const char* title) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.AddTitle(title); });
}

long zkPDFCreatorLibrary::startReportDescriptionTable() {
  return Guarded(m_state, [](ReportDocument& d) { return d.StartDescriptionTable(); });
}

long zkPDFCreatorLibrary::addReportDescription(const char* text) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.AddDescription(text); });
}

long zkPDFCreatorLibrary::endReportDescriptionTable() {
  return Guarded(m_state, [](ReportDocument& d) { return d.EndDescriptionTable(); });
}

long zkPDFCreatorLibrary::createTable(int columnCount, int* columnWidths, bool /*flag*/) {
  return Guarded(m_state,
                 [&](ReportDocument& d) { return d.CreateTable(columnCount, columnWidths); });
}

// This setter and the next two differ only in the CellKind they pass; SetCell handles all three,
// so a change there affects headers, plain texts and links alike.
long zkPDFCreatorLibrary::addTableHeader(const char* text, int column) {
  return Guarded(m_state,
                 [&](ReportDocument& d) { return d.SetCell(text, column, CellKind::Header); });
}

long zkPDFCreatorLibrary::addColumnText(const char* text, int column) {
  return Guarded(m_state,
                 [&](ReportDocument& d) { return d.SetCell(text, column, CellKind::Text); });
}

long zkPDFCreatorLibrary::addColumnHyperlink(const char* text, int column) {
  return Guarded(m_state,
                 [&](ReportDocument& d) { return d.SetCell(text, column, CellKind::Link); });
}

long zkPDFCreatorLibrary::addColumnJPEGImage(const char* path, int column) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SetImageCell(path, column); });
}

long zkPDFCreatorLibrary::moveToNextRow() {
  return Guarded(m_state, [](ReportDocument& d) { return d.MoveToNextRow(); });
}

long zkPDFCreatorLibrary::endTable() {
  return Guarded(m_state, [](ReportDocument& d) { return d.EndTable(); });
}

long zkPDFCreatorLibrary::addHeader(const char* text, bool asLink) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SetHeader(text, asLink); });
}

long zkPDFCreatorLibrary::addFooter(const char* text, bool asLink) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SetFooter(text, asLink); });
}

long zkPDFCreatorLibrary::setPageSize(zkPageSize pageSize) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SetPageSize(pageSize); });
}

long zkPDFCreatorLibrary::setUnicodeFont(const char* fontFile, int faceIndex) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SetUnicodeFont(fontFile, faceIndex); });
}

long zkPDFCreatorLibrary::setUnicodeFonts(int fontCount, const char* const* fontFiles,
                                          const int* faceIndexes) {
  // The count and both arrays are passed on without being read here, so a null array is for the
  // document to refuse.
  return Guarded(m_state, [&](ReportDocument& d) {
    return d.SetUnicodeFonts(fontCount, fontFiles, faceIndexes);
  });
}

long zkPDFCreatorLibrary::setUnicodeFontCharacters(const char* characters) {
  return Guarded(m_state,
                 [&](ReportDocument& d) { return d.SetUnicodeFontCharacters(characters); });
}

long zkPDFCreatorLibrary::setUnicodeFontRuns(bool on) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SetUnicodeFontRuns(on); });
}

long zkPDFCreatorLibrary::setKeepHeadingsWithNext(bool on) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SetKeepHeadingsWithNext(on); });
}

long zkPDFCreatorLibrary::markTableHeadingRow() {
  return Guarded(m_state, [](ReportDocument& d) { return d.MarkTableHeadingRow(); });
}

long zkPDFCreatorLibrary::addHorizontalBarChart(const char* scaleCaption, int barCount,
                                                const char* const* labels, const double* values,
                                                const char* const* valueTexts) {
  // labels, values and valueTexts are parallel arrays: entry i of each belongs to bar i.
  return Guarded(m_state, [&](ReportDocument& d) {
    return d.AddBarChart(scaleCaption, barCount, labels, values, valueTexts);
  });
}

long zkPDFCreatorLibrary::saveAndClosePDFFile() {
  return Guarded(m_state, [](ReportDocument& d) { return d.SaveAndClose(); });
}

long zkPDFCreatorLibrary::saveAndClosePDFThrough(bool (*write)(const char* bytes,
                                                               unsigned long size, void* context),
                                                 void* context) {
  return Guarded(m_state, [&](ReportDocument& d) { return d.SaveAndCloseThrough(write, context); });
}

// Uses no state, so it can still explain a -1 from an object whose construction failed.
void zkPDFCreatorLibrary::getErrorDetails(int code, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) {
    return;
  }
  const char* text = report_writer::ResultText(code);
  // The check above ensures bufferSize is at least 1, so the subtraction cannot wrap around. With
  // "Unknown Error" and a bufferSize of 8, seven bytes are copied and the NUL goes to buffer[7]; a
  // bufferSize of 1 gives an empty string.
  const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(bufferSize) - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// Does not use Guarded, whose -1 would look like a system error number; an object without a state
// answers 0, the same as when no write failed.
int zkPDFCreatorLibrary::getLastSystemError() {
  return m_state != nullptr ? m_state->document.LastSystemError() : 0;
}
