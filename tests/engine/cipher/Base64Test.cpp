/*
 * Checks Base64 encoding and strict decoding, where malformed text yields nullopt instead of
 * partial bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cipher/Base64.h"

namespace engine {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(Base64Test, MatchesTheStandardExamplesBothWays) {
  // Lengths 0 to 6 cover each padding case twice or more: none, one "=" and two.
  const std::vector<std::pair<std::string, std::string>> examples = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, text] : examples) {
    const auto bytes = bytesOf(plain);
    EXPECT_EQ(encodeBase64(bytes.data(), bytes.size()), text);
    EXPECT_EQ(decodeBase64(text), bytes) << text;
  }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> bytes(256);
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const std::string text = encodeBase64(bytes.data(), bytes.size());
  // Finding both symbols shows that the input reaches the last two letters of the standard
  // alphabet.
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(decodeBase64(text), bytes);
}

TEST(Base64Test, SkipsWhiteSpaceButNothingElse) {
  EXPECT_EQ(decodeBase64(" Zm9v\r\nYmFy\t"), bytesOf("foobar"));
  for (const char* bad :
       {"Zg=", "Zg", "Z===", "====", "Zm9v=", "Zg==Zg==", "Zg=a", "Zm9*", "Zm9v-_==", "Zm\x80v"}) {
    EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace engine
