/*
 * Reads numbers from text and from JSON values, giving back either the value or nothing plus a
 * reason. Text goes through readDecimal(), whose three outcomes the public readers turn into a
 * value or a message. The narrower text readers reuse the wider ones with tighter bounds, int32()
 * on integer() and float32() on real(), so their final casts stay in range.
 */
#include "engine/core/NumberParser.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// to_chars writes the fewest digits that read back as the same double and adds no terminator, so
// the string ends at result.ptr. 1e12 comes out as "1e+12".
std::string shortest(double v) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string rangeText(const std::string& min, const std::string& max) {
  return "out of range (" + min + " to " + max + ")";
}

// T appears only in the return type, so callers must name it, as in refuse<int>(...).
template <class T>
std::optional<T> refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return std::nullopt;
}

enum class Read { kOk, kNotNumber, kOutOfRange };

/// Reads the whole text as a T: one optional leading '+' (but not "+-5"), then what
/// from_chars takes. kOutOfRange when the text is a number too large for T.
template <class T>
Read readDecimal(std::string_view text, T* value) {
  // from_chars takes a leading '-' but no '+', so the plus is dropped here. Without the second
  // test "+-5" would then read as -5.
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return Read::kNotNumber;
  }
  if (text.empty()) return Read::kNotNumber;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, *value);
  // Tested before the range error, so digits too large for T followed by stray text count as no
  // number rather than as out of range.
  if (r.ptr != end) return Read::kNotNumber;
  if (r.ec == std::errc::result_out_of_range) return Read::kOutOfRange;
  return r.ec == std::errc() ? Read::kOk : Read::kNotNumber;
}

/// Why a text that is not a whole number was refused: "1.5" is a number, "x" is not.
std::string notWhole(std::string_view text) {
  double v = 0;
  Read read = readDecimal(text, &v);
  // from_chars also accepts "nan" and "inf" for a double; the finite test keeps them "not a
  // number". A value too large even for a double is still a number.
  bool real = read == Read::kOutOfRange || (read == Read::kOk && std::isfinite(v));
  return real ? "not a whole number" : "not a number";
}

}  // namespace

std::optional<std::int64_t> NumberParser::integer(std::string_view text, std::int64_t min,
                                                  std::int64_t max, std::string* why) {
  std::int64_t value = 0;
  Read read = readDecimal(text, &value);
  if (read == Read::kNotNumber) return refuse<std::int64_t>(why, notWhole(text));
  // Text too large for 64 bits and text merely outside the caller's bounds get the same message,
  // naming the caller's bounds.
  if (read == Read::kOutOfRange || value < min || value > max)
    return refuse<std::int64_t>(why, rangeText(std::to_string(min), std::to_string(max)));
  return value;
}

std::optional<std::uint64_t> NumberParser::unsignedInteger(std::string_view text,
                                                           std::string* why) {
  std::uint64_t value = 0;
  Read read = readDecimal(text, &value);
  if (read == Read::kNotNumber) {
    // "-1" is a number below the range rather than no number at all.
    std::int64_t negative = 0;
    // The unsigned read stops at a minus sign, so the text is tried again as signed. "-1" succeeds
    // and becomes out of range, while "-1.5" fails again and is reported as not a whole number.
    if (readDecimal(text, &negative) == Read::kNotNumber)
      return refuse<std::uint64_t>(why, notWhole(text));
    read = Read::kOutOfRange;
  }
  if (read == Read::kOutOfRange)
    return refuse<std::uint64_t>(
        why, rangeText("0", std::to_string(std::numeric_limits<std::uint64_t>::max())));
  return value;
}

std::optional<int> NumberParser::int32(std::string_view text, std::string* why) {
  auto v = integer(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), why);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<double> NumberParser::real(std::string_view text, double min, double max,
                                         std::string* why) {
  double value = 0;
  Read read = readDecimal(text, &value);
  if (read == Read::kNotNumber) return refuse<double>(why, "not a number");
  // Must come before the range test: NaN compares false with both bounds and would pass it.
  if (read == Read::kOk && !std::isfinite(value)) return refuse<double>(why, "not finite");
  if (read == Read::kOutOfRange || value < min || value > max)
    return refuse<double>(why, rangeText(shortest(min), shortest(max)));
  return value;
}

std::optional<float> NumberParser::float32(std::string_view text, std::string* why) {
  auto v = real(text, -kFloatLimit, kFloatLimit, why);
  if (!v) return std::nullopt;
  // The limit of 1e12 lies well inside float's range, so the cast can round but not overflow.
  return static_cast<float>(*v);
}

std::optional<int> NumberParser::jsonInt32(const nlohmann::json& value, std::string* why) {
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  const std::string range = rangeText(std::to_string(kMin), std::to_string(kMax));
  // Tested first because is_number_integer() is also true for unsigned values, and one above the
  // signed 64-bit maximum would wrap if read as int64.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMax)) return refuse<int>(why, range);
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v < kMin || v > kMax) return refuse<int>(why, range);
    return static_cast<int>(v);
  }
  if (!value.is_number()) return refuse<int>(why, "not a number");
  double d = value.get<double>();
  if (!std::isfinite(d)) return refuse<int>(why, "not finite");
  if (d != std::trunc(d)) return refuse<int>(why, "not a whole number");
  // Both int limits are exact as doubles, so the comparison is precise. 4.0 gives 4, 4.5 was
  // refused above as not whole, and 3e9 is refused here.
  if (d < static_cast<double>(kMin) || d > static_cast<double>(kMax))
    return refuse<int>(why, range);
  return static_cast<int>(d);
}

std::optional<float> NumberParser::jsonFloat32(const nlohmann::json& value, std::string* why) {
  if (!value.is_number()) return refuse<float>(why, "not a number");
  double d = value.get<double>();
  if (!std::isfinite(d)) return refuse<float>(why, "not finite");
  if (std::fabs(d) > kFloatLimit)
    return refuse<float>(why, rangeText(shortest(-kFloatLimit), shortest(kFloatLimit)));
  return static_cast<float>(d);
}

std::int64_t NumberParser::saturatingRound(double v) {
  // NaN would fail both comparisons below and reach the cast, which is undefined for it.
  // Infinities need no case of their own, since the comparisons clamp them.
  if (std::isnan(v)) return 0;
  // Follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
  double r = std::nearbyint(v);
  // 2^63 is the first double past the range; -2^63 itself is still in it.
  if (r >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  if (r < -0x1p63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

}  // namespace engine
