// `build` and `check`: the level files from their descriptions, and the track checks.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "tools/levels/LevelTool.h"
#include "tools/levels/model/LevelChecks.h"
#include "tools/levels/model/LevelDocument.h"
#include "tools/levels/model/LevelSet.h"
#include "tools/levels/model/RoadMeasures.h"

namespace levels {

namespace {

constexpr const char* kBuildUsage =
    "usage: skyway-levels build [--check] [--out DIR] [--root DIR] [LEVEL...]\n"
    "  writes assets/levels/NAME.json from assets/levels/src/NAME.lvl\n"
    "  --check    write nothing; exit 1 naming each missing or stale file\n"
    "  --out DIR  write DIR/levels/ instead of the source tree's assets/levels/\n";

/// Prints a level's description faults; true when there were any.
bool reportUnreadable(const LoadedLevel& l) {
  if (!l.readable) {
    std::printf("%s: cannot read %s: %s\n", l.target.name.c_str(), l.source.string().c_str(),
                l.unreadableWhy.c_str());
    return true;
  }
  for (const ParseError& e : l.parseErrors)
    std::printf("%s:%d: %s\n", l.source.string().c_str(), e.line, e.message.c_str());
  return !l.parseErrors.empty();
}

/// What a description line holds, for the messages: "gap", "flag on curve"...
std::string pieceAt(const LevelDescription& d, int line) {
  for (const PieceSpec& p : d.pieces) {
    if (p.line == line) return p.kind;
    for (const Placement& at : p.placements)
      if (at.line == line) return at.what + " on " + p.kind;
  }
  return "";
}

/// Prints a laid-out level's check problems, with the plain-road limits when asked; how
/// many there were.
int reportProblems(const LoadedLevel& l, bool plainRoad = false) {
  int count = 0;
  std::vector<Problem> problems = checkTrack(l.target, l.description, l.track);
  if (plainRoad)
    for (Problem& p : checkPlainRoad(l.description, l.track)) problems.push_back(std::move(p));
  for (const Problem& p : problems) {
    if (p.line > 0)
      std::printf("%s:%d: %s (%s): %s\n", l.source.string().c_str(), p.line, l.target.name.c_str(),
                  pieceAt(l.description, p.line).c_str(), p.message.c_str());
    else
      std::printf("%s: %s\n", l.target.name.c_str(), p.message.c_str());
    ++count;
  }
  return count;
}

// ok tells only whether the file could be opened; a missing file gives false and an empty text.
std::string readAll(const std::filesystem::path& path, bool* ok) {
  std::ifstream in(path);
  *ok = static_cast<bool>(in);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes --root out of args and then refuses whatever still starts with "--", so a command must
// take its own flags before calling this. What is left goes to loadLevels as the choice of levels.
// On failure the message is already printed and the caller only has to return its status.
bool load(Args& args, LevelSet& set) {
  std::string root = takeOption(args, "root", defaultRoot());
  for (const std::string& a : args) {
    if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "skyway-levels: unknown option '%s'\n", a.c_str());
      return false;
    }
  }
  std::string why;
  if (!loadLevels(root, args, set, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return false;
  }
  return true;
}

}  // namespace

int runBuild(Args args) {
  if (takeFlag(args, "help")) {
    std::fputs(kBuildUsage, stdout);
    return 0;
  }
  bool check = takeFlag(args, "check");
  std::string out = takeOption(args, "out", "");
  LevelSet set;
  if (!load(args, set)) return 2;
  const std::filesystem::path folder =
      out.empty() ? levelFileFolder(set.root) : std::filesystem::path(out) / "levels";
  if (!check) std::filesystem::create_directories(folder);
  int faults = 0, written = 0, stale = 0;
  // A level with a description but no table row (or the other way round) would never play.
  for (const std::string& p : checkLists(set.scene)) {
    std::printf("%s\n", p.c_str());
    ++faults;
  }
  for (const LoadedLevel& l : set.levels) {
    if (reportUnreadable(l)) {
      ++faults;
      continue;
    }
    // A level file the check (and so the game) would refuse is never written.
    if (int problems = reportProblems(l)) {
      std::printf("%s: not written (%d problems)\n", l.target.name.c_str(), problems);
      ++faults;
      continue;
    }
    std::string text = documentText(levelDocument(l.target.mode, l.description, l.track));
    std::filesystem::path file = folder / (l.target.name + ".json");
    bool exists = false;
    std::string old = readAll(file, &exists);
    if (exists && old == text) continue;
    if (check) {
      std::printf("%s: %s is stale (run skyway-levels build)\n", l.target.name.c_str(),
                  file.string().c_str());
      ++stale;
      continue;
    }
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      std::printf("%s: cannot write %s\n", l.target.name.c_str(), file.string().c_str());
      ++faults;
      continue;
    }
    ++written;
  }
  if (!check)
    std::printf("%d level files written, %zu up to date\n", written,
                set.levels.size() - static_cast<std::size_t>(written + faults));
  return faults || stale ? 1 : 0;
}

int runCheck(Args args) {
  // Plain road makes a level dull, not broken: `build` still writes such a level.
  bool plainRoad = takeFlag(args, "plain-road") || kPlainRoadRuleOn;
  LevelSet set;
  if (!load(args, set)) return 2;
  int count = 0;
  for (const std::string& p : checkLists(set.scene)) {
    std::printf("%s\n", p.c_str());
    ++count;
  }
  for (const LoadedLevel& l : set.levels) {
    if (reportUnreadable(l)) {
      ++count;
      continue;
    }
    count += reportProblems(l, plainRoad);
  }
  if (count) {
    std::printf("%d problems\n", count);
    return 1;
  }
  std::printf("%zu levels checked, no problems\n", set.levels.size());
  return 0;
}

}  // namespace levels
