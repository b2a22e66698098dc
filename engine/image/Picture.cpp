#include "engine/image/Picture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/services/AppSettings.h"

namespace {

// The largest single block the decoder may ask for while decoding one picture. stb sizes
// some blocks from what the data claims (a PNG chunk's length, the inflated image data),
// not from the pixels it may hold, so a few bytes could ask for gigabytes; every request
// above what a picture within the size limit needs is refused, and the decode fails.
thread_local std::size_t allocationCap = 0;

void* cappedMalloc(std::size_t size) {
  return size > allocationCap ? nullptr : std::malloc(size);
}
void* cappedRealloc(void* p, std::size_t size) {
  return size > allocationCap ? nullptr : std::realloc(p, size);
}

// PNG bytes with empty image-data chunks left out: they carry nothing, and stb copies from a
// null buffer for them. Anything that is not a well-formed chunk sequence is left as it is.
std::string withoutEmptyImageChunks(const std::string& bytes) {
  static const std::string signature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.compare(0, signature.size(), signature) != 0) return bytes;
  std::string out = signature;
  std::size_t pos = signature.size();
  // A chunk is its length (4 bytes), type (4), data and check value (4); the last one may
  // be cut short.
  while (pos + 8 <= bytes.size()) {
    auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::uint32_t length =
        byte(pos) << 24 | byte(pos + 1) << 16 | byte(pos + 2) << 8 | byte(pos + 3);
    std::size_t whole = std::min<std::size_t>(12 + std::size_t{length}, bytes.size() - pos);
    if (!(length == 0 && bytes.compare(pos + 4, 4, "IDAT") == 0)) out.append(bytes, pos, whole);
    pos += whole;
  }
  out.append(bytes, pos, std::string::npos);
  return out;
}

// This stb reads a JPEG Huffman table's symbol counts without checking that they add up
// to at most 256, and writes past its tables when they do not. Every table of every
// "define Huffman table" segment is checked first. Inside the compressed data 0xFF is
// always followed by 0x00 or a restart marker, so every such segment stb would read
// starts with the bytes FF C4 (stb also takes a JPEG after any number of fill bytes, so
// the whole input is searched, whatever its first bytes).
bool huffmanTablesFit(const std::string& bytes) {
  auto at = [&](std::size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
  };
  for (std::size_t p = 0; p + 1 < bytes.size(); ++p) {
    if (at(p) != 0xFF || at(p + 1) != 0xC4) continue;
    long left = static_cast<long>(at(p + 2) << 8 | at(p + 3)) - 2;
    std::size_t q = p + 4;
    while (left > 0 && q < bytes.size()) {
      unsigned total = 0;
      for (std::size_t i = 1; i <= 16; ++i) total += at(q + i);
      if (total > 256) return false;
      q += 17 + total;
      left -= 17 + static_cast<long>(total);
    }
  }
  return true;
}

}  // namespace

// Only the two formats the game's pictures come in; no file access through stb. The
// decoder is compiled in privately (static functions): the front end links the system's
// stb as well, and with shared names one copy's calls would land in the other's, with its
// allocation cap and failure text.
#define STB_IMAGE_STATIC
#define STBI_MALLOC(size) cappedMalloc(size)
#define STBI_REALLOC(p, size) cappedRealloc(p, size)
#define STBI_FREE(p) std::free(p)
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
  // A PNG is never read as a JPEG, and its compressed data may hold any byte pair.
  static const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);
  const bool png = bytes.compare(0, pngSignature.size(), pngSignature) == 0;
  if (!png && !huffmanTablesFit(bytes)) return fail("JPEG with a malformed Huffman table");
  const std::string cleaned = withoutEmptyImageChunks(bytes);
  if (cleaned.size() > static_cast<std::size_t>(INT_MAX)) return fail("picture data too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(cleaned.data());
  int len = static_cast<int>(cleaned.size());
  // Room for 16-bit samples of four channels, a filter byte per row and the working
  // tables of the decoders. Set before the header is read: a JPEG's header reader takes
  // its decoder state from the allocator too.
  allocationCap = static_cast<std::size_t>(maxSide) * static_cast<std::size_t>(maxSide) * 8 +
                  static_cast<std::size_t>(maxSide) + (1u << 20);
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
