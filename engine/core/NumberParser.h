#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The one place numbers from outside are read: console arguments, field `set` texts, the
/// command line and scene files. A number is either taken whole or refused with a reason;
/// it is never wrapped, never cut to the part that parsed, never NaN or infinite, and never
/// so large that the arithmetic done on it overflows.
///
/// Texts are plain decimals: an optional sign, digits, for reals an optional fraction and
/// exponent ("-3", "+2.5", "1e6"). Blanks, hexadecimal, "nan" and "inf" are refused.
class NumberParser {
 public:
  /// Largest magnitude of a float read from outside when nothing tighter applies. Far past
  /// any distance, time, price or count in the game (so a count-down of three billion still
  /// runs), and far below where float arithmetic on it (products, squares) overflows.
  static constexpr double kFloatLimit = 1e12;

  /// A whole number within [min, max]. `why` gets the reason when the text is refused:
  /// "not a number", "not a whole number" or "out of range (min to max)".
  static std::optional<std::int64_t> integer(std::string_view text, std::int64_t min,
                                             std::int64_t max, std::string* why = nullptr);
  /// A whole number in the full unsigned 64-bit range, without a sign (seeds).
  static std::optional<std::uint64_t> unsignedInteger(std::string_view text,
                                                      std::string* why = nullptr);
  /// A 32-bit signed integer.
  static std::optional<int> int32(std::string_view text, std::string* why = nullptr);
  /// A finite real within [min, max]; "not finite" for NaN and infinities.
  static std::optional<double> real(std::string_view text, double min, double max,
                                    std::string* why = nullptr);
  /// A float of magnitude at most kFloatLimit.
  static std::optional<float> float32(std::string_view text, std::string* why = nullptr);

  /// A scene-file value for a 32-bit integer: a JSON integer in range, or a number with a
  /// decimal point that is whole ("4.0"); anything else is refused with a reason.
  static std::optional<int> jsonInt32(const nlohmann::json& value, std::string* why = nullptr);
  /// A scene-file value for a float: a JSON number of magnitude at most kFloatLimit.
  static std::optional<float> jsonFloat32(const nlohmann::json& value, std::string* why = nullptr);

  /// `v` rounded to the nearest whole number (halves to the even one) and held within the
  /// 64-bit range; NaN gives 0. For showing a float as a whole number without overflow.
  static std::int64_t saturatingRound(double v);
};

}  // namespace engine
