#pragma once

#include <string>
#include <vector>

namespace levels {

/// The words after the command name, as given on the command line.
using Args = std::vector<std::string>;

/// Where the tool finds the game's files when no --root is given: the source tree it was
/// built from.
std::string defaultRoot();

/// The value after `--name` in args (removing both), or fallback when absent.
std::string takeOption(Args& args, const std::string& name, const std::string& fallback);
/// Whether the flag `--name` is in args (removing it).
bool takeFlag(Args& args, const std::string& name);

/// `build [--check] [--root DIR] [LEVEL...]`: writes the level files from their descriptions;
/// with --check only reports the stale ones. Exit status 0, or 1 on any problem.
int runBuild(Args args);
/// `check [--root DIR] [LEVEL...]`: the track checks; every problem on its own line.
int runCheck(Args args);
/// `draw [--out DIR] [LEVEL...]`: pictures of the levels.
int runDraw(Args args);
/// `report [--json] [--drive [--seed N]] [LEVEL...]`: a table of the levels.
int runReport(Args args);
/// `prove [--model N]... [--driver autopilot|human] [--seed N] [LEVEL...]`: drives the
/// levels headless.
int runProve(Args args);
/// `replay FILE --verify` or `replay FILE --record LEVEL [--model N]`: proves a replay by
/// re-running it headless, or records the autopilot's drive of a level as one.
int runReplay(Args args);

}  // namespace levels
