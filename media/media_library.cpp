// The programs' measurements: calls through the table of the media library, loaded on the
// first of them.
#include "loader/private_library.h"
#include "media/entry_points.h"

namespace media {
namespace {

std::variant<const EntryPoints*, std::string> Library() {
  static const loader::PrivateTable<EntryPoints> table(kMediaLibrary, kMediaEntryPointsSymbol);
  return table.Get();
}

MeasureError Unavailable(const std::string& reason) {
  return {MeasureFailure::Unavailable, "cannot measure: the media library " + reason};
}

}  // namespace

#define OSTREL_MEDIA_ENTRY_POINT_CALL(name, parameters, arguments)                      \
  MeasureResult name parameters {                                                       \
    auto library = Library();                                                           \
    if (auto* reason = std::get_if<std::string>(&library)) return Unavailable(*reason); \
    return std::get<const EntryPoints*>(library)->name arguments;                       \
  }
OSTREL_MEDIA_ENTRY_POINTS(OSTREL_MEDIA_ENTRY_POINT_CALL)
#undef OSTREL_MEDIA_ENTRY_POINT_CALL

}  // namespace media
