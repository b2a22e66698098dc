#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace app {

const char* gameVersion() {
#ifdef SKYWAY_VERSION
  return SKYWAY_VERSION;
#else
  return "0.1.0";
#endif
}

std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& options) {
  CLI::App cli{"Skyway Stunts: a stunt-driving game on elevated tracks.", "skyway"};
  cli.set_version_flag("--version", std::string("Skyway Stunts ") + gameVersion());
  cli.add_flag("--headless", options.headless,
               "no window and no sound device; with --script, time advances only through "
               "its commands");
  cli.add_option("--script", options.script,
                 "automation console commands, one per line ('-' reads standard input)")
      ->type_name("FILE");
  cli.add_option("--data-dir", options.dataDir,
                 "persistent data folder (progress, icon cache, log file); created when "
                 "missing. Default: $XDG_DATA_HOME/skyway-stunts or "
                 "~/.local/share/skyway-stunts")
      ->type_name("DIR");
  cli.add_option("--packaged-dir", options.packagedDir,
                 "packaged, read-only game data folder. Default: the one installed with the "
                 "game")
      ->type_name("DIR");
  cli.add_option("--scene", options.scene, "first scene, by name or build index (default 0)")
      ->type_name("NAME|INDEX");
  cli.add_option("--seed", options.seed, "seed of every random draw, so a run can be repeated")
      ->type_name("N");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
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
