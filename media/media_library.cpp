// The programs' measurements: calls through the table of the media library, loaded on the
// first of them.
#include <type_traits>

#include "loader/private_library.h"
#include "media/entry_points.h"

namespace media {
namespace {

std::variant<const EntryPoints*, std::string> Library() {
  static const loader::PrivateTable<EntryPoints> table(kMediaLibrary, kMediaEntryPointsSymbol);
  return table.Get();
}

// The entry point's result for a library that cannot be loaded.
template <typename Result>
Result Unavailable(const std::string& reason) {
  MeasureError error{MeasureFailure::Unavailable, "cannot measure: the media library " + reason};
  if constexpr (std::is_same_v<Result, CameraResult>) {
    CameraResult camera;
    camera.result = std::move(error);
    return camera;
  } else {
    return error;
  }
}

}  // namespace

#define OSTREL_MEDIA_ENTRY_POINT_CALL(result, name, parameters, arguments) \
  result name parameters {                                                  \
    auto library = Library();                                               \
    if (auto* reason = std::get_if<std::string>(&library))                  \
      return Unavailable<result>(*reason);                                  \
    return std::get<const EntryPoints*>(library)->name arguments;           \
  }
OSTREL_MEDIA_ENTRY_POINTS(OSTREL_MEDIA_ENTRY_POINT_CALL)
#undef OSTREL_MEDIA_ENTRY_POINT_CALL

}  // namespace media
