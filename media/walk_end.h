#pragma once
// How one of our own walks of a container (transport stream, FLV, program stream) ended.

namespace media {

enum class WalkEnd {
  Finished,
  GaveUp,   // something the walk does not follow exactly; the tally is to be thrown away
  Stopped,  // the watch said stop
};

}  // namespace media
