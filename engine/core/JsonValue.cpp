/*
 * Answers questions about one node of a JsonTree by index, giving zero, false, empty or null when
 * the handle has no tree or the kind does not fit. Nodes lie in one array: a container's first
 * entry is at index_ + 1, and a node's end is the index just past it and everything inside it.
 * Iterator uses that to step from entry to entry, and find and copy are both built on Iterator.
 */
#include "engine/core/JsonValue.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/JsonTree.h"

namespace engine {

JsonKind JsonValue::kind() const {
  return tree_ ? tree_->nodes_[index_].kind : JsonKind::Null;
}

bool JsonValue::isNumber() const {
  JsonKind k = kind();
  return tree_ && (k == JsonKind::Unsigned || k == JsonKind::Integer || k == JsonKind::Real);
}

bool JsonValue::boolean() const {
  return isBoolean() && tree_->nodes_[index_].boolean;
}

double JsonValue::number() const {
  if (!tree_) return 0;
  const JsonTree::Node& n = tree_->nodes_[index_];
  switch (n.kind) {
    case JsonKind::Unsigned:
      return static_cast<double>(n.unsignedValue);
    case JsonKind::Integer:
      return static_cast<double>(n.integerValue);
    case JsonKind::Real:
      return n.realValue;
    default:
      return 0;
  }
}

std::int64_t JsonValue::wholeNumber() const {
  if (!tree_) return 0;
  const JsonTree::Node& n = tree_->nodes_[index_];
  if (n.kind == JsonKind::Integer) return n.integerValue;
  if (n.kind != JsonKind::Unsigned) return 0;
  // Unsigned values above the signed maximum are clamped before the cast, which would otherwise
  // turn them negative: 9223372036854775808 comes back as 9223372036854775807.
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(n.unsignedValue, kMax));
}

std::string_view JsonValue::text() const {
  return isText() ? tree_->view(tree_->nodes_[index_].text) : std::string_view();
}

std::uint32_t JsonValue::size() const {
  JsonKind k = kind();
  return tree_ && (k == JsonKind::List || k == JsonKind::Object) ? tree_->nodes_[index_].size : 0;
}

std::string_view JsonValue::key() const {
  return tree_ ? tree_->view(tree_->nodes_[index_].key) : std::string_view();
}

JsonValue JsonValue::find(std::string_view key) const {
  if (!isObject()) return {};
  // Earlier members with a repeated key are marked replaced and skipped by the iterator, so for
  // {"a":1,"a":2} the first match is already the last one, 2.
  for (JsonValue member : *this)
    if (member.key() == key) return member;
  return {};
}

JsonValue::Iterator::Iterator(const JsonTree* tree, std::uint32_t index, std::uint32_t end)
    : tree_(tree), index_(index), end_(end) {
  skipReplaced();
}

void JsonValue::Iterator::skipReplaced() {
  while (index_ < end_ && tree_->nodes_[index_].replaced) index_ = tree_->nodes_[index_].end;
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
  // Jumping to end passes over everything nested: in [[1,2],3] the inner list is node 1 and its
  // end is 4, where the 3 sits.
  index_ = tree_->nodes_[index_].end;
  skipReplaced();
  return *this;
}

JsonValue::Iterator JsonValue::begin() const {
  JsonKind k = kind();
  if (!tree_ || (k != JsonKind::List && k != JsonKind::Object)) return end();
  return Iterator(tree_, index_ + 1, tree_->nodes_[index_].end);
}

JsonValue::Iterator JsonValue::end() const {
  if (!tree_) return Iterator(nullptr, 0, 0);
  std::uint32_t e = tree_->nodes_[index_].end;
  JsonKind k = kind();
  // A scalar gets its own index here, and begin() returns this same iterator, so a loop over it
  // runs zero times.
  if (k != JsonKind::List && k != JsonKind::Object) e = index_;
  return Iterator(tree_, e, e);
}

nlohmann::json JsonValue::toJson() const {
  return copy(0);
}

nlohmann::json JsonValue::copy(int depth) const {
  if (!tree_) return nullptr;
  // The outermost value has depth 0, so 256 levels of nesting below it still copy and the next one
  // throws.
  if (depth > kMaxCopyDepth) throw std::runtime_error("value nested too deep");
  const JsonTree::Node& n = tree_->nodes_[index_];
  switch (n.kind) {
    case JsonKind::Null:
      return nullptr;
    case JsonKind::Boolean:
      return n.boolean;
    case JsonKind::Unsigned:
      return n.unsignedValue;
    case JsonKind::Integer:
      return n.integerValue;
    case JsonKind::Real:
      return n.realValue;
    case JsonKind::Text:
      return std::string(text());
    case JsonKind::List: {
      nlohmann::json out = nlohmann::json::array();
      out.get_ref<nlohmann::json::array_t&>().reserve(n.size);
      for (JsonValue e : *this) out.push_back(e.copy(depth + 1));
      return out;
    }
    case JsonKind::Object: {
      nlohmann::json out = nlohmann::json::object();
      for (JsonValue m : *this) out[std::string(m.key())] = m.copy(depth + 1);
      return out;
    }
  }
  return nullptr;
}

}  // namespace engine
