#pragma once

#include <string>

namespace PelloryAdSdk {

/// Deciphers the SDK's configuration texts (Base64 of salt, iv and Rijndael-256 ciphertext).
class StringCipher {
 public:
  /// The plaintext, or empty text when the input is not valid Base64 or does not decipher.
  static std::string Decrypt(const std::string& cipherText, const std::string& passPhrase);
  /// The reverse, with a fresh random salt and iv (tools and tests).
  static std::string Encrypt(const std::string& plainText, const std::string& passPhrase);
};

}  // namespace PelloryAdSdk
