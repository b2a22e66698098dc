#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// The packaged configuration and privacy texts are enciphered this way:
///   key  = PBKDF2-HMAC-SHA1(passphrase, salt, 1000 iterations, 32 bytes)
///   body = Rijndael-256/256 in CBC mode over the text with PKCS#7 padding to 32-byte blocks
///   text = Base64(salt (32 bytes) | iv (32 bytes) | body)
/// Texts are UTF-8 and are passed through as bytes.

/// Sizes of the random salt and initialisation vector that lead every enciphered text.
inline constexpr std::size_t kCipherSaltSize = 32;
inline constexpr std::size_t kCipherIvSize = 32;
using CipherSalt = std::array<std::uint8_t, kCipherSaltSize>;
using CipherIv = std::array<std::uint8_t, kCipherIvSize>;

/// Deciphers a text made by encryptText(). Returns nullopt, with the reason in `error` when
/// given, for text that is not Base64, is too short to hold salt, iv and a block, is not a
/// whole number of blocks, or whose padding is wrong after deciphering (almost always a wrong
/// passphrase). Never reads past the input, whatever it holds.
std::optional<std::string> decryptText(const std::string& base64, const std::string& passphrase,
                                       std::string* error = nullptr);

/// Enciphers with the given salt and iv. Tools and known-answer tests use this; anything that
/// ships new texts should use the overload that draws them at random.
std::string encryptText(const std::string& plaintext, const std::string& passphrase,
                        const CipherSalt& salt, const CipherIv& iv);

/// Enciphers with a fresh random salt and iv from OpenSSL's generator. Throws
/// std::runtime_error if the generator cannot deliver, rather than enciphering with a weak iv.
std::string encryptText(const std::string& plaintext, const std::string& passphrase);

}  // namespace engine
