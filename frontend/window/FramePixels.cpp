#include "frontend/window/FramePixels.h"

#include <epoxy/gl.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>

namespace frontend {

std::vector<std::uint8_t> readFramePixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::vector<std::uint8_t> swap(row);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels.data() + row * static_cast<std::size_t>(top);
    std::uint8_t* b = pixels.data() + row * static_cast<std::size_t>(bottom);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return pixels;
}

namespace {

/// A PNG written as it is compressed, one row at a time: the file never exists whole in
/// memory, where a full filtered copy and the compressed stream would each be as large as
/// the picture (a screenshot is taken while a level's memory is at its height).
class PngStream {
 public:
  explicit PngStream(std::FILE* out) : out_(out) {}
  ~PngStream() {
    if (started_) deflateEnd(&z_);
  }
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;

  bool begin(int width, int height) {
    static const unsigned char signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    ok_ = std::fwrite(signature, 1, 8, out_) == 8;
    unsigned char header[13] = {};
    put32(header, static_cast<std::uint32_t>(width));
    put32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    chunk("IHDR", header, sizeof header);
    started_ = deflateInit(&z_, 6) == Z_OK;
    return ok_ && started_;
  }

  /// One row of RGBA pixels, sent as its difference from the row before (PNG's "up"
  /// filter, which packs the game's smooth skies and flat panels well); the first row goes
  /// as it is. The row before is kept here, so a caller may hand rows from a reused buffer.
  bool row(const std::uint8_t* pixels, std::size_t bytes) {
    const bool first = above_.empty();
    const unsigned char filter = first ? 0 : 2;
    if (!feed(&filter, 1, Z_NO_FLUSH)) return false;
    bool fed = false;
    if (first) {
      fed = feed(pixels, bytes, Z_NO_FLUSH);
      above_.assign(pixels, pixels + bytes);
    } else {
      filtered_.resize(bytes);
      for (std::size_t i = 0; i < bytes; ++i)
        filtered_[i] = static_cast<std::uint8_t>(pixels[i] - above_[i]);
      fed = feed(filtered_.data(), bytes, Z_NO_FLUSH);
      std::memcpy(above_.data(), pixels, bytes);
    }
    return fed;
  }

  bool end() {
    if (!feed(nullptr, 0, Z_FINISH)) return false;
    chunk("IEND", nullptr, 0);
    return ok_;
  }

 private:
  static void put32(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
  }

  void chunk(const char* type, const unsigned char* data, std::size_t size) {
    unsigned char head[8];
    put32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    unsigned char tail[4];
    put32(tail, static_cast<std::uint32_t>(crc));
    ok_ = ok_ && std::fwrite(head, 1, 8, out_) == 8 &&
          (size == 0 || std::fwrite(data, 1, size, out_) == size) &&
          std::fwrite(tail, 1, 4, out_) == 4;
  }

  bool feed(const std::uint8_t* data, std::size_t size, int flush) {
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(size);
    do {
      z_.next_out = buffer_;
      z_.avail_out = sizeof buffer_;
      if (deflate(&z_, flush) == Z_STREAM_ERROR) return false;
      const std::size_t made = sizeof buffer_ - z_.avail_out;
      if (made) chunk("IDAT", buffer_, made);
    } while (z_.avail_out == 0 || (flush == Z_FINISH && z_.avail_in > 0));
    return ok_;
  }

  std::FILE* out_;
  z_stream z_{};
  bool started_ = false, ok_ = false;
  std::vector<std::uint8_t> filtered_, above_;
  unsigned char buffer_[1 << 16];
};

}  // namespace

bool writePngRows(const std::filesystem::path& file, int width, int height,
                  const std::function<const std::uint8_t*(int)>& rowAt, std::string* why) {
  if (width <= 0 || height <= 0) {
    if (why) *why = "no picture to write";
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    if (why) *why = "cannot write " + file.string() + ": it is a folder";
    return false;
  }
  auto fail = [&](int error, const std::string& reason) {
    if (why)
      *why = "cannot write " + file.string() + ": " + (error ? std::strerror(error) : reason);
    return false;
  };
  errno = 0;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return fail(errno, "the file could not be opened");
  bool written = false, rowsRead = true;
  {
    auto stream = std::make_unique<PngStream>(out);
    written = stream->begin(width, height);
    for (int y = 0; written && y < height; ++y) {
      const std::uint8_t* line = rowAt(y);
      rowsRead = line != nullptr;
      written = rowsRead && stream->row(line, row);
    }
    written = written && stream->end();
  }
  const int error = errno;
  if (std::fclose(out) != 0 || !written) {
    std::filesystem::remove(file, ec);
    if (!rowsRead) return fail(0, "the picture could not be read");
    return fail(error ? error : errno, "the file could not be written");
  }
  return true;
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string* why) {
  const std::size_t row = static_cast<std::size_t>(width > 0 ? width : 0) * 4;
  const std::size_t expected = row * static_cast<std::size_t>(height > 0 ? height : 0);
  if (expected == 0 || rgba.size() != expected) {
    if (why) *why = "no picture to write";
    return false;
  }
  return writePngRows(
      file, width, height, [&](int y) { return rgba.data() + row * static_cast<std::size_t>(y); },
      why);
}

bool writeFramePng(const std::filesystem::path& file, int width, int height, std::string* why) {
  if (width <= 0 || height <= 0) {
    if (why) *why = "no picture to write";
    return false;
  }
  // A band of rows at a time, read from the top down: a whole 1280 x 720 frame would be
  // another 3.5 MiB at the moment a level's memory is at its height.
  constexpr int kBand = 32;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> band(row * kBand);
  int bandTop = -1, bandRows = 0;  // rows counted from the top of the picture
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return writePngRows(
      file, width, height,
      [&](int y) -> const std::uint8_t* {
        if (bandTop < 0 || y >= bandTop + bandRows) {
          bandTop = y;
          bandRows = std::min(kBand, height - y);
          // GL counts rows from the bottom: this band's lowest row is at height - top - rows.
          glReadPixels(0, height - bandTop - bandRows, width, bandRows, GL_RGBA, GL_UNSIGNED_BYTE,
                       band.data());
        }
        // Within the band GL's rows run bottom up too.
        const int fromBottom = bandRows - 1 - (y - bandTop);
        return band.data() + row * static_cast<std::size_t>(fromBottom);
      },
      why);
}

}  // namespace frontend
