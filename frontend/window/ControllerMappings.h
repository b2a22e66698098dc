#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

/// The mapping lines of a game controller mapping file (SDL's format, as in the community's
/// gamecontrollerdb.txt) worth handing to SDL: comments, blank lines, lines for other
/// platforms and lines that cannot be mappings are left out and counted in `ignored`.
std::vector<std::string> controllerMappingLines(std::string_view text, std::string_view platform,
                                                std::size_t* ignored);

/// Most of a mapping file read; the community's file is well under a megabyte.
constexpr std::size_t kMaxMappingFileBytes = 4u << 20;

/// Adds the mappings of `file` to SDL (after SDL_Init), reading at most
/// kMaxMappingFileBytes of it; a line SDL refuses is skipped. Says in the log how many were
/// taken. False when the file cannot be read.
bool addControllerMappings(const std::filesystem::path& file);

/// The mapping files the player may give: the file SDL_GAMECONTROLLERCONFIG names (SDL
/// itself reads a mapping written into the variable) and gamecontrollerdb.txt in the data
/// folder, each when it is there.
void addPlayerControllerMappings(const std::filesystem::path& dataDir);

}  // namespace frontend
