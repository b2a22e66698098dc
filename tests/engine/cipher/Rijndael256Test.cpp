#include <gtest/gtest.h>

#include "engine/cipher/Rijndael256.h"

namespace engine {
namespace {

// The known answers of the whole block cipher are in TextCipherTest; these cover the parts
// that the configuration texts alone would not pin down.

Rijndael256::Block counting(std::uint8_t start) {
  Rijndael256::Block block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(start + i);
  return block;
}

TEST(Rijndael256Test, DecryptUndoesEncrypt) {
  for (const std::uint8_t seed : {0, 1, 0x80, 0xff}) {
    const Rijndael256 cipher(counting(seed));
    for (const std::uint8_t start : {0, 0x11, 0xe0}) {
      const Rijndael256::Block plain = counting(start);
      const Rijndael256::Block enciphered = cipher.encryptBlock(plain);
      EXPECT_NE(enciphered, plain);
      EXPECT_EQ(cipher.decryptBlock(enciphered), plain);
    }
  }
}

TEST(Rijndael256Test, EveryKeyBitAndBlockBitMatters) {
  const Rijndael256::Key key = counting(7);
  const Rijndael256::Block plain = counting(42);
  const Rijndael256::Block reference = Rijndael256(key).encryptBlock(plain);
  for (std::size_t bit = 0; bit < 256; ++bit) {
    Rijndael256::Key otherKey = key;
    otherKey[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    Rijndael256::Block otherPlain = plain;
    otherPlain[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    // A full-width cipher spreads one bit over the whole block: no byte stays put by chance
    // more than a few times in 32.
    auto bytesThatStayed = [&](const Rijndael256::Block& other) {
      int same = 0;
      for (std::size_t i = 0; i < other.size(); ++i) same += other[i] == reference[i] ? 1 : 0;
      return same;
    };
    EXPECT_LE(bytesThatStayed(Rijndael256(otherKey).encryptBlock(plain)), 4) << "key bit " << bit;
    EXPECT_LE(bytesThatStayed(Rijndael256(key).encryptBlock(otherPlain)), 4) << "text bit " << bit;
  }
}

}  // namespace
}  // namespace engine
