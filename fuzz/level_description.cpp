// Level descriptions for the level tool: any text is either refused with a line for each
// fault or laid out into a track, checked and written as a level file, within bounded time
// and memory (every number of a description has a range).
#include "FuzzSupport.h"
#include "tools/levels/model/LevelChecks.h"
#include "tools/levels/model/LevelDocument.h"
#include "tools/levels/model/LevelSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<levels::LevelTarget> targets = [] {
    std::vector<levels::LevelTarget> t(2);
    t[0].name = "Ramps01";
    t[0].finish = {0, 2, 420};
    t[1].mode = 4;
    t[1].name = "Multi01";
    t[1].finish = {-300, 30, 900};
    t[1].finishYaw = 90;
    return t;
  }();
  const levels::LevelTarget& target = targets[size % targets.size()];
  levels::LoadedLevel level = levels::loadLevel(target, fuzzing::asText(data, size));
  if (!level.parseErrors.empty()) {
    for (const levels::ParseError& e : level.parseErrors)
      if (e.message.empty()) __builtin_trap();
    return 0;
  }
  levels::checkTrack(level.target, level.description, level.track);
  std::string text = levels::documentText(
      levels::levelDocument(level.target.mode, level.description, level.track));
  if (text.empty()) __builtin_trap();
  return 0;
}
