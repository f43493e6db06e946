// The planner's methods for JavaScript. Bytes cross as Uint8Array; everything else as JSON text.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "report/report_font_files.h"
#include "report/report_font_given.h"
#include "web/bindings/planner.h"

namespace {

using emscripten::val;

val Bytes(const std::string& bytes) {
  val array = val::global("Uint8Array").new_(bytes.size());
  // typed_memory_view is a window onto the module's own memory, not a copy. The Uint8Array belongs
  // to JavaScript, so set copies the bytes into it and the result stays valid after the string is
  // gone. Where char is signed the view's elements are too, and storing them wraps modulo 256: -30
  // arrives as 226.
  array.call<void>("set", val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
  return array;
}

// A JSON outcome with the bytes beside it under key.
val WithBytes(const std::string& outcome, const char* key, const std::string& bytes) {
  val result = val::global("JSON").call<val>("parse", outcome);
  // A refusal gets no key at all, so the caller has to test ok before it reaches for the bytes.
  if (result["ok"].as<bool>()) result.set(key, Bytes(bytes));
  return result;
}

val Save(const Planner& planner) {
  std::string outcome;
  const std::string bytes = planner.Save(&outcome);
  return WithBytes(outcome, "bytes", bytes);
}

val MakeReport(const Planner& planner) {
  std::string outcome;
  const std::string bytes = planner.Report(&outcome);
  return WithBytes(outcome, "pdf", bytes);
}

// Takes a JSON array of row numbers: "[0,2]" gives 0 and 2, in that order and with duplicates
// kept. Text that is not JSON makes JSON.parse throw, unlike ParsedObject, which turns it into an
// empty object.
std::vector<std::size_t> Rows(const std::string& rowsJson) {
  std::vector<std::size_t> rows;
  const val parsed = val::global("JSON").call<val>("parse", rowsJson);
  const unsigned length = parsed["length"].as<unsigned>();
  for (unsigned i = 0; i < length; ++i) rows.push_back(parsed[i].as<std::size_t>());
  return rows;
}

// No vector type is registered with embind here, so the rows come as JSON text. The JavaScript
// name is remove because embind gives every bound object a delete method of its own, which
// destroys it.
std::string Remove(Planner& planner, const std::string& rowsJson) {
  return planner.Delete(Rows(rowsJson));
}

std::string DeleteQuestion(const Planner& planner, const std::string& rowsJson) {
  return planner.DeleteQuestion(Rows(rowsJson));
}

std::string CopyRows(const Planner& planner, const std::string& rowsJson) {
  return planner.CopyRows(Rows(rowsJson));
}

// As bytes: a JavaScript string would lose the byte-order mark that starts the file.
val ExportCsv(const Planner& planner) {
  std::string outcome;
  const std::string bytes = planner.ExportCsv(&outcome);
  return WithBytes(outcome, "bytes", bytes);
}

val CopyBytes(const Planner& planner) { return Bytes(planner.CopyBytes()); }

// A Uint8Array (or what has its length and subarray: the worker's reader of a file) written to
// the module's file a piece at a time, the file sized first: the module never holds the whole
// of a large plan beside the file and the parse.
bool WriteTypedArray(const std::string& path, const val& bytes) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  const auto size = bytes["length"].as<std::size_t>();
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             &std::fclose);
  if (!file || ftruncate(fileno(file.get()), static_cast<off_t>(size)) != 0) return false;
  std::vector<unsigned char> piece;
  for (std::size_t at = 0; at < size; at += kPiece) {
    const std::size_t count = std::min(kPiece, size - at);
    piece.resize(count);
    val(emscripten::typed_memory_view(count, piece.data()))
        .call<void>("set", bytes.call<val>("subarray", at, at + count));
    if (std::fwrite(piece.data(), 1, count, file.get()) != count) return false;
  }
  return std::fflush(file.get()) == 0;
}

std::string OpenFile(Planner& planner, const val& bytes, const std::string& fileName) {
  return planner.OpenWith([&bytes](const std::string& path) { return WriteTypedArray(path, bytes); },
                          fileName, /*unsaved=*/false);
}

std::string RestoreFile(Planner& planner, const val& bytes, const std::string& fileName) {
  return planner.OpenWith([&bytes](const std::string& path) { return WriteTypedArray(path, bytes); },
                          fileName, /*unsaved=*/true);
}

// Fonts live in the module's own file system, where the report writer reads them. A file that
// the report could not draw with is not kept, so that the page does not call it taken.
bool TakeFont(const std::string& bytes) {
  static int fonts = 0;
  const std::string path = "/fonts-" + std::to_string(++fonts) + ".ttf";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::remove(path.c_str());
      return false;
    }
  }
  if (!IsReportFontFile(path)) {
    std::remove(path.c_str());
    return false;
  }
  GiveReportFontFile(path);
  return true;
}

// An Outcome: the file's name says which file the refusal is about.
std::string AddFont(const Planner& planner, const std::string& bytes, const std::string& fileName) {
  return planner.FontTaken(TakeFont(bytes), fileName);
}

}  // namespace

EMSCRIPTEN_BINDINGS(ostrel_planner) {
  emscripten::class_<Planner>("Planner")
      .constructor<>()
      .function("view", &Planner::View)
      .function("vocabularies", &Planner::Vocabularies)
      .function("newConfig", &Planner::NewConfig)
      .function("configAt", &Planner::ConfigAt)
      .function("editorState", &Planner::EditorState)
      .function("checkTyped", &Planner::CheckTyped)
      .function("add", &Planner::Add)
      .function("edit", &Planner::Edit)
      .function("copyProposal", &Planner::CopyProposal)
      .function("addCopy", &Planner::AddCopy)
      .function("copyRows", &CopyRows)
      .function("remove", &Remove)
      .function("deleteQuestion", &DeleteQuestion)
      .function("rename", &Planner::Rename)
      .function("newPlan", &Planner::NewPlan)
      .function("unsavedWorkQuestion", &Planner::UnsavedWorkQuestion)
      .function("texts", &Planner::Texts)
      .function("restoreOffer", &Planner::RestoreOffer)
      .function("progressText", &Planner::ProgressText)
      .function("setPlanning", &Planner::SetPlanning)
      .function("setDisks", &Planner::SetDisks)
      .function("setRecorders", &Planner::SetRecorders)
      .function("setProject", &Planner::SetProject)
      .function("setPaper", &Planner::SetPaper)
      .function("undo", &Planner::Undo)
      .function("redo", &Planner::Redo)
      .function("checkFileSize", &Planner::CheckFileSize)
      .function("open", &OpenFile)
      .function("restore", &RestoreFile)
      .function("save", &Save)
      .function("copyBytes", &CopyBytes)
      .function("markSaved", &Planner::MarkSaved)
      .function("proposedFileName", &Planner::ProposedFileName)
      .function("exportCsv", &ExportCsv)
      .function("addFont", &AddFont)
      .function("report", &MakeReport)
      .function("reportCharactersMissing", &Planner::ReportCharactersMissing)
      .function("measureOpen", &Planner::MeasureOpen)
      .function("measureAdd", &Planner::MeasureAdd)
      .function("measureRemove", &Planner::MeasureRemove)
      .function("measureTypeHours", &Planner::MeasureTypeHours)
      .function("measureStart", &Planner::MeasureStart)
      .function("measureMeasured", &Planner::MeasureMeasured)
      .function("measureChooseStream", &Planner::MeasureChooseStream)
      .function("measureSetRawFrameRate", &Planner::MeasureSetRawFrameRate)
      .function("measureIncludeAudio", &Planner::MeasureIncludeAudio)
      .function("measureApply", &Planner::MeasureApply)
      .function("measureClose", &Planner::MeasureClose);
}
