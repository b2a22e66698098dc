// Picture bytes as a server or a packaged file delivers them, decoded within a small size
// bound: a picture either decodes to exactly width x height x 4 bytes or is refused.
#include "engine/image/Picture.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::prepare();
  engine::Picture picture;
  std::string why;
  if (engine::Picture::decode(fuzzing::asText(data, size), &picture, &why, 256)) {
    if (picture.width() <= 0 || picture.height() <= 0 || picture.width() > 256 ||
        picture.height() > 256)
      __builtin_trap();
    if (picture.rgba().size() != static_cast<std::size_t>(picture.width()) * picture.height() * 4)
      __builtin_trap();
  } else if (why.empty() || !picture.empty()) {
    __builtin_trap();
  }
  return 0;
}
