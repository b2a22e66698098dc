// Writes the packaged sample data of the ad SDK (usage in kUsage below):
//
// assets/UserSplash.jpg, ConsentS1.jpg, ConsentS2.jpg (real JPEGs, their titles drawn with
// assets/fonts/DejaVuSans-Bold.ttf) always; with --texts also UserContent.txt (the privacy
// text, enciphered) and UserDetails.xml (a configuration with empty backend addresses,
// enciphered: the game makes no request out of the box). The house-ad pictures come from
// tools/make_ad_pictures.py. The passphrase is read from standard input, never from the
// command line, where other users of the machine could see it. The enciphered texts lead
// with a random salt, so a rewrite changes their bytes: they are written only when asked
// for, and --check compares what they decipher to.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/cipher/TextCipher.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

/// A TrueType font read whole from its file.
class Font {
 public:
  bool load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !data_.empty() &&
           stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  }
  const stbtt_fontinfo& info() const { return info_; }

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

/// A picture of flat shapes: a vertical gradient, a centred panel and, when asked, a
/// tick box (empty or ticked).
class Canvas {
 public:
  // Every pixel starts black, so a caller paints the background first and lets later shapes cover
  // earlier ones.
  Canvas(int width, int height) : w_(width), h_(height), pixels_(width * height * 3) {}

  void gradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < h_; ++y) {
      float t = static_cast<float>(y) / static_cast<float>(h_ - 1);
      Rgb c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t)};
      for (int x = 0; x < w_; ++x) put(x, y, c);
    }
  }
  void box(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) put(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, int thickness, Rgb c) {
    box(x0, y0, x1, y0 + thickness, c);
    box(x0, y1 - thickness, x1, y1, c);
    box(x0, y0, x0 + thickness, y1, c);
    box(x1 - thickness, y0, x1, y1, c);
  }
  void tick(int x0, int y0, int size, Rgb c) {
    // Two strokes: down to the bottom third, then up to the top right.
    for (int i = 0; i < size; ++i) {
      int x = x0 + i;
      int y = i < size / 3 ? y0 + size / 2 + i : y0 + size / 2 + size / 3 - (i - size / 3);
      box(x - 3, y - 3, x + 3, y + 3, c);
    }
  }
  void disc(int cx, int cy, int radius, Rgb c) {
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= 0 && y >= 0 &&
            x < w_ && y < h_)
          put(x, y, c);
  }
  /// Ramp rising to the right: a right triangle on its base from x0 to x1 at y, h high.
  void ramp(int x0, int x1, int y, int h, Rgb c) {
    for (int x = x0; x < x1; ++x) box(x, y - (x - x0) * h / (x1 - x0), x + 1, y, c);
  }
  /// One line of text centred on cx with its baseline at y, `size` pixels from the top of
  /// the tallest letter to the bottom of the lowest.
  void text(const Font& font, const std::string& line, int cx, int y, float size, Rgb c) {
    const stbtt_fontinfo& f = font.info();
    const float scale = stbtt_ScaleForPixelHeight(&f, size);
    auto advance = [&](std::size_t i) {
      int width = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&f, line[i], &width, &bearing);
      int kern = i + 1 < line.size() ? stbtt_GetCodepointKernAdvance(&f, line[i], line[i + 1]) : 0;
      return (width + kern) * scale;
    };
    float total = 0;
    for (std::size_t i = 0; i < line.size(); ++i) total += advance(i);
    float x = cx - total / 2;
    for (std::size_t i = 0; i < line.size(); ++i) {
      int w = 0, h = 0, ox = 0, oy = 0;
      unsigned char* glyph = stbtt_GetCodepointBitmap(&f, 0, scale, line[i], &w, &h, &ox, &oy);
      for (int gy = 0; gy < h; ++gy)
        for (int gx = 0; gx < w; ++gx)
          blend(static_cast<int>(x) + ox + gx, y + oy + gy, c, glyph[gy * w + gx] / 255.0f);
      stbtt_FreeBitmap(glyph, nullptr);
      x += advance(i);
    }
  }
  std::string jpegBytes() const {
    std::string bytes;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
          static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                     static_cast<std::size_t>(size));
        },
        &bytes, w_, h_, 3, pixels_.data(), 90);
    return bytes;
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  static std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  }
  void blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
    std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 3;
    pixels_[i] = mix(pixels_[i], c.r, a);
    pixels_[i + 1] = mix(pixels_[i + 1], c.g, a);
    pixels_[i + 2] = mix(pixels_[i + 2], c.b, a);
  }
  void put(int x, int y, Rgb c) {
    std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 3;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
  }
  int w_, h_;
  std::vector<std::uint8_t> pixels_;
};

const Rgb kSky{40, 110, 200}, kDusk{230, 120, 40}, kPanel{245, 245, 245}, kInk{30, 30, 40},
    kGold{255, 200, 40}, kGreen{40, 170, 80};

// The consent panel: a title band, a plain text area (the scene lays the privacy text on a
// panel of its own over it), the tick box with its caption, and the OK button's place.
// Nothing is drawn where the text goes, so no stray shape ever shows under it.
Canvas consentPicture(const Font& font, bool ticked) {
  Canvas c(1280, 720);
  c.gradient({20, 30, 60}, {10, 10, 20});
  c.box(240, 110, 1040, 610, kPanel);
  c.box(240, 110, 1040, 190, kSky);
  c.text(font, "Your privacy", 640, 166, 44, {255, 255, 255});
  c.frame(240, 110, 1040, 610, 6, kSky);
  c.frame(296, 211, 984, 444, 2, {215, 218, 228});
  c.frame(300, 470, 360, 530, 5, kInk);
  if (ticked) c.tick(305, 450, 50, kGreen);
  c.text(font, "I agree", 432, 512, 30, kInk);
  c.box(700, 470, 980, 540, ticked ? kGreen : Rgb{170, 170, 170});
  return c;
}

Canvas splashPicture(const Font& font) {
  Canvas c(1280, 720);
  c.gradient(kSky, kDusk);
  c.disc(1120, 430, 60, kGold);
  c.box(0, 520, 1280, 560, {60, 60, 70});
  for (int x = 0; x < 1280; x += 160) c.box(x + 40, 560, x + 70, 720, {80, 80, 90});
  // A kicker ramp on the elevated road, the game's stunts in one shape.
  c.ramp(760, 980, 520, 90, {60, 60, 70});
  c.box(760, 516, 980, 520, kGold);
  c.text(font, "Skyway Stunts", 646, 276, 150, {20, 30, 60});
  c.text(font, "Skyway Stunts", 640, 270, 150, {255, 255, 255});
  c.text(font, "stunt driving on elevated tracks", 640, 350, 40, {255, 240, 200});
  return c;
}

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

const char* const kPrivacyText =
    "Skyway Stunts shows ads to stay free. With your consent our ad partner may use an "
    "advertising identifier of this device to choose ads that suit you; without it you "
    "still see ads, only less personal ones. We keep no account and no personal data of "
    "yours: your progress stays on this device. You can withdraw your consent at any time "
    "from the settings.";

const char* const kConfiguration =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Configuration>\n"
    "  <IDs NativePopupCount=\"0\" DN=\"Skyway Games\" UR=\"\" AUR=\"\"/>\n"
    "</Configuration>\n";

constexpr const char* kUsage =
    "usage: make_sample_data [--check] [--out DIR] [--texts] [--root DIR]\n"
    "  writes the first screen's pictures into the source tree's assets/\n"
    "  --check    write nothing; exit 1 naming each missing or stale file\n"
    "  --out DIR  write under DIR instead of the source tree's assets/\n"
    "  --texts    also the enciphered privacy text and configuration, with the\n"
    "             passphrase read from standard input\n"
    "  --root DIR the source tree (default: the one this tool was built from)\n";

}  // namespace

int main(int argc, char** argv) {
  bool check = false, texts = false;
  fs::path root = SKYWAY_SOURCE_DIR, out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--check") {
      check = true;
    } else if (a == "--texts") {
      texts = true;
    } else if ((a == "--out" || a == "--root") && i + 1 < argc) {
      (a == "--out" ? out : root) = argv[++i];
    } else {
      std::cerr << "make_sample_data: unknown argument '" << a << "'\n" << kUsage;
      return 2;
    }
  }
  if (out.empty()) out = root / "assets";
  const fs::path fontFile = root / "assets" / "fonts" / "DejaVuSans-Bold.ttf";
  Font font;
  if (!font.load(fontFile)) {
    std::cerr << "error: cannot read the font " << fontFile << "\n";
    return 1;
  }
  std::string passphrase;
  if (texts) {
    std::getline(std::cin, passphrase);
    if (passphrase.empty()) {
      std::cerr << "error: no passphrase on standard input\n";
      return 2;
    }
  }
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {"UserSplash.jpg", splashPicture(font).jpegBytes()},
      {"ConsentS1.jpg", consentPicture(font, false).jpegBytes()},
      {"ConsentS2.jpg", consentPicture(font, true).jpegBytes()}};
  const std::vector<std::pair<std::string, std::string>> plainTexts = {
      {"UserContent.txt", kPrivacyText}, {"UserDetails.xml", kConfiguration}};
  if (check) {
    int stale = 0;
    auto report = [&](const std::string& name) {
      std::cout << "stale or missing: " << (out / name).string() << " (run make_sample_data)\n";
      ++stale;
    };
    for (const auto& [name, bytes] : pictures)
      if (readFile(out / name) != bytes) report(name);
    if (texts) {
      for (const auto& [name, plain] : plainTexts) {
        std::optional<std::string> stored = readFile(out / name);
        if (!stored || engine::decryptText(*stored, passphrase) != plain) report(name);
      }
    }
    return stale ? 1 : 0;
  }
  std::error_code error;
  fs::create_directories(out, error);
  bool ok = true;
  for (const auto& [name, bytes] : pictures) ok = ok && writeFile(out / name, bytes);
  if (texts)
    for (const auto& [name, plain] : plainTexts)
      ok = ok && writeFile(out / name, engine::encryptText(plain, passphrase));
  if (!ok) {
    std::cerr << "error: cannot write the sample files into " << out << "\n";
    return 1;
  }
  return 0;
}
