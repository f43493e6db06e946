#pragma once
// The measurements of the media library, which the programs load on their first measurement
// (libavformat and libavcodec's chain of codec libraries would otherwise load at every start).
// One line per entry point: the table, the library's filling of it and the programs' calls
// through it are all made from this list.
#include <cstdint>
#include <span>
#include <string>

#include "media/measure_camera.h"
#include "media/measure_recording.h"

// X(result, name, parameters, arguments)
#define OSTREL_MEDIA_ENTRY_POINTS(X)                                                  \
  X(MeasureResult, MeasureFile, (const std::string& path, const MeasureOptions& options), \
    (path, options))                                                                  \
  X(MeasureResult, MeasureBytes,                                                      \
    (std::span<const uint8_t> bytes, const MeasureOptions& options), (bytes, options))  \
  X(CameraResult, MeasureCamera, (const CameraOptions& options), (options))

namespace media {

struct EntryPoints {
#define OSTREL_MEDIA_ENTRY_POINT_MEMBER(result, name, parameters, arguments) \
  result(*name) parameters;
  OSTREL_MEDIA_ENTRY_POINTS(OSTREL_MEDIA_ENTRY_POINT_MEMBER)
#undef OSTREL_MEDIA_ENTRY_POINT_MEMBER
};

// The media library's file in the private folder, and its table function.
inline constexpr const char* kMediaLibrary = "libostrel_media.so";
inline constexpr const char* kMediaEntryPointsSymbol = "ostrel_media_entry_points";

}  // namespace media
