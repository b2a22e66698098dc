/*
 * Enciphers and deciphers texts with a passphrase. Both directions derive the key from the
 * passphrase and salt, then chain 32-byte blocks through Rijndael256, with Base64 as the outer
 * layer. Salt and iv travel unenciphered ahead of the body, so decryptText() needs nothing but the
 * passphrase. Bad input to decryptText() comes back as nullopt with a reason, while encryptText()
 * throws when OpenSSL fails.
 */
#include "engine/cipher/TextCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/cipher/Base64.h"
#include "engine/cipher/Rijndael256.h"

namespace engine {

namespace {

using Block = Rijndael256::Block;
constexpr std::size_t kBlockSize = Rijndael256::kBlockSize;
// Part of the text format: another count derives another key, and existing texts no longer
// decipher.
constexpr int kIterations = 1000;
// Salt is at bytes 0 to 31, iv at 32 to 63, and the body starts at 64.
constexpr std::size_t kHeaderSize = kCipherSaltSize + kCipherIvSize;
static_assert(kCipherIvSize == kBlockSize, "CBC chains from an iv of one block");

/// The key, wiped when it goes out of scope so it does not linger in freed memory.
struct DerivedKey {
  Rijndael256::Key bytes{};
  ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// `salt` must point to kCipherSaltSize bytes. On false the key must not be used, so both callers
// stop there.
bool deriveKey(const std::string& passphrase, const std::uint8_t* salt, DerivedKey* key) {
  return PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), salt,
                                static_cast<int>(kCipherSaltSize), kIterations,
                                static_cast<int>(key->bytes.size()), key->bytes.data()) == 1;
}

// The caller guarantees kBlockSize readable bytes; no length is checked here.
Block loadBlock(const std::uint8_t* bytes) {
  Block block;
  std::copy_n(bytes, kBlockSize, block.begin());
  return block;
}

void xorInto(Block& block, const Block& other) {
  for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= other[i];
}

// Returns nullopt so that a caller can record the reason and leave in one statement.
std::optional<std::string> fail(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> decryptText(const std::string& base64, const std::string& passphrase,
                                       std::string* error) {
  const std::optional<std::vector<std::uint8_t>> decoded = decodeBase64(base64);
  if (!decoded) return fail(error, "enciphered text is not valid Base64");
  const std::vector<std::uint8_t>& data = *decoded;
  // The minimum is 64 + 32 = 96 bytes. Checking it first keeps the unsigned subtraction below from
  // wrapping and ensures that the deciphered text has a last byte to read.
  if (data.size() < kHeaderSize + kBlockSize) {
    return fail(error, "enciphered text is too short: " + std::to_string(data.size()) +
                           " bytes, at least " + std::to_string(kHeaderSize + kBlockSize) +
                           " needed for salt, iv and one block");
  }
  const std::size_t bodySize = data.size() - kHeaderSize;
  if (bodySize % kBlockSize != 0) {
    return fail(error, "enciphered text is not a whole number of 32-byte blocks (" +
                           std::to_string(bodySize) + " bytes after salt and iv)");
  }

  DerivedKey key;
  if (!deriveKey(passphrase, data.data(), &key)) return fail(error, "key derivation failed");
  const Rijndael256 cipher(key.bytes);

  std::string plain(bodySize, '\0');
  // The first block has no predecessor, so the iv stands in for it.
  Block previous = loadBlock(data.data() + kCipherSaltSize);
  for (std::size_t offset = 0; offset < bodySize; offset += kBlockSize) {
    const Block enciphered = loadBlock(data.data() + kHeaderSize + offset);
    Block block = cipher.decryptBlock(enciphered);
    xorInto(block, previous);
    std::memcpy(plain.data() + offset, block.data(), kBlockSize);
    // The chain runs over enciphered blocks, so this keeps the input block and not the deciphered
    // one.
    previous = enciphered;
  }

  // PKCS#7: the last byte says how many bytes of padding there are, 1 to a whole block, and
  // each of them holds that count. A wrong passphrase almost never leaves that intact.
  const auto padding = static_cast<unsigned char>(plain.back());
  // The range test comes first: with a count of at most 32 and a body of at least 32 bytes,
  // plain.end() - padding stays inside the string.
  const bool paddingIsSound = padding >= 1 && padding <= kBlockSize &&
                              std::all_of(plain.end() - padding, plain.end(), [padding](char c) {
                                return static_cast<unsigned char>(c) == padding;
                              });
  if (!paddingIsSound) {
    return fail(error, "enciphered text has wrong padding (wrong passphrase or damaged text)");
  }
  // A single block that is all padding leaves an empty string, which is a valid result and
  // distinct from nullopt.
  plain.resize(plain.size() - padding);
  return plain;
}

std::string encryptText(const std::string& plaintext, const std::string& passphrase,
                        const CipherSalt& salt, const CipherIv& iv) {
  DerivedKey key;
  if (!deriveKey(passphrase, salt.data(), &key)) throw std::runtime_error("key derivation failed");
  const Rijndael256 cipher(key.bytes);

  // Always at least one byte of padding, so a text that fills whole blocks gains a full block.
  const std::size_t padding = kBlockSize - plaintext.size() % kBlockSize;
  // The whole buffer starts out filled with the padding value, so what the copies below leave
  // untouched is already the padding. A 5-byte text gets 27 bytes of it and a 96-byte buffer; a
  // 32-byte text gets 32 and a 128-byte buffer.
  std::vector<std::uint8_t> data(kHeaderSize + plaintext.size() + padding,
                                 static_cast<std::uint8_t>(padding));
  std::copy(salt.begin(), salt.end(), data.begin());
  std::copy(iv.begin(), iv.end(), data.begin() + kCipherSaltSize);
  std::copy(plaintext.begin(), plaintext.end(), data.begin() + kHeaderSize);

  Block previous = iv;
  // Enciphers in place, starting past the header so that salt and iv stay readable for
  // decryptText().
  for (std::size_t offset = kHeaderSize; offset < data.size(); offset += kBlockSize) {
    Block block = loadBlock(data.data() + offset);
    xorInto(block, previous);
    // The result is both this block's output and the value mixed into the next one, so the blocks
    // must be handled in order.
    previous = cipher.encryptBlock(block);
    std::copy(previous.begin(), previous.end(), data.begin() + static_cast<long>(offset));
  }
  return encodeBase64(data.data(), data.size());
}

std::string encryptText(const std::string& plaintext, const std::string& passphrase) {
  CipherSalt salt;
  CipherIv iv;
  // Both draws must succeed before anything is enciphered, since the arrays start uninitialised.
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
      RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
    throw std::runtime_error("the random generator could not supply a salt and iv");
  }
  return encryptText(plaintext, passphrase, salt, iv);
}

}  // namespace engine
