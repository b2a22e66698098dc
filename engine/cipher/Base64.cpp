/*
 * Converts bytes to Base64 text and back by packing three bytes, or four 6-bit digits, into the
 * low 24 bits of an integer. The decoder's lookup table is computed from the encoder's alphabet at
 * compile time, so the two directions cannot disagree. Decoding returns nullopt at the first
 * misplaced character and never hands out a partial result.
 */
#include "engine/cipher/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeDigitValues() {
  std::array<int, 256> values{};
  values.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    // The cast matters where char is signed: a byte above 127 would give a negative index.
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  return values;
}

constexpr std::array<int, 256> kDigitValues = makeDigitValues();

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string encodeBase64(const std::uint8_t* bytes, std::size_t size) {
  std::string text;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t left = size - i;
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (left > 2) group |= bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    // Absent bytes count as zero bits, and '=' marks their digits: the single byte 77 gives digits
    // 19 and 16, so "TQ==".
    text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int digits = 0;         // characters gathered in the current group of four
  int padding = 0;        // '=' among them
  bool finished = false;  // a padded group ends the text
  for (const char c : text) {
    if (isSpace(c)) continue;
    if (finished) return std::nullopt;
    if (c == '=') {
      // Padding stands only in a group's last one or two places.
      if (digits < 2) return std::nullopt;
      ++padding;
    } else {
      const int value = kDigitValues[static_cast<unsigned char>(c)];
      if (value == kNotInAlphabet || padding > 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    if (++digits < 4) continue;
    // Padding added no digits, so the group is moved up to its full 24 bits: "TQ==" gathers 19 *
    // 64 + 16 = 1232, and shifted by 12 its top byte is 77 again.
    group <<= 6 * padding;
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    finished = padding > 0;
    group = 0;
    digits = 0;
  }
  // Rejects an unfinished last group. Empty text passes and gives an empty vector.
  if (digits != 0) return std::nullopt;
  return bytes;
}

}  // namespace engine
