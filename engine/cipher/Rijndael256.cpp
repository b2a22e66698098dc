#include "engine/cipher/Rijndael256.h"

#include <openssl/crypto.h>

namespace engine {

namespace {

using Table = std::array<std::uint8_t, 256>;
using Block = Rijndael256::Block;

/// Multiplication in GF(2^8) modulo Rijndael's polynomial x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if ((b & 1) != 0) product ^= a;
    const bool carry = (a & 0x80) != 0;
    a = static_cast<std::uint8_t>(a << 1);
    if (carry) a ^= 0x1b;
    b >>= 1;
  }
  return product;
}

constexpr std::uint8_t rotateLeft(std::uint8_t value, int count) {
  return static_cast<std::uint8_t>((value << count) | (value >> (8 - count)));
}

/// The S-box from its definition (multiplicative inverse, then the affine map), so there is no
/// hand-typed table to get a digit wrong in.
constexpr Table makeSubstitution() {
  Table box{};
  for (int value = 0; value < 256; ++value) {
    // a^254 is the inverse of a in GF(2^8), and maps 0 to 0 as Rijndael wants.
    std::uint8_t inverse = 1;
    auto base = static_cast<std::uint8_t>(value);
    for (int exponent = 254; exponent > 0; exponent >>= 1) {
      if ((exponent & 1) != 0) inverse = multiply(inverse, base);
      base = multiply(base, base);
    }
    box[value] =
        static_cast<std::uint8_t>(inverse ^ rotateLeft(inverse, 1) ^ rotateLeft(inverse, 2) ^
                                  rotateLeft(inverse, 3) ^ rotateLeft(inverse, 4) ^ 0x63);
  }
  return box;
}

constexpr Table invert(const Table& box) {
  Table inverse{};
  for (int value = 0; value < 256; ++value) inverse[box[value]] = static_cast<std::uint8_t>(value);
  return inverse;
}

constexpr Table multiplicationBy(std::uint8_t factor) {
  Table table{};
  for (int value = 0; value < 256; ++value) {
    table[value] = multiply(static_cast<std::uint8_t>(value), factor);
  }
  return table;
}

constexpr Table kSubstitution = makeSubstitution();
constexpr Table kInverseSubstitution = invert(kSubstitution);
constexpr Table kTimes2 = multiplicationBy(2);
constexpr Table kTimes3 = multiplicationBy(3);
constexpr Table kTimes9 = multiplicationBy(9);
constexpr Table kTimes11 = multiplicationBy(11);
constexpr Table kTimes13 = multiplicationBy(13);
constexpr Table kTimes14 = multiplicationBy(14);

// Entries every Rijndael description lists, as a guard on the generator.
static_assert(kSubstitution[0x00] == 0x63 && kSubstitution[0x01] == 0x7c &&
              kSubstitution[0x53] == 0xed && kSubstitution[0xff] == 0x16);
static_assert(kInverseSubstitution[0x63] == 0x00);

constexpr int kColumns = 8;   // Nb
constexpr int kKeyWords = 8;  // Nk
/// How far each state row turns left; with eight columns the offsets are 0, 1, 3 and 4
/// (AES's 0, 1, 2, 3 hold only for four columns).
constexpr std::array<int, 4> kRowShift = {0, 1, 3, 4};

// The state is the block as eight columns of four bytes: byte i is row i % 4 of column i / 4.
constexpr std::size_t at(int row, int column) {
  return static_cast<std::size_t>(column * 4 + row);
}

void addRoundKey(Block& state, const Block& roundKey) {
  for (std::size_t i = 0; i < state.size(); ++i) state[i] ^= roundKey[i];
}

void substitute(Block& state, const Table& box) {
  for (auto& byte : state) byte = box[byte];
}

void shiftRows(Block& state, bool inverse) {
  for (int row = 1; row < 4; ++row) {
    std::array<std::uint8_t, kColumns> turned{};
    for (int column = 0; column < kColumns; ++column) {
      const int shift = inverse ? kColumns - kRowShift[row] : kRowShift[row];
      turned[column] = state[at(row, (column + shift) % kColumns)];
    }
    for (int column = 0; column < kColumns; ++column) state[at(row, column)] = turned[column];
  }
}

void mixColumns(Block& state) {
  for (int column = 0; column < kColumns; ++column) {
    const std::uint8_t a0 = state[at(0, column)], a1 = state[at(1, column)];
    const std::uint8_t a2 = state[at(2, column)], a3 = state[at(3, column)];
    state[at(0, column)] = kTimes2[a0] ^ kTimes3[a1] ^ a2 ^ a3;
    state[at(1, column)] = a0 ^ kTimes2[a1] ^ kTimes3[a2] ^ a3;
    state[at(2, column)] = a0 ^ a1 ^ kTimes2[a2] ^ kTimes3[a3];
    state[at(3, column)] = kTimes3[a0] ^ a1 ^ a2 ^ kTimes2[a3];
  }
}

void inverseMixColumns(Block& state) {
  for (int column = 0; column < kColumns; ++column) {
    const std::uint8_t a0 = state[at(0, column)], a1 = state[at(1, column)];
    const std::uint8_t a2 = state[at(2, column)], a3 = state[at(3, column)];
    state[at(0, column)] = kTimes14[a0] ^ kTimes11[a1] ^ kTimes13[a2] ^ kTimes9[a3];
    state[at(1, column)] = kTimes9[a0] ^ kTimes14[a1] ^ kTimes11[a2] ^ kTimes13[a3];
    state[at(2, column)] = kTimes13[a0] ^ kTimes9[a1] ^ kTimes14[a2] ^ kTimes11[a3];
    state[at(3, column)] = kTimes11[a0] ^ kTimes13[a1] ^ kTimes9[a2] ^ kTimes14[a3];
  }
}

}  // namespace

Rijndael256::Rijndael256(const Key& key) {
  // The key schedule works on 4-byte words; round key r is words 8r to 8r + 7, which in the
  // column layout above is exactly bytes 32r to 32r + 31.
  constexpr int kWords = kColumns * (kRounds + 1);
  std::array<std::array<std::uint8_t, 4>, kWords> words{};
  for (int i = 0; i < kKeyWords; ++i) {
    for (int b = 0; b < 4; ++b) words[i][b] = key[static_cast<std::size_t>(4 * i + b)];
  }
  std::uint8_t roundConstant = 0x01;
  for (int i = kKeyWords; i < kWords; ++i) {
    std::array<std::uint8_t, 4> word = words[i - 1];
    if (i % kKeyWords == 0) {
      word = {kSubstitution[word[1]], kSubstitution[word[2]], kSubstitution[word[3]],
              kSubstitution[word[0]]};
      word[0] ^= roundConstant;
      roundConstant = kTimes2[roundConstant];
    } else if (i % kKeyWords == 4) {
      // The extra substitution that keys longer than six words get.
      for (auto& byte : word) byte = kSubstitution[byte];
    }
    for (int b = 0; b < 4; ++b) words[i][b] = words[i - kKeyWords][b] ^ word[b];
  }
  for (int i = 0; i < kWords; ++i) {
    for (int b = 0; b < 4; ++b) {
      roundKeys_[static_cast<std::size_t>(i / kColumns)]
                [static_cast<std::size_t>((i % kColumns) * 4 + b)] = words[i][b];
    }
  }
  OPENSSL_cleanse(words.data(), sizeof words);
}

Rijndael256::~Rijndael256() {
  OPENSSL_cleanse(roundKeys_.data(), sizeof roundKeys_);
}

Rijndael256::Block Rijndael256::encryptBlock(const Block& plain) const {
  Block state = plain;
  addRoundKey(state, roundKeys_[0]);
  for (int round = 1; round < kRounds; ++round) {
    substitute(state, kSubstitution);
    shiftRows(state, false);
    mixColumns(state);
    addRoundKey(state, roundKeys_[round]);
  }
  substitute(state, kSubstitution);
  shiftRows(state, false);
  addRoundKey(state, roundKeys_[kRounds]);
  return state;
}

Rijndael256::Block Rijndael256::decryptBlock(const Block& cipher) const {
  Block state = cipher;
  addRoundKey(state, roundKeys_[kRounds]);
  for (int round = kRounds - 1; round > 0; --round) {
    shiftRows(state, true);
    substitute(state, kInverseSubstitution);
    addRoundKey(state, roundKeys_[round]);
    inverseMixColumns(state);
  }
  shiftRows(state, true);
  substitute(state, kInverseSubstitution);
  addRoundKey(state, roundKeys_[0]);
  return state;
}

}  // namespace engine
