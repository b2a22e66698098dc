#pragma once

#include <filesystem>

#include "app/LaunchOptions.h"
#include "frontend/FrontEndOptions.h"

namespace app {

/// The window the player gets: what the command line says, and for the rest what the
/// settings screen stored last time (the store must be open).
frontend::FrontEndOptions windowOptions(const LaunchOptions& options,
                                        const std::filesystem::path& packagedDir);

}  // namespace app
