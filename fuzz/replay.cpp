// Replay files: any bytes either read as a replay or are refused with a reason; what reads
// writes back to a file that reads as the same drive, bit for bit.
#include "game/replay/Replay.h"

#include <bit>
#include <cstring>

#include "FuzzSupport.h"

namespace {

bool sameInputs(const replay::Replay& a, const replay::Replay& b) {
  if (a.inputs.size() != b.inputs.size()) return false;
  // Compared as bits: a NaN read from the file must come back as the same NaN.
  return a.inputs.empty() ||
         std::memcmp(a.inputs.data(), b.inputs.data(), a.inputs.size() * sizeof a.inputs[0]) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::prepare();
  replay::Replay first;
  std::string why;
  if (!replay::decode(fuzzing::asText(data, size), first, &why)) {
    if (why.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  replay::Replay again;
  if (!replay::decode(replay::encode(first), again, &why)) __builtin_trap();
  if (again.mode != first.mode || again.level != first.level || again.digest != first.digest ||
      again.model != first.model || again.seed != first.seed || again.version != first.version ||
      again.autopilot != first.autopilot || again.selectFrame != first.selectFrame ||
      again.selectStep != first.selectStep || again.ending != first.ending ||
      again.endStep != first.endStep || again.place != first.place ||
      std::bit_cast<std::uint64_t>(again.seconds) != std::bit_cast<std::uint64_t>(first.seconds) ||
      again.checks != first.checks || again.frames.size() != first.frames.size() ||
      !sameInputs(again, first))
    __builtin_trap();
  return 0;
}
