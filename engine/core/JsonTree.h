#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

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

/// A JSON text read once into one flat table of values. Reading checks the text as strictly
/// as the JSON library does (UTF-8, escapes, number syntax, nothing after the value); numbers
/// are read with std::from_chars, keys and texts stay views of the text unless they hold
/// escapes. Nesting is not limited by the stack: the reader keeps its own.
class JsonTree {
 public:
  /// Takes the text and reads it; false with the reason ("line 3, column 7: ...") when it
  /// is not one well-formed JSON value, or a number is too large for a double.
  bool parse(std::string text, std::string* why);
  /// The same value as a parsed document of the JSON library.
  static JsonTree fromJson(const nlohmann::json& document);

  /// The top value; only meaningful after a successful parse.
  JsonValue root() const { return {this, 0}; }
  /// Values in the tree, for sizing caches.
  std::size_t valueCount() const { return nodes_.size(); }

 private:
  friend class JsonValue;
  friend class JsonReader;
  friend class JsonCopier;

  /// A view of a text: an offset and length in the source text, or (kDecoded set) in the
  /// decoded texts of the strings that held escapes.
  struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  static constexpr std::uint32_t kDecoded = 1u << 31;

  struct Node {
    JsonKind kind = JsonKind::Null;
    /// A member whose key comes again later in its object (the later one counts).
    bool replaced = false;
    /// Entries or members (not counting replaced ones).
    std::uint32_t size = 0;
    /// Index just past this value and everything inside it.
    std::uint32_t end = 0;
    /// The key, when the value is a member of an object.
    TextRef key;
    union {
      bool boolean;
      std::uint64_t unsignedValue;
      std::int64_t integerValue;
      double realValue;
      TextRef text;
    };
    Node() : unsignedValue(0) {}
  };

  std::string_view view(TextRef ref) const {
    const std::string& from = (ref.offset & kDecoded) ? decoded_ : text_;
    return std::string_view(from).substr(ref.offset & ~kDecoded, ref.length);
  }

  std::string text_;
  std::string decoded_;
  std::vector<Node> nodes_;
};

}  // namespace engine
