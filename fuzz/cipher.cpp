// The cipher text decoder: the input as an enciphered text, or (first byte odd) as the
// decoded bytes themselves, so most inputs get past Base64 to the length, block and padding
// checks. A text that deciphers must encipher back to itself under the same salt and iv.
#include <algorithm>

#include "FuzzSupport.h"
#include "engine/cipher/Base64.h"
#include "engine/cipher/TextCipher.h"

namespace {
// The known-answer vectors' passphrase, so the seeds decipher and the round trip is checked.
const std::string kPassphrase = "K7mQ2xP9vL4nR8tW";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool raw = (data[0] & 1) != 0;
  const std::string text =
      raw ? engine::encodeBase64(data + 1, size - 1) : fuzzing::asText(data + 1, size - 1);
  std::string error;
  const std::optional<std::string> plain = engine::decryptText(text, kPassphrase, &error);
  if (!plain) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const std::vector<std::uint8_t> bytes = *engine::decodeBase64(text);
  engine::CipherSalt salt;
  engine::CipherIv iv;
  std::copy_n(bytes.begin(), salt.size(), salt.begin());
  std::copy_n(bytes.begin() + salt.size(), iv.size(), iv.begin());
  if (engine::encryptText(*plain, kPassphrase, salt, iv) !=
      engine::encodeBase64(bytes.data(), bytes.size()))
    __builtin_trap();
  return 0;
}
