// skyway-levels: builds, checks, draws, reports and proves the game's levels.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/services/InstallLayout.h"
#include "tools/levels/LevelTool.h"

namespace {

// Picks the command from the first word and passes the remaining words to that command's run
// function, whose return value becomes the exit code. The helpers in `levels` are shared by the
// commands: takeOption and takeFlag remove what they recognise from the list, so a command first
// takes its options and then treats the rest as names.
constexpr const char* kUsage =
    "usage: skyway-levels COMMAND [OPTIONS] [LEVEL...]\n"
    "commands:\n"
    "  build [--check] [--out DIR]\n"
    "                      write assets/levels/*.json from assets/levels/src/\n"
    "                      (--check: only say which files are stale; --out: write\n"
    "                      DIR/levels/ instead; build --help for more)\n"
    "  check [--plain-road]\n"
    "                      check every track: continuity, finish, fail volumes, markers\n"
    "                      (--plain-road: also the limits on plain road)\n"
    "  draw [--out DIR]    top-down and side pictures of the levels\n"
    "  report [--json]     length, height range, hazards, plain road, set pieces and\n"
    "                      times of the levels (--drive: drive them afresh with both\n"
    "                      drivers)\n"
    "  prove [--model N]   drive the levels headless and report finish or fail\n"
    "                      (--driver human [--seed N]: a human-like driver instead\n"
    "                      of the clean autopilot)\n"
    "  replay FILE --verify | --record LEVEL\n"
    "                      re-run a replay headless and say whether it ends as recorded,\n"
    "                      or record the autopilot's drive of LEVEL as one\n"
    "options for every command:\n"
    "  --root DIR          the game's source tree or installed data folder (default: the\n"
    "                      data installed beside this tool, else the tree it was built from)\n"
    "LEVEL names a level (Ramps01) or a whole mode (Ramps); none means all.\n";

}  // namespace

namespace levels {

// An empty installed path means no installed data was found; the source tree fixed when the tool
// was built is used then.
std::string defaultRoot() {
  std::filesystem::path installed = engine::InstallLayout::installedPackagedDir();
  return installed.empty() ? std::string(SKYWAY_SOURCE_DIR) : installed.string();
}

// Removes the first match together with its value: from {"a", "--model", "3"}, "model" gives "3"
// and leaves {"a"}. An option standing last has no value, so it stays in the list and the fallback
// is returned. The following word is taken as the value whatever it looks like.
std::string takeOption(Args& args, const std::string& name, const std::string& fallback) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--" + name && i + 1 < args.size()) {
      // Copied before the erase, which destroys or shifts the word it came from.
      std::string value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return value;
    }
  }
  return fallback;
}

// Removes only the first match; a repeated flag stays behind as an ordinary word.
bool takeFlag(Args& args, const std::string& name) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--" + name) {
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

}  // namespace levels

int main(int argc, char** argv) {
  // The count is tested first so that argv[1] is read only when it exists. Help that was asked for
  // goes to stdout with 0; a bare call is an error, with stderr and 2.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  // With argc at least 2 here, a command on its own gives an empty range. Later words such as the
  // --help in "build --help" reach the command untouched.
  levels::Args args(argv + 2, argv + argc);
  if (command == "build") return levels::runBuild(args);
  if (command == "check") return levels::runCheck(args);
  if (command == "draw") return levels::runDraw(args);
  if (command == "report") return levels::runReport(args);
  if (command == "prove") return levels::runProve(args);
  if (command == "replay") return levels::runReplay(args);
  std::fprintf(stderr, "skyway-levels: unknown command '%s'\n%s", command.c_str(), kUsage);
  return 2;
}
