/*
 * Checks that Picture::decode recognises PNG and JPEG by their content, yields four bytes per
 * pixel, and refuses bad or oversized data with a reason. A tiny picture held in the code gives
 * exact pixel values, its shortened copy and a web page give failures, and the packaged assets
 * prove the decoder on real files. The final test decodes on a new thread, where no earlier
 * picture has been handled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/image/Picture.h"

using engine::Picture;

namespace {

// A 2 x 1 PNG: a red pixel and a half-transparent green one.
const std::string kTwoPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
    "\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00\x00\x00\xf4\x22\x7f"
    "\x8a\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0"
    "\x1f\x08\x1b\x00\x10\x79\x03\x7e\x7d\x63\xce\xd7\x00\x00\x00\x00"
    "\x49\x45\x4e\x44\xae\x42\x60\x82",
    72);

}  // namespace

TEST(PictureTest, DecodesByContentToRgbaRows) {
  Picture p;
  std::string why;
  ASSERT_TRUE(Picture::decode(kTwoPixelPng, &p, &why, 16)) << why;
  EXPECT_EQ(p.width(), 2);
  EXPECT_EQ(p.height(), 1);
  // 2 x 1 pixels of four bytes each make 8. The second pixel starts at index 4, so its green is at
  // 5 and its alpha at 7.
  ASSERT_EQ(p.rgba().size(), 8u);
  EXPECT_EQ(p.rgba()[0], 255);  // red
  EXPECT_EQ(p.rgba()[3], 255);
  EXPECT_EQ(p.rgba()[5], 255);  // green
  EXPECT_EQ(p.rgba()[7], 128);  // half transparent
}

TEST(PictureTest, RefusesWhatDoesNotDecodeOrIsTooLarge) {
  // Keeps 40 of the 72 bytes: enough to be taken for a picture and fail while decoding, unlike the
  // web page, which is refused as neither format.
  std::string truncated = kTwoPixelPng.substr(0, 40);
  std::string html = "<html>site-info</html>";
  // Fill bytes, then a JPEG whose Huffman table announces more than 256 symbols.
  std::string huffman(
      "\xff\xff\xff\xff\xff\xd8\xff\xff\xff\xff\xc4\x01\x00\x00\x08\x00"
      "\xff\xff\xff\xff\xff\xc4\xff\xff\xff\xff\xff",
      27);
  struct Case {
    const std::string* bytes;
    // Longest side allowed. The valid picture is 2 wide, so a limit of 1 refuses it for its size
    // alone.
    int maxSide;
    const char* reason;
  } cases[] = {{&truncated, 16, "decode"},
               {&html, 16, "not a PNG or JPEG"},
               {&kTwoPixelPng, 1, "larger than 1"}};
  for (const Case& c : cases) {
    Picture p;
    std::string why;
    EXPECT_FALSE(Picture::decode(*c.bytes, &p, &why, c.maxSide));
    // A refusal must leave the picture empty, with no partly decoded rows.
    EXPECT_TRUE(p.empty());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  Picture p;
  std::string why;
  EXPECT_FALSE(Picture::decode("", &p, &why));
}

TEST(PictureTest, EveryPackagedPictureDecodes) {
  int seen = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SKYWAY_ASSETS)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".jpg" && ext != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture p;
    std::string why;
    EXPECT_TRUE(Picture::decode(bytes, &p, &why)) << entry.path() << ": " << why;
    ++seen;
  }
  // Without this, a wrong or empty assets folder would pass with nothing decoded.
  EXPECT_GT(seen, 0);
}

// The splash is the first picture the game decodes: a JPEG first on a thread must decode
// without an earlier picture having sized the decoder's allocations.
TEST(PictureTest, AJpegDecodesAsTheFirstPictureOfAThread) {
  std::ifstream in(std::filesystem::path(SKYWAY_ASSETS) / "UserSplash.jpg", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops here if the file is missing, so that an unreadable asset is not mistaken for a decoder
  // failure.
  ASSERT_FALSE(bytes.empty());
  bool ok = false;
  std::string why;
  // The thread is joined before ok and why are read, so sharing them by reference needs no lock.
  std::thread([&] {
    Picture p;
    ok = Picture::decode(bytes, &p, &why) && p.width() > 0;
  }).join();
  EXPECT_TRUE(ok) << why;
}
