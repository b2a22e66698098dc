#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace frontend {

/// Reads the bound read framebuffer's w x h pixels as RGBA bytes, the top row first (GL
/// hands them bottom row first).
std::vector<std::uint8_t> readFramePixels(int width, int height);

/// Writes a PNG of rows handed out by `rowAt` (row 0 is the top; each a width x 4 byte RGBA
/// row that needs to stay valid only until the next call; nullptr stops with an error).
/// A file left half written is removed. False with a reason.
bool writePngRows(const std::filesystem::path& file, int width, int height,
                  const std::function<const std::uint8_t*(int)>& rowAt, std::string* why);

/// Writes the bound read framebuffer's w x h pixels as a PNG, reading a band of rows at a
/// time; false with a reason.
bool writeFramePng(const std::filesystem::path& file, int width, int height, std::string* why);

/// Writes RGBA pixels (top row first) as a PNG; false with a reason.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string* why);

}  // namespace frontend
