/*
 * Turns the command line into LaunchOptions, or into an exit status when the program should end at
 * once. The options are bound to the caller's fields, so parsing writes straight into them, while
 * validators refuse bad single values. Rules that involve two options are checked after the parse,
 * and their errors are thrown into the same handlers as the parser's own. After a status of 2 the
 * options may be partly filled.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string_view>

#include "engine/core/NumberParser.h"

namespace app {

const char* gameVersion() {
#ifdef SKYWAY_VERSION
  return SKYWAY_VERSION;
#else
  return "0.1.0";
#endif
}

namespace {

// The limit is 33,177,600 pixels. A window 8192 wide may therefore be at most 4050 high, although
// the height option alone accepts up to 8192.
constexpr long long kMaxWindowPixels = 7680LL * 4320LL;

/// An empty value would quietly mean "none" (no script: run in real time for ever; no
/// folder: the default one), so it is refused like any other bad value.
const CLI::Validator kNotEmpty(
    [](const std::string& value) { return value.empty() ? std::string("must not be empty") : ""; },
    "", "not empty");

/// Seeds are read by the game's checked parser, so "-1" or a number past 64 bits is refused
/// rather than wrapped or clipped.
const CLI::Validator kSeed(
    [](const std::string& value) {
      // A CLI11 validator accepts a value by returning an empty string; other text is the error
      // message. The parsed number is dropped here, since CLI11 converts the value itself.
      std::string why;
      return engine::NumberParser::unsignedInteger(value, &why) ? std::string()
                                                                : value + " is " + why;
    },
    "", "seed");

/// A whole number within [min, max], read by the game's checked parser.
CLI::Validator wholeNumber(std::int64_t min, std::int64_t max) {
  // The bounds are captured by value because the validator is used long after this call has
  // returned.
  return CLI::Validator(
      [min, max](const std::string& value) {
        std::string why;
        return engine::NumberParser::integer(value, min, max, &why) ? std::string()
                                                                    : value + " is " + why;
      },
      "", "whole number");
}

}  // namespace

std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& options) {
  CLI::App cli{"Skyway Stunts: a stunt-driving game on elevated tracks.", "skyway"};
  cli.set_version_flag("--version", std::string("Skyway Stunts ") + gameVersion());
  cli.add_flag("--headless", options.headless,
               "no window and no sound device; with --script, time advances only through "
               "its commands");
  cli.add_option("--script", options.script,
                 "automation console commands, one per line ('-' reads standard input)")
      ->type_name("FILE")
      ->check(kNotEmpty);
  cli.add_option("--data-dir", options.dataDir,
                 "persistent data folder (progress, icon cache, log file); created when "
                 "missing. Default: $XDG_DATA_HOME/skyway-stunts or "
                 "~/.local/share/skyway-stunts")
      ->type_name("DIR")
      ->check(kNotEmpty);
  cli.add_option("--packaged-dir", options.packagedDir,
                 "packaged, read-only game data folder. Default: the one installed with the "
                 "game")
      ->type_name("DIR")
      ->check(kNotEmpty);
  cli.add_option("--scene", options.scene, "first scene, by name or build index (default 0)")
      ->type_name("NAME|INDEX");
  cli.add_option("--seed", options.seed, "seed of every random draw, so a run can be repeated")
      ->type_name("N")
      ->check(kSeed);
  // Left out, the width stays without a value, which lets windowOptions tell "not given" from a
  // size and use the stored one.
  cli.add_option("--width", options.width, "window width in pixels (default: as last played, 1280)")
      ->type_name("PIXELS")
      ->check(wholeNumber(640, 8192));
  cli.add_option("--height", options.height,
                 "window height in pixels (default: as last played, 720)")
      ->type_name("PIXELS")
      ->check(wholeNumber(360, 8192));
  // These switches go into locals first, because a plain bool cannot say "not named". The optional
  // fields are set further down, only for a switch that was given.
  bool fullscreen = false, vsync = false, noVsync = false;
  cli.add_flag("--fullscreen", fullscreen, "full screen at the display's size");
  cli.add_flag("--vsync", vsync, "wait for the display's refresh before showing a frame");
  cli.add_flag("--no-vsync", noVsync, "show each frame as soon as it is drawn");
  cli.add_option("--fps-cap", options.fpsCap,
                 "frames per second at most (default 0: the display's refresh rate)")
      ->type_name("N")
      ->check(wholeNumber(0, 1000));
  cli.add_flag("--mute", options.mute, "no sound");
  cli.add_flag("--show-fps", options.showFps,
               "frame rate and frame times at the window's top centre from the start (F3 toggles)");
  // The level may be left out, and the field has a default anyway, so the option itself is kept to
  // ask later whether it was named.
  CLI::Option* benchmark =
      cli.add_option("--benchmark", options.benchmarkLevel,
                     "drive LEVEL (default " + std::string(kDefaultBenchmarkLevel) +
                         ") on the autopilot with the rivals from the "
                         "start to the finish at seed 1 (or --seed), as fast as it draws, and "
                         "print frames, game "
                         "seconds, frame times and the game's share of the work against the "
                         "driver's; exits 1 when the drive does not finish")
          ->type_name("[LEVEL]")
          ->expected(0, 1);
  cli.add_flag("--json", options.json, "with --benchmark: its figures as one JSON object");
  try {
    // A switch is on by being named: "--headless=no" would read as on, so no value is taken.
    for (int i = 1; i < argc; ++i) {
      std::string_view arg = argv[i];
      for (const CLI::Option* option : cli.get_options()) {
        if (option->get_expected_min() != 0) continue;  // takes a value
        // CLI11 keeps long names without their dashes, so "mute" is compared as "--mute=":
        // "--mute=no" is refused and plain "--mute" passes.
        for (const std::string& name : option->get_lnames())
          if (arg.starts_with("--" + name + "="))
            throw CLI::ValidationError("--" + name, "is a switch and takes no value");
      }
    }
    cli.parse(argc, argv);
    options.benchmark = benchmark->count() > 0;
    // Given bare, the option leaves its value empty.
    if (options.benchmarkLevel.empty()) options.benchmarkLevel = kDefaultBenchmarkLevel;
    // Thrown inside the try, so these errors also print the usage and return 2.
    if (options.json && !options.benchmark)
      throw CLI::ValidationError("--json", "goes only with --benchmark");
    if (options.benchmark && !options.script.empty())
      throw CLI::ValidationError("--benchmark", "cannot go with --script");
    if (vsync && noVsync) throw CLI::ValidationError("--vsync", "cannot go with --no-vsync");
    // Each side may be long (a tall phone shape), but not both: the drawing is sized to it.
    if (options.width && options.height &&
        static_cast<long long>(*options.width) * *options.height > kMaxWindowPixels)
      throw CLI::ValidationError("--width/--height", std::to_string(*options.width) + " x " +
                                                         std::to_string(*options.height) +
                                                         " is more pixels than 7680 x 4320");
    // Without the switch the field stays empty and the stored choice holds; it is never set to
    // false here.
    if (fullscreen) options.fullscreen = true;
    if (vsync) options.vsync = true;
    if (noVsync) options.vsync = false;
  } catch (const CLI::CallForHelp&) {
    // Help and version requests derive from ParseError in CLI11, so they must be caught before it
    // or they would end with status 2.
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "skyway: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
