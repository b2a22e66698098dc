#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonValue.h"

namespace engine {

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
