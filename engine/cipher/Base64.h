#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Standard Base64 (RFC 4648 alphabet, '=' padding) of `bytes`, on one line.
std::string encodeBase64(const std::uint8_t* bytes, std::size_t size);

/// Decodes standard Base64. ASCII white space anywhere is skipped, since configuration texts
/// may arrive wrapped into lines. Anything else outside the alphabet, padding anywhere but at
/// the end, or a length that is not a whole number of four-character groups gives nullopt.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace engine
