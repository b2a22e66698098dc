#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class JsonTree;

/// What a JSON value is. Numbers keep the three kinds the JSON library tells apart, so a
/// value handed on to it reads exactly as if that library had parsed the text.
enum class JsonKind : std::uint8_t { Null, Boolean, Unsigned, Integer, Real, Text, List, Object };

/// One value of a parsed tree: a small handle, valid while its tree lives.
class JsonValue {
 public:
  JsonValue() = default;
  JsonValue(const JsonTree* tree, std::uint32_t index) : tree_(tree), index_(index) {}

  /// False for the value of a look-up that found nothing.
  explicit operator bool() const { return tree_ != nullptr; }
  JsonKind kind() const;
  bool isObject() const { return kind() == JsonKind::Object; }
  bool isList() const { return kind() == JsonKind::List; }
  bool isText() const { return kind() == JsonKind::Text; }
  bool isBoolean() const { return kind() == JsonKind::Boolean; }
  bool isNumber() const;
  /// A whole number of the text (no fraction or exponent), as the JSON library sees it.
  bool isWholeNumber() const { return kind() == JsonKind::Unsigned || kind() == JsonKind::Integer; }

  bool boolean() const;
  /// Any number as a double; 0 for anything else.
  double number() const;
  /// A whole number held within the 64-bit signed range; 0 for anything else.
  std::int64_t wholeNumber() const;
  /// The text of a text value; empty for anything else.
  std::string_view text() const;

  /// Entries of a list, or members of an object (duplicate keys: the last one counts).
  std::uint32_t size() const;
  /// The key of this value when it is a member of an object.
  std::string_view key() const;
  /// The member of that key (the last of that key), or a false value.
  JsonValue find(std::string_view key) const;

  /// Walks the entries of a list or the members of an object, in the order of the text.
  class Iterator {
   public:
    Iterator(const JsonTree* tree, std::uint32_t index, std::uint32_t end);
    JsonValue operator*() const { return {tree_, index_}; }
    Iterator& operator++();
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    void skipReplaced();
    const JsonTree* tree_;
    std::uint32_t index_;
    std::uint32_t end_;
  };
  Iterator begin() const;
  Iterator end() const;

  /// The value as the JSON library's own document (a copy). Values nested deeper than
  /// kMaxCopyDepth are refused with std::runtime_error rather than run the stack out.
  nlohmann::json toJson() const;
  static constexpr int kMaxCopyDepth = 256;

 private:
  nlohmann::json copy(int depth) const;
  const JsonTree* tree_ = nullptr;
  std::uint32_t index_ = 0;
};

}  // namespace engine
