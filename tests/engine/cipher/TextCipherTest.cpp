/*
 * Checks the text cipher against stored known answers, random round trips and damaged input.
 * `loadVectors` reads the JSON file anew for each test that needs it, and several tests pick an
 * entry by position, so the order of entries in that file matters. `decoded` and `encoded` turn a
 * ciphertext into raw bytes and back, which lets a test cut or alter it at a chosen offset: 32
 * bytes of salt, 32 of iv, then blocks of 32.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/cipher/Base64.h"
#include "engine/cipher/TextCipher.h"

namespace engine {
namespace {

struct Vector {
  std::string passphrase;
  CipherSalt salt;
  CipherIv iv;
  std::string plaintext;
  std::string ciphertext;
};

template <std::size_t N>
std::array<std::uint8_t, N> fromHex(const std::string& hex) {
  // EXPECT, since ASSERT returns without a value and cannot stand in a function that has one.
  // After a wrong length the loop's second bound stays inside a short text and the remaining bytes
  // are zero.
  EXPECT_EQ(hex.size(), 2 * N) << hex;
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N && 2 * i + 1 < hex.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  return bytes;
}

std::vector<Vector> loadVectors() {
  std::ifstream in(SKYWAY_TEST_DATA "/cipher-vectors.json");
  const nlohmann::json document = nlohmann::json::parse(in);
  std::vector<Vector> vectors;
  for (const auto& entry : document.at("vectors")) {
    vectors.push_back({entry.at("passphrase"), fromHex<kCipherSaltSize>(entry.at("salt_hex")),
                       fromHex<kCipherIvSize>(entry.at("iv_hex")), entry.at("plaintext_utf8"),
                       entry.at("ciphertext_base64")});
  }
  return vectors;
}

std::vector<std::uint8_t> decoded(const std::string& base64) {
  auto bytes = decodeBase64(base64);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<std::uint8_t>{});
}

std::string encoded(const std::vector<std::uint8_t>& bytes) {
  return encodeBase64(bytes.data(), bytes.size());
}

TEST(TextCipherTest, MatchesEveryKnownAnswerBothWays) {
  const std::vector<Vector> vectors = loadVectors();
  // Other tests index up to entry 4, and an empty list would let the loop below pass without a
  // check.
  ASSERT_GE(vectors.size(), 5u);
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.plaintext);
    EXPECT_EQ(encryptText(v.plaintext, v.passphrase, v.salt, v.iv), v.ciphertext);
    std::string error;
    const auto plain = decryptText(v.ciphertext, v.passphrase, &error);
    ASSERT_TRUE(plain.has_value()) << error;
    EXPECT_EQ(*plain, v.plaintext);
  }
}

TEST(TextCipherTest, RandomSaltAndIvRoundTripAndDiffer) {
  for (const std::size_t size : {0u, 1u, 31u, 32u, 33u, 1000u}) {
    std::string plain(size, '\0');
    // 37 is odd, so 256 steps pass through every byte value, including zero and those above 127.
    for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<char>(i * 37);
    const std::string first = encryptText(plain, "passphrase");
    const std::string second = encryptText(plain, "passphrase");
    EXPECT_NE(first, second);
    EXPECT_EQ(decryptText(first, "passphrase"), plain);
    EXPECT_EQ(decryptText(second, "passphrase"), plain);
    // Salt and iv lead, then whole blocks with at least one byte of padding.
    EXPECT_EQ(decoded(first).size(), 64 + (size / 32 + 1) * 32);
  }
}

TEST(TextCipherTest, AcceptsBase64WrappedIntoLines) {
  const Vector v = loadVectors().at(4);
  std::string wrapped;
  for (std::size_t i = 0; i < v.ciphertext.size(); i += 76) {
    wrapped += v.ciphertext.substr(i, 76) + "\r\n";
  }
  EXPECT_EQ(decryptText(wrapped, v.passphrase), v.plaintext);
}

TEST(TextCipherTest, WrongPassphraseIsRefused) {
  for (const Vector& v : loadVectors()) {
    std::string error;
    EXPECT_EQ(decryptText(v.ciphertext, v.passphrase + "x", &error), std::nullopt);
    EXPECT_NE(error.find("padding"), std::string::npos) << error;
  }
}

TEST(TextCipherTest, MalformedTextsAreRefusedWithAReason) {
  const Vector v = loadVectors().at(2);  // two blocks
  const std::vector<std::uint8_t> bytes = decoded(v.ciphertext);
  // `n` must not exceed the size of `bytes`, here 64 + 2 * 32 = 128.
  auto firstBytes = [&](std::size_t n) {
    return encoded(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + n));
  };
  struct Case {
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"", "too short"},
      {"not base64!", "Base64"},
      {v.ciphertext.substr(0, v.ciphertext.size() - 1), "Base64"},
      {"*" + v.ciphertext.substr(1), "Base64"},
      {firstBytes(64), "too short"},  // salt and iv, no block
      {firstBytes(95), "too short"},
      {firstBytes(64 + 33), "whole number"},
      {firstBytes(bytes.size() - 1), "whole number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(decryptText(c.text, v.passphrase, &error), std::nullopt) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

TEST(TextCipherTest, PaddingIsCheckedExactly) {
  // The first vector enciphers the empty text: one block of 32 bytes of value 32. Flipping bits
  // of the iv flips the same bits of that block after deciphering, which sets the padding to
  // any value we like.
  const Vector v = loadVectors().at(0);
  ASSERT_TRUE(v.plaintext.empty());
  auto withLastPaddingByte = [&](std::uint8_t wanted) {
    std::vector<std::uint8_t> bytes = decoded(v.ciphertext);
    // Offset 63 is the last byte of the iv. For a wanted 1 the mask is 32 ^ 1 = 33, and the
    // deciphered byte becomes 32 ^ 33 = 1.
    bytes[32 + 31] ^= static_cast<std::uint8_t>(32 ^ wanted);
    return encoded(bytes);
  };
  // 0, 33 and 255 lie outside 1 to 32. 2 and 31 are in range, but the bytes before the last still
  // hold 32, so each padding byte has to be compared.
  for (const std::uint8_t bad : {0, 2, 31, 33, 255}) {
    std::string error;
    EXPECT_EQ(decryptText(withLastPaddingByte(bad), v.passphrase, &error), std::nullopt)
        << int{bad};
    EXPECT_NE(error.find("padding"), std::string::npos) << error;
  }
  // One byte of padding is sound and leaves the other 31 as text.
  EXPECT_EQ(decryptText(withLastPaddingByte(1), v.passphrase), std::string(31, '\x20'));
}

TEST(TextCipherTest, DamagedBodyNeverDecipheresToTheOriginal) {
  const Vector v = loadVectors().at(3);
  std::vector<std::uint8_t> bytes = decoded(v.ciphertext);
  bytes[64 + 5] ^= 0x01;  // the first body block; CBC garbles it and one bit of the next
  const auto plain = decryptText(encoded(bytes), v.passphrase);
  ASSERT_TRUE(plain.has_value());  // the padding sits in the last block, which is intact
  EXPECT_NE(*plain, v.plaintext);
  // The damage reaches the first two blocks, 2 * 32 = 64 bytes, so the text from the third block
  // on must be intact. The entry has to be at least that long or `substr` throws.
  EXPECT_EQ(plain->substr(64), v.plaintext.substr(64));
}

}  // namespace
}  // namespace engine
