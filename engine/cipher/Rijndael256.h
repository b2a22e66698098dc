#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds). This is not
/// AES: AES fixed the block at 128 bits, and the packaged configuration was enciphered with
/// the wide-block variant, so no library cipher reads it.
///
/// Block cipher only; chaining and padding live in TextCipher.
class Rijndael256 {
 public:
  /// Block and key size in bytes.
  static constexpr std::size_t kBlockSize = 32;
  static constexpr std::size_t kKeySize = 32;

  using Block = std::array<std::uint8_t, kBlockSize>;
  using Key = std::array<std::uint8_t, kKeySize>;

  /// Expands the key into the round keys once, so each block costs only the rounds.
  explicit Rijndael256(const Key& key);
  /// Wipes the round keys.
  ~Rijndael256();
  Rijndael256(const Rijndael256&) = delete;
  Rijndael256& operator=(const Rijndael256&) = delete;

  /// Enciphers one block.
  Block encryptBlock(const Block& plain) const;
  /// Deciphers one block; the inverse of encryptBlock() under the same key.
  Block decryptBlock(const Block& cipher) const;

 private:
  static constexpr int kRounds = 14;
  /// Nb * (Nr + 1) round-key bytes, laid out as the blocks they are added to.
  std::array<Block, kRounds + 1> roundKeys_{};
};

}  // namespace engine
