#include "promo/sdk/StringCipher.h"

#include "engine/cipher/TextCipher.h"

namespace PelloryAdSdk {

std::string StringCipher::Decrypt(const std::string& cipherText, const std::string& passPhrase) {
  // Surrounding white space (a trailing newline of a packaged file) is not part of the text.
  auto first = cipherText.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = cipherText.find_last_not_of(" \t\r\n");
  return engine::decryptText(cipherText.substr(first, last - first + 1), passPhrase).value_or("");
}

std::string StringCipher::Encrypt(const std::string& plainText, const std::string& passPhrase) {
  return engine::encryptText(plainText, passPhrase);
}

}  // namespace PelloryAdSdk
