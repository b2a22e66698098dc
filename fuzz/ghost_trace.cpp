// Ghost files: any bytes are read as a kept drive or refused with a reason; what is read
// writes out again as a file that reads back the same, and its poses are places.
#include <cmath>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "game/outcomes/GhostTrace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  auto trace = GhostTrace::decode(fuzzing::asText(data, size), &why);
  if (!trace) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  const std::string bytes = trace->encode();
  auto again = GhostTrace::decode(bytes, &why);
  if (!again || again->poses.size() != trace->poses.size() ||
      again->finishSeconds != trace->finishSeconds || again->levelDigest != trace->levelDigest ||
      again->mode != trace->mode || again->level != trace->level)
    __builtin_trap();
  for (float t : {-1.0f, 0.0f, trace->finishSeconds / 2, trace->finishSeconds, 1e9f}) {
    auto pose = trace->poseAt(t);
    if (!pose || !std::isfinite(pose->position.x) || !std::isfinite(pose->rotation.w))
      __builtin_trap();
  }
  return 0;
}
