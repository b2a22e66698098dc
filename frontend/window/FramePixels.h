#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

/// Reads the bound read framebuffer's w x h pixels as RGBA bytes, the top row first (GL
/// hands them bottom row first).
std::vector<std::uint8_t> readFramePixels(int width, int height);

/// Writes RGBA pixels (top row first) as a PNG; false with a reason.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string* why);

}  // namespace frontend
