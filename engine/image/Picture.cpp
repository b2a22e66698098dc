#include "engine/image/Picture.h"

#include <climits>

#include "engine/app/AppSettings.h"

// Only the two formats the game's pictures come in; no file access through stb.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

bool Picture::decode(const std::string& bytes, Picture* out, std::string* why, int maxSide) {
  *out = Picture();
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (maxSide <= 0) {
    long long setting = AppSettings::integer("pictureMaxSide");
    maxSide = setting > 0 && setting < INT_MAX ? static_cast<int>(setting) : 4096;
  }
  if (bytes.empty()) return fail("no picture data");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("picture data too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels))
    return fail(std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")");
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels is larger than " + std::to_string(maxSide) + " on a side");
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("picture does not decode (") + stbi_failure_reason() + ")");
  out->width_ = w;
  out->height_ = h;
  out->rgba_.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
