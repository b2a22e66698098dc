// Writes the packaged sample data of the ad SDK:
//
//   make_sample_data ASSETS_DIR < passphrase
//
// ASSETS_DIR/UserSplash.jpg, ConsentS1.jpg, ConsentS2.jpg (real JPEGs), UserContent.txt
// (the privacy text, enciphered), UserDetails.xml (a configuration with empty backend
// addresses, enciphered: the game makes no request out of the box). The house-ad pictures
// come from tools/make_ad_pictures.py. The passphrase is read from standard input, never
// from the command line, where other users of the machine could see it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/cipher/TextCipher.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

/// A picture of flat shapes: a vertical gradient, a centred panel and, when asked, a
/// tick box (empty or ticked).
class Canvas {
 public:
  // Every pixel starts black, so a caller paints the background first and lets later shapes cover
  // earlier ones.
  Canvas(int width, int height) : w_(width), h_(height), pixels_(width * height * 3) {}

  // Dividing by h_ - 1 makes the first row exactly `top` and the last exactly `bottom`, so the
  // picture must be at least two rows high.
  void gradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < h_; ++y) {
      float t = static_cast<float>(y) / static_cast<float>(h_ - 1);
      Rgb c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t)};
      for (int x = 0; x < w_; ++x) put(x, y, c);
    }
  }
  // x1 and y1 are exclusive. The rectangle is clipped to the picture, and one whose corners are
  // reversed paints nothing.
  void box(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) put(x, y, c);
  }
  // The border grows inwards: from 240 to 1040 with thickness 6, the side bars cover columns
  // 240-245 and 1034-1039.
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
      // With y0 = 450 and size = 50, the stroke starts at y = 475, turns at 491 when i = 16 and
      // ends at 458.
      int y = i < size / 3 ? y0 + size / 2 + i : y0 + size / 2 + size / 3 - (i - size / 3);
      // Each step moves one pixel while the pen is six wide, so the squares overlap into an
      // unbroken stroke.
      box(x - 3, y - 3, x + 3, y + 3, c);
    }
  }
  // Comparing squared distances avoids a root. The bounds are tested per pixel, because put() does
  // not check them.
  void disc(int cx, int cy, int radius, Rgb c) {
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= 0 && y >= 0 &&
            x < w_ && y < h_)
          put(x, y, c);
  }
  bool writeJpeg(const fs::path& file) const {
    return stbi_write_jpg(file.c_str(), w_, h_, 3, pixels_.data(), 90) != 0;
  }
  bool writePng(const fs::path& file) const {
    return stbi_write_png(file.c_str(), w_, h_, 3, pixels_.data(), w_ * 3) != 0;
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  // The bytes are promoted to int, so b - a may be negative. With t in 0..1 the result stays
  // between a and b and fits a byte: 40 to 230 at 0.5 gives 135.
  static std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  }
  // Callers must pass a point inside the picture. Pixels lie row by row, so (2, 1) in a 1280-wide
  // picture starts at byte 3846.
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
    kGold{255, 200, 40}, kGreen{40, 170, 80}, kRed{200, 50, 50};

// The two variants differ only in the tick and the colour of the lower right box; everything else
// keeps its place.
Canvas consentPicture(bool ticked) {
  Canvas c(1280, 720);
  c.gradient({20, 30, 60}, {10, 10, 20});
  c.box(240, 110, 1040, 610, kPanel);
  c.frame(240, 110, 1040, 610, 6, kSky);
  for (int line = 0; line < 6; ++line)
    c.box(300, 170 + line * 45, 980, 190 + line * 45, {200, 200, 210});
  c.frame(300, 470, 360, 530, 5, kInk);
  // Drawn after the frame, because the tick's right end rises above the box and crosses its top
  // edge.
  if (ticked) c.tick(305, 450, 50, kGreen);
  c.box(700, 470, 980, 540, ticked ? kGreen : Rgb{170, 170, 170});
  return c;
}

Canvas splashPicture() {
  Canvas c(1280, 720);
  c.gradient(kSky, kDusk);
  c.box(0, 520, 1280, 560, {60, 60, 70});
  for (int x = 0; x < 1280; x += 160) c.box(x + 40, 560, x + 70, 720, {80, 80, 90});
  c.disc(940, 250, 90, kGold);
  c.box(380, 470, 560, 520, kRed);
  // The discs come after the red box, so they cover its lower edge at y = 520.
  c.disc(410, 525, 22, kInk);
  c.disc(530, 525, 22, kInk);
  return c;
}

// Binary mode keeps enciphered bytes from newline translation. A failed open also returns false,
// since writing to a failed stream leaves it failed.
bool writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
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

}  // namespace

// Exits with 2 for bad usage or a missing passphrase, 1 when a file cannot be written, and 0 on
// success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_data ASSETS_DIR < passphrase\n";
    return 2;
  }
  std::string passphrase;
  // Only the first line counts, without its newline. A failed read leaves the string empty, so the
  // check below covers it too.
  std::getline(std::cin, passphrase);
  if (passphrase.empty()) {
    std::cerr << "error: no passphrase on standard input\n";
    return 2;
  }
  fs::path assets = argv[1];
  // The chain stops at the first failure: later files are not attempted, and those already written
  // stay. The directory must exist, as nothing here creates it.
  bool ok = splashPicture().writeJpeg(assets / "UserSplash.jpg") &&
            consentPicture(false).writeJpeg(assets / "ConsentS1.jpg") &&
            consentPicture(true).writeJpeg(assets / "ConsentS2.jpg") &&
            writeText(assets / "UserContent.txt", engine::encryptText(kPrivacyText, passphrase)) &&
            writeText(assets / "UserDetails.xml", engine::encryptText(kConfiguration, passphrase));

  if (!ok) {
    std::cerr << "error: cannot write the sample files into " << assets << "\n";
    return 1;
  }
  return 0;
}
