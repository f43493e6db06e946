// The media library's one exported symbol: the table of its measurements.
#include "media/entry_points.h"

#include "loader/private_library.h"

namespace media {
namespace {

constexpr EntryPoints kEntryPoints{
#define OSTREL_MEDIA_ENTRY_POINT_VALUE(result, name, parameters, arguments) \
  static_cast<result(*) parameters>(&name),
    OSTREL_MEDIA_ENTRY_POINTS(OSTREL_MEDIA_ENTRY_POINT_VALUE)
#undef OSTREL_MEDIA_ENTRY_POINT_VALUE
};

}  // namespace
}  // namespace media

OSTREL_PRIVATE_LIBRARY_TABLE(ostrel_media_entry_points, media::kEntryPoints)
