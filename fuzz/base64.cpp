// Base64: the input decoded as text, and encoded as bytes and decoded back.
#include "engine/cipher/Base64.h"

#include <algorithm>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Any bytes encode, and decode back to themselves.
  const std::string encoded = engine::encodeBase64(data, size);
  const auto back = engine::decodeBase64(encoded);
  if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data))
    __builtin_trap();

  // Any text either decodes or is refused; what decodes encodes to a text that decodes to
  // the same bytes (the first encoding need not be canonical: unused bits may be set).
  const auto decoded = engine::decodeBase64(fuzzing::asText(data, size));
  if (!decoded) return 0;
  const auto again = engine::decodeBase64(engine::encodeBase64(decoded->data(), decoded->size()));
  if (!again || *again != *decoded) __builtin_trap();
  return 0;
}
