#pragma once
// Parts of the programs that need large libraries (FFmpeg's codec chain, fontconfig, FreeType,
// HarfBuzz) are private libraries of their own, loaded by the first call that needs them, so
// that starting a program costs none of them. Each gives one table of entry points.
//
// A private library is found only in the folder that this library was loaded from (the
// package's private folder, which the programs' RUNPATH names relative to themselves), never
// at a path from the user or the environment. Once loaded it stays loaded.
#include <string>
#include <string_view>
#include <variant>

#include "ostrel_version.h"

namespace loader {

// The folder this library was loaded from, absolute; empty when the loader cannot say.
std::string PrivateLibraryFolder();

// The table that the function `symbol` of the private library `fileName` gives when asked for
// this build's version, or a sentence saying why there is none (the library is missing, cannot
// be loaded, lacks the function or is of another build). Loaded once per file name; safe to
// call from several threads.
std::variant<const void*, std::string> PrivateLibraryTable(std::string_view fileName,
                                                           const char* symbol);

// The signature of the function a private library exports for PrivateLibraryTable.
using TableFunction = const void* (*)(const char* version);

// A typed table of one private library, loaded on the first call of Get.
template <class Table>
class PrivateTable {
 public:
  PrivateTable(const char* fileName, const char* symbol) : fileName_(fileName), symbol_(symbol) {}
  // The table, or why there is none.
  std::variant<const Table*, std::string> Get() const {
    auto found = PrivateLibraryTable(fileName_, symbol_);
    if (auto* reason = std::get_if<std::string>(&found)) return std::move(*reason);
    return static_cast<const Table*>(std::get<const void*>(found));
  }

 private:
  const char* fileName_;
  const char* symbol_;
};

}  // namespace loader

// What a private library defines for its table: the function PrivateLibraryTable calls, which
// gives the table only to a program of the same build (the table holds C++ types, whose layout
// only the same build shares).
#define OSTREL_PRIVATE_LIBRARY_TABLE(symbol, table)                                           \
  extern "C" __attribute__((visibility("default"))) const void* symbol(const char* version) { \
    return std::string_view(version) == kOstrelVersionText ? &(table) : nullptr;              \
  }
