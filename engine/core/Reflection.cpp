/*
 * Describes types at run time and finds their fields, operations and routines by name. Static
 * fields, operations and routines are looked up by walking from the type up through its bases, so
 * the nearest declaration wins. Instance fields go through a merged table built once, on first
 * use, and TypeRegistry leads from a type's name to its TypeInfo.
 */
#include "engine/core/Reflection.h"

#include <algorithm>

namespace engine {

// Compares addresses, not names, and counts a type as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

const TypeInfo::FieldTable& TypeInfo::fieldTable() const {
  // The table is never rebuilt, so every addField on this type and its bases must come before the
  // first field look-up; later ones would not be found.
  std::call_once(fieldTableBuilt_, [this] {
    FieldTable& table = fieldTable_;
    // Base fields come first, so a field keeps its index in derived types: after a base with two
    // fields, the first own field has index 2.
    if (base_) table.ordered = base_->fields();
    for (const auto& f : fields_) table.ordered.push_back(f.get());
    for (size_t i = 0; i < table.ordered.size(); ++i)
      table.byName.emplace_back(table.ordered[i]->name(), static_cast<int>(i));
    // Among equal names the later position (the more derived type's field) sorts first.
    std::sort(table.byName.begin(), table.byName.end(), [](const auto& a, const auto& b) {
      // With x at position 0 in the base and 3 in the derived type, the order is (x, 3), (x, 0),
      // and the lower_bound in fieldIndex lands on 3.
      return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
  });
  return fieldTable_;
}

const std::vector<const FieldInfo*>& TypeInfo::fields() const {
  return fieldTable().ordered;
}

int TypeInfo::fieldIndex(std::string_view name) const {
  const auto& byName = fieldTable().byName;
  auto it = std::lower_bound(byName.begin(), byName.end(), name,
                             [](const auto& entry, std::string_view n) { return entry.first < n; });
  // lower_bound stops at the first name not less than the one asked for, so equality must still be
  // checked.
  return it != byName.end() && it->first == name ? it->second : -1;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
  int i = fieldIndex(name);
  return i < 0 ? nullptr : fieldTable().ordered[static_cast<size_t>(i)];
}

const FieldInfo* TypeInfo::staticField(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->staticFields_)
      if (f->name() == name) return f.get();
  return nullptr;
}

const TypeInfo::OperationEntry* TypeInfo::findOperation(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    auto it = t->operations_.find(name);
    if (it != t->operations_.end()) return &it->second;
  }
  return nullptr;
}

const TypeInfo::Operation* TypeInfo::operation(const std::string& name) const {
  const OperationEntry* entry = findOperation(name);
  return entry ? &entry->call : nullptr;
}

bool TypeInfo::operationTakesArgument(const std::string& name) const {
  const OperationEntry* entry = findOperation(name);
  return entry && entry->takesArgument;
}

const TypeInfo::RoutineStarter* TypeInfo::routine(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    auto it = t->routines_.find(name);
    if (it != t->routines_.end()) return &it->second;
  }
  return nullptr;
}

void TypeInfo::addField(std::unique_ptr<FieldInfo> field) {
  fields_.push_back(std::move(field));
}
void TypeInfo::addStaticField(std::unique_ptr<FieldInfo> field) {
  staticFields_.push_back(std::move(field));
}

TypeRegistry& TypeRegistry::instance() {
  // Built on the first call, so types can register from static initialisers in whatever order
  // those run.
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(TypeInfo* type) {
  // Registering a second type under the same name replaces the first.
  types_[type->name()] = type;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, t] : types_) out.push_back(t);
  return out;
}

}  // namespace engine
