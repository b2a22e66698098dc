/*
 * Turns JSON, from text or from a document of the JSON library, into one flat table where a
 * container is followed directly by everything inside it. Each node's `end` gives the index past
 * its subtree, so a walk can step over a nested value without visiting it. The reader alternates
 * between reading a value and closing whatever ends after it, with the open containers on its own
 * stack; the copier does the same with a stack of iterators. Keys and texts are kept as offsets
 * into the tree's two strings, so growing or moving those strings does not break them. A syntax
 * error is thrown inside the reader and becomes a false result with a position.
 */
#include "engine/core/JsonTree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// Length of the well-formed UTF-8 sequence (RFC 3629: no overlong forms, no surrogates,
/// nothing past U+10FFFF) of two to four bytes that starts at `s`, or 0.
std::size_t utf8Length(const unsigned char* s, const unsigned char* end) {
  auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
  // `s` must lie before `end`, as the first byte is read without a check.
  std::size_t left = static_cast<std::size_t>(end - s);
  unsigned char c = s[0];
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (in(c, 0xC2, 0xDF)) return left >= 2 && in(s[1], 0x80, 0xBF) ? 2 : 0;
  if (in(c, 0xE0, 0xEF)) {
    if (left < 3) return 0;
    // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
    // encode a surrogate.
    unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return in(s[1], lo, hi) && in(s[2], 0x80, 0xBF) ? 3 : 0;
  }
  if (in(c, 0xF0, 0xF4)) {
    if (left < 4) return 0;
    // 0xF0 0x90 starts at U+10000, the first code point that needs four bytes, and 0xF4 0x8F ends
    // at U+10FFFF.
    unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return in(s[1], lo, hi) && in(s[2], 0x80, 0xBF) && in(s[3], 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Does not check `cp`; the caller has already ruled out lone surrogates. 0xE9 takes the two-byte
// branch and gives 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

/// Reads a text into the tree's table with a stack of its own, so any nesting costs memory
/// rather than stack.
class JsonReader {
 public:
  explicit JsonReader(JsonTree& tree) : tree_(tree), text_(tree.text_), n_(text_.size()) {}

  bool run(std::string* why) {
    try {
      read();
      return true;
    } catch (const Failure& f) {
      if (why) *why = where(f.at) + f.what;
      return false;
    }
  }

 private:
  using Node = JsonTree::Node;
  using TextRef = JsonTree::TextRef;
  // `what` is a bare pointer, so fail() must be given text that outlives the throw, such as a
  // literal.
  struct Failure {
    std::size_t at;
    const char* what;
  };

  [[noreturn]] void fail(const char* what) const { throw Failure{p_, what}; }

  std::string where(std::size_t at) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < n_; ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
  }

  void skipBlanks() {
    while (p_ < n_) {
      char c = text_[p_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++p_;
    }
  }

  // Appends a node and returns its index. Callers keep the index, since a later append can move
  // the table and leave references dangling.
  std::uint32_t newNode() {
    if (tree_.nodes_.size() >= std::numeric_limits<std::uint32_t>::max() / 2)
      fail("too many values");
    auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
    tree_.nodes_.emplace_back().end = index + 1;  // a list or object moves it on closing
    // The new value counts towards the innermost open container, so this has to run before a new
    // container is itself pushed on `open_`.
    if (!open_.empty()) ++tree_.nodes_[open_.back()].size;
    // Hands over the key that readKey() left waiting, and clears the flag so that list entries get
    // none.
    if (haveKey_) {
      tree_.nodes_.back().key = key_;
      haveKey_ = false;
    }
    return index;
  }

  void read() {
    // Skips a UTF-8 byte order mark.
    if (n_ >= 3 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) p_ = 3;
    // Keeps offsets into the text below 2^31, leaving the top bit free for kDecoded.
    if (n_ > std::numeric_limits<std::uint32_t>::max() / 2) fail("the text is too long");
    // A guess to save regrowth, not a limit: a text of 1200 bytes reserves 116 nodes.
    tree_.nodes_.reserve(n_ / 12 + 16);
    while (true) {
      if (readValue()) continue;  // an opened list or object: its first entry comes next
      if (!closeAndAdvance()) break;
    }
    skipBlanks();
    if (p_ != n_) fail("unexpected text after the value");
  }

  /// Reads one value; true when it opened a list or object whose first entry is next.
  bool readValue() {
    skipBlanks();
    if (p_ >= n_) fail("unexpected end of the text; expected a value");
    std::uint32_t index = newNode();
    char c = text_[p_];
    switch (c) {
      case '{':
      case '[': {
        bool object = c == '{';
        tree_.nodes_[index].kind = object ? JsonKind::Object : JsonKind::List;
        ++p_;
        open_.push_back(index);
        skipBlanks();
        // An empty container is recognised only here, right after its opening bracket. In `[1,]`
        // the reader is back at the top of readValue() after the comma and fails on the bracket.
        if (p_ < n_ && text_[p_] == (object ? '}' : ']')) {
          ++p_;
          close();
          return false;
        }
        // The first key is read here and later ones in closeAndAdvance(), so the key is always
        // waiting when newNode() makes its value.
        if (object) readKey();
        return true;
      }
      case '"': {
        TextRef ref = readText();
        Node& node = tree_.nodes_[index];
        node.kind = JsonKind::Text;
        node.text = ref;
        return false;
      }
      case 't':
        literal("true", index, JsonKind::Boolean, true);
        return false;
      case 'f':
        literal("false", index, JsonKind::Boolean, false);
        return false;
      case 'n':
        literal("null", index, JsonKind::Null, false);
        return false;
      default:
        if (c == '-' || isDigit(c)) {
          readNumber(index);
          return false;
        }
        fail("unexpected character; expected a value");
    }
  }

  /// After a value: closes the lists and objects that end there; true when another entry
  /// of the innermost open one follows (its key already read), false when the top value is
  /// complete.
  bool closeAndAdvance() {
    // One call may close several levels. In `[[1],2]`, after the 1 the first bracket closes the
    // inner list, then the comma belongs to the outer one and the call returns true.
    while (!open_.empty()) {
      skipBlanks();
      if (p_ >= n_) fail("unexpected end of the text; expected ',' or a closing bracket");
      bool object = tree_.nodes_[open_.back()].kind == JsonKind::Object;
      char c = text_[p_];
      if (c == ',') {
        ++p_;
        if (object) {
          skipBlanks();
          readKey();
        }
        return true;
      }
      if (c != (object ? '}' : ']')) fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
      ++p_;
      close();
    }
    return false;
  }

  void close() {
    std::uint32_t index = open_.back();
    open_.pop_back();
    // Everything inside has been appended by now, so the table's size is the index past the
    // subtree. In `[1,[2]]` both lists end at 4.
    tree_.nodes_[index].end = static_cast<std::uint32_t>(tree_.nodes_.size());
    if (tree_.nodes_[index].kind == JsonKind::Object) markReplacedKeys(index);
  }

  /// A key that comes again in the same object: the later member counts, as in the JSON
  /// library's documents.
  void markReplacedKeys(std::uint32_t object) {
    auto& nodes = tree_.nodes_;
    if (nodes[object].size < 2) return;
    members_.clear();
    // Stepping by `end` visits the object's own members and skips what is nested in them.
    for (std::uint32_t i = object + 1; i < nodes[object].end; i = nodes[i].end)
      members_.push_back({tree_.view(nodes[i].key), i});
    // Sorts by key and then by index, so equal keys become neighbours with the latest last. For
    // `{"a":1,"b":2,"a":3}` the order is (a,1), (a,3), (b,2): node 1 is marked replaced and the
    // size drops from 3 to 2.
    std::sort(members_.begin(), members_.end());
    for (std::size_t k = 0; k + 1 < members_.size(); ++k) {
      if (members_[k].first != members_[k + 1].first) continue;
      nodes[members_[k].second].replaced = true;
      --nodes[object].size;
    }
  }

  void readKey() {
    if (p_ >= n_ || text_[p_] != '"') fail("expected a key in double quotes");
    key_ = readText();
    skipBlanks();
    if (p_ >= n_ || text_[p_] != ':') fail("expected ':' after a key");
    ++p_;
    haveKey_ = true;
  }

  void literal(const char* word, std::uint32_t index, JsonKind kind, bool value) {
    std::size_t length = std::char_traits<char>::length(word);
    // The comparison stops at the end of the text, so a cut-off "tru" fails. What follows the word
    // is not looked at here; in "truex" the x is refused by the next step.
    if (text_.compare(p_, length, word) != 0) fail("unknown literal");
    p_ += length;
    tree_.nodes_[index].kind = kind;
    tree_.nodes_[index].boolean = value;
  }

  // Checks the syntax by hand before converting, since std::from_chars also accepts forms JSON
  // forbids, such as "01" or "1.". Here "01" ends after the zero and the 1 is then refused as
  // unexpected text.
  void readNumber(std::uint32_t index) {
    std::size_t start = p_;
    bool negative = text_[p_] == '-';
    if (negative) ++p_;
    if (p_ < n_ && text_[p_] == '0') {
      ++p_;
    } else if (p_ < n_ && isDigit(text_[p_])) {
      while (p_ < n_ && isDigit(text_[p_])) ++p_;
    } else {
      fail("a number needs digits");
    }
    bool real = false;
    if (p_ < n_ && text_[p_] == '.') {
      real = true;
      ++p_;
      if (p_ >= n_ || !isDigit(text_[p_])) fail("a number needs digits after its point");
      while (p_ < n_ && isDigit(text_[p_])) ++p_;
    }
    if (p_ < n_ && (text_[p_] == 'e' || text_[p_] == 'E')) {
      real = true;
      ++p_;
      if (p_ < n_ && (text_[p_] == '+' || text_[p_] == '-')) ++p_;
      if (p_ >= n_ || !isDigit(text_[p_])) fail("a number needs digits in its exponent");
      while (p_ < n_ && isDigit(text_[p_])) ++p_;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + p_;
    Node& node = tree_.nodes_[index];
    // Whole numbers too large for 64 bits become reals, as the JSON library makes them.
    if (!real && negative) {
      auto r = std::from_chars(first, last, node.integerValue);
      if (r.ec == std::errc()) {
        node.kind = JsonKind::Integer;
        return;
      }
    } else if (!real) {
      auto r = std::from_chars(first, last, node.unsignedValue);
      if (r.ec == std::errc()) {
        node.kind = JsonKind::Unsigned;
        return;
      }
    }
    node.kind = JsonKind::Real;
    auto r = std::from_chars(first, last, node.realValue);
    if (r.ec == std::errc()) return;
    // Out of range: below the smallest double it is that or zero (as strtod gives it),
    // above the largest it is no number this game can use.
    double v = std::strtod(std::string(first, last).c_str(), nullptr);
    if (!std::isfinite(v)) {
      // Moves back so that the reported position is the start of the number.
      p_ = start;
      fail("number too large");
    }
    node.realValue = v;
  }

  /// A text in double quotes at the reader's place: a view of the source when it holds no
  /// escapes, else decoded into the tree's own texts.
  TextRef readText() {
    ++p_;
    std::size_t start = p_;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    while (p_ < n_) {
      unsigned char c = bytes[p_];
      if (c == '"') {
        TextRef ref{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(p_ - start)};
        ++p_;
        return ref;
      }
      // An escape means the text must be decoded; a control character leaves the loop too and is
      // refused below.
      if (c == '\\' || c < 0x20) break;
      if (c < 0x80) {
        ++p_;
        continue;
      }
      std::size_t length = utf8Length(bytes + p_, bytes + n_);
      if (!length) fail("invalid UTF-8 in a text");
      p_ += length;
    }
    if (p_ >= n_) fail("unexpected end of the text inside a text");
    if (bytes[p_] < 0x20) fail("control character in a text (write it as an escape)");
    return readEscapedText(start);
  }

  TextRef readEscapedText(std::size_t start) {
    std::string& out = tree_.decoded_;
    std::size_t outStart = out.size();
    if (outStart >= JsonTree::kDecoded) fail("the text is too long");
    // Copies the plain part already scanned, so decoding goes on from the first escape.
    out.append(text_, start, p_ - start);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    while (true) {
      if (p_ >= n_) fail("unexpected end of the text inside a text");
      unsigned char c = bytes[p_];
      if (c == '"') {
        ++p_;
        break;
      }
      if (c < 0x20) fail("control character in a text (write it as an escape)");
      if (c >= 0x80) {
        std::size_t length = utf8Length(bytes + p_, bytes + n_);
        if (!length) fail("invalid UTF-8 in a text");
        out.append(text_, p_, length);
        p_ += length;
        continue;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        ++p_;
        continue;
      }
      ++p_;
      if (p_ >= n_) fail("unexpected end of the text inside a text");
      char e = text_[p_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          appendUtf8(out, readEscapedCodePoint());
          break;
        default:
          // The character was already passed, so this steps back to make the error point at it.
          --p_;
          fail("unknown escape in a text");
      }
    }
    // The top bit tells view() to look in `decoded_`: a start of 5 is stored as 0x80000005.
    return {static_cast<std::uint32_t>(outStart) | JsonTree::kDecoded,
            static_cast<std::uint32_t>(out.size() - outStart)};
  }

  std::uint32_t readFourHex() {
    if (n_ - p_ < 4) fail("\\u needs four hexadecimal digits");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      int d = hexDigit(text_[p_ + static_cast<std::size_t>(i)]);
      if (d < 0) fail("\\u needs four hexadecimal digits");
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    // Moves only after all four digits have passed, so an error points at the first of them.
    p_ += 4;
    return v;
  }

  /// The code point of a \u escape (after its "\u"), joining a surrogate pair.
  std::uint32_t readEscapedCodePoint() {
    std::uint32_t high = readFourHex();
    if (high >= 0xDC00 && high <= 0xDFFF) fail("a low surrogate without its high one");
    if (high < 0xD800 || high > 0xDBFF) return high;
    if (n_ - p_ < 2 || text_[p_] != '\\' || text_[p_ + 1] != 'u')
      fail("a high surrogate must be followed by a low one");
    p_ += 2;
    std::uint32_t low = readFourHex();
    if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate must be followed by a low one");
    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  }

  JsonTree& tree_;
  const std::string& text_;
  std::size_t n_;
  std::size_t p_ = 0;
  // Indices of the containers still open, innermost last.
  std::vector<std::uint32_t> open_;
  TextRef key_;
  bool haveKey_ = false;
  // Scratch space for markReplacedKeys(), kept to reuse its memory. Its views are valid only
  // during that call, as `decoded_` may move later.
  std::vector<std::pair<std::string_view, std::uint32_t>> members_;
};

/// Copies a document of the JSON library into a tree, with a stack of its own.
class JsonCopier {
 public:
  explicit JsonCopier(JsonTree& tree) : tree_(tree) {}

  // Visits values depth-first, each container before its entries, which gives the same layout as
  // the reader. The frames point into `document`, so it must stay unchanged until this returns.
  void copy(const nlohmann::json& document) {
    add(document, nullptr);
    while (!frames_.empty()) {
      Frame& top = frames_.back();
      // All entries have been added, so the container's end is now known.
      if (top.at == top.value->end()) {
        tree_.nodes_[top.node].end = static_cast<std::uint32_t>(tree_.nodes_.size());
        frames_.pop_back();
        continue;
      }
      const nlohmann::json& child = *top.at;
      std::string key = top.value->is_object() ? top.at.key() : std::string();
      bool member = top.value->is_object();
      // Advanced before add(), which may push a frame and move this one.
      ++top.at;
      add(child, member ? &key : nullptr);  // may grow the frames: `top` is not used after
    }
  }

 private:
  using TextRef = JsonTree::TextRef;
  struct Frame {
    const nlohmann::json* value;
    nlohmann::json::const_iterator at;
    std::uint32_t node;
  };

  // A copied tree has no source text, so keys and texts all go into `decoded_`, with or without
  // escapes.
  TextRef keep(const std::string& text) {
    auto offset = static_cast<std::uint32_t>(tree_.decoded_.size());
    tree_.decoded_ += text;
    return {offset | JsonTree::kDecoded, static_cast<std::uint32_t>(text.size())};
  }

  void add(const nlohmann::json& value, const std::string* key) {
    auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
    // Takes the slot first so that a container comes before its entries; the finished node is
    // written into it at the end.
    tree_.nodes_.emplace_back();
    JsonTree::Node node;
    if (key) node.key = keep(*key);
    node.end = index + 1;
    switch (value.type()) {
      case nlohmann::json::value_t::boolean:
        node.kind = JsonKind::Boolean;
        node.boolean = value.get<bool>();
        break;
      case nlohmann::json::value_t::number_unsigned:
        node.kind = JsonKind::Unsigned;
        node.unsignedValue = value.get<std::uint64_t>();
        break;
      case nlohmann::json::value_t::number_integer:
        node.kind = JsonKind::Integer;
        node.integerValue = value.get<std::int64_t>();
        break;
      case nlohmann::json::value_t::number_float:
        node.kind = JsonKind::Real;
        node.realValue = value.get<double>();
        break;
      case nlohmann::json::value_t::string:
        node.kind = JsonKind::Text;
        node.text = keep(value.get_ref<const std::string&>());
        break;
      case nlohmann::json::value_t::array:
      case nlohmann::json::value_t::object:
        node.kind = value.is_object() ? JsonKind::Object : JsonKind::List;
        // The library's objects hold each key once, so no member is marked replaced and the size
        // needs no correction.
        node.size = static_cast<std::uint32_t>(value.size());
        // Only queues the container; copy() adds its entries later, so deep nesting does not
        // recurse.
        frames_.push_back({&value, value.begin(), index});
        break;
      default:
        break;
    }
    tree_.nodes_[index] = node;
  }

  JsonTree& tree_;
  std::vector<Frame> frames_;
};

bool JsonTree::parse(std::string text, std::string* why) {
  // The tree takes over the text because its nodes refer to it by offset. Parsing again replaces
  // it, so string views taken earlier must not be used afterwards.
  text_ = std::move(text);
  decoded_.clear();
  nodes_.clear();
  if (JsonReader(*this).run(why)) return true;
  // Drops the half-built table, so a failed parse leaves valueCount() at 0.
  nodes_.clear();
  return false;
}

JsonTree JsonTree::fromJson(const nlohmann::json& document) {
  JsonTree tree;
  JsonCopier(tree).copy(document);
  return tree;
}

}  // namespace engine
