/*
 * Answers lookups by name on component types and keeps the registry that finds a type by its name.
 * Each TypeInfo holds just what its own type registered and links to its base, so lookups climb
 * that chain and the entry nearest the derived type wins.
 */
#include "engine/core/Reflection.h"

namespace engine {

// A type counts as its own kind. Types are compared by address, which relies on one TypeInfo per
// type.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

// Recursing into the base first puts inherited fields ahead. A name registered again in a derived
// type is listed twice here, though field() finds just the derived one.
std::vector<const FieldInfo*> TypeInfo::fields() const {
  std::vector<const FieldInfo*> out = base_ ? base_->fields() : std::vector<const FieldInfo*>{};
  for (const auto& f : fields_) out.push_back(f.get());
  return out;
}

const FieldInfo* TypeInfo::field(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f->name() == name) return f.get();
  return nullptr;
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
  // Points into the type's map, so it stays valid until that entry is erased; registering the name
  // again changes what it points to.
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
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(TypeInfo* type) {
  // The registry stores the pointer without owning it, so the type must outlive it. A second type
  // with the same name replaces the first.
  types_[type->name()] = type;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  // The map is ordered, so types come out sorted by name, not in registration order.
  for (const auto& [name, t] : types_) out.push_back(t);
  return out;
}

}  // namespace engine
