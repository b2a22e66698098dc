#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/FieldValue.h"

namespace engine {

class Component;
class Routine;

/// Which engine hooks a component type overrides; the engine only ticks types that do.
enum HookFlags : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookGui = 1u << 3,
  kHookReadInput = 1u << 4,
};

/// One field of a component type (or a static field of the type), as scene files, the
/// automation console and an inspector see it.
class FieldInfo {
 public:
  FieldInfo(std::string name, std::string doc, bool isStatic)
      : name_(std::move(name)), doc_(std::move(doc)), static_(isStatic) {}
  virtual ~FieldInfo() = default;

  const std::string& name() const { return name_; }
  const std::string& doc() const { return doc_; }
  bool isStatic() const { return static_; }
  virtual ValueKind kind() const = 0;
  virtual bool isList() const = 0;

  /// Scene-file value into the field (references resolved through the context).
  virtual void load(Component* owner, const nlohmann::json& value, LoadContext& context) const = 0;
  /// The field as a scene-file value (references as object paths).
  virtual nlohmann::json save(const Component* owner, SaveContext& context) const = 0;
  /// Console form of the whole field, or of one list entry.
  virtual std::string print(const Component* owner, std::optional<size_t> index) const = 0;
  /// Console `set`: parses and assigns a number, bool or text; false with a reason otherwise.
  virtual bool setText(Component* owner, const std::string& text, std::optional<size_t> index,
                       std::string* why) const = 0;
  /// Number of entries of a list field (1 for a plain field).
  virtual size_t length(const Component* owner) const = 0;
  /// The scene object a reference field (or list entry) points at, or nullptr.
  virtual GameObject* objectAt(const Component* owner, std::optional<size_t> index) const = 0;
  /// The component a component-reference field (or list entry) points at, or nullptr.
  virtual Component* componentAt(const Component* owner, std::optional<size_t> index) const = 0;

 private:
  std::string name_;
  std::string doc_;
  bool static_;
};

/// A field stored in a member of the component.
template <class C, class T>
class MemberField final : public FieldInfo {
  using Ops = detail::FieldOps<T>;

 public:
  MemberField(std::string name, std::string doc, T C::*member)
      : FieldInfo(std::move(name), std::move(doc), false), member_(member) {}
  ValueKind kind() const override { return Ops::kind(); }
  bool isList() const override { return Ops::list; }
  void load(Component* o, const nlohmann::json& j, LoadContext& c) const override {
    Ops::load(ref(o), j, c);
  }
  nlohmann::json save(const Component* o, SaveContext& c) const override {
    return Ops::save(cref(o), c);
  }
  std::string print(const Component* o, std::optional<size_t> i) const override {
    return Ops::print(cref(o), i);
  }
  bool setText(Component* o, const std::string& t, std::optional<size_t> i,
               std::string* why) const override {
    return Ops::setText(ref(o), t, i, why);
  }
  size_t length(const Component* o) const override { return Ops::length(cref(o)); }
  GameObject* objectAt(const Component* o, std::optional<size_t> i) const override {
    auto* e = Ops::at(cref(o), i);
    return e ? detail::objectOf(*e) : nullptr;
  }
  Component* componentAt(const Component* o, std::optional<size_t> i) const override {
    auto* e = Ops::at(cref(o), i);
    return e ? detail::componentOf(*e) : nullptr;
  }

 private:
  T& ref(Component* o) const { return static_cast<C*>(o)->*member_; }
  const T& cref(const Component* o) const { return static_cast<const C*>(o)->*member_; }
  T C::*member_;
};

/// A field read and written through the component's accessors.
template <class C, class T>
class PropertyField final : public FieldInfo {
  using Ops = detail::FieldOps<T>;

 public:
  PropertyField(std::string name, std::string doc, T (C::*getter)() const, void (C::*setter)(T))
      : FieldInfo(std::move(name), std::move(doc), false), getter_(getter), setter_(setter) {}
  ValueKind kind() const override { return Ops::kind(); }
  bool isList() const override { return Ops::list; }
  void load(Component* o, const nlohmann::json& j, LoadContext& c) const override {
    T v = get(o);
    Ops::load(v, j, c);
    (static_cast<C*>(o)->*setter_)(v);
  }
  nlohmann::json save(const Component* o, SaveContext& c) const override {
    return Ops::save(get(o), c);
  }
  std::string print(const Component* o, std::optional<size_t> i) const override {
    return Ops::print(get(o), i);
  }
  bool setText(Component* o, const std::string& t, std::optional<size_t> i,
               std::string* why) const override {
    T v = get(o);
    if (!Ops::setText(v, t, i, why)) return false;
    (static_cast<C*>(o)->*setter_)(v);
    return true;
  }
  size_t length(const Component* o) const override { return Ops::length(get(o)); }
  GameObject* objectAt(const Component* o, std::optional<size_t> i) const override {
    T v = get(o);
    auto* e = Ops::at(v, i);
    return e ? detail::objectOf(*e) : nullptr;
  }
  Component* componentAt(const Component* o, std::optional<size_t> i) const override {
    T v = get(o);
    auto* e = Ops::at(v, i);
    return e ? detail::componentOf(*e) : nullptr;
  }

 private:
  T get(const Component* o) const { return (static_cast<const C*>(o)->*getter_)(); }
  T (C::*getter_)() const;
  void (C::*setter_)(T);
};

/// A process-wide static field of a component type; the owner argument is ignored.
template <class T>
class StaticField final : public FieldInfo {
  using Ops = detail::FieldOps<T>;

 public:
  StaticField(std::string name, std::string doc, T* variable)
      : FieldInfo(std::move(name), std::move(doc), true), variable_(variable) {}
  ValueKind kind() const override { return Ops::kind(); }
  bool isList() const override { return Ops::list; }
  void load(Component*, const nlohmann::json& j, LoadContext& c) const override {
    Ops::load(*variable_, j, c);
  }
  nlohmann::json save(const Component*, SaveContext& c) const override {
    return Ops::save(*variable_, c);
  }
  std::string print(const Component*, std::optional<size_t> i) const override {
    return Ops::print(*variable_, i);
  }
  bool setText(Component*, const std::string& t, std::optional<size_t> i,
               std::string* why) const override {
    return Ops::setText(*variable_, t, i, why);
  }
  size_t length(const Component*) const override { return Ops::length(*variable_); }
  GameObject* objectAt(const Component*, std::optional<size_t> i) const override {
    auto* e = Ops::at(*variable_, i);
    return e ? detail::objectOf(*e) : nullptr;
  }
  Component* componentAt(const Component*, std::optional<size_t> i) const override {
    auto* e = Ops::at(*variable_, i);
    return e ? detail::componentOf(*e) : nullptr;
  }

 private:
  T* variable_;
};

/// Reflection table of one component type: its name, factory, fields, operations that UI
/// controls and delayed calls may name, and routines that may be started by name.
class TypeInfo {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;
  using Operation = std::function<void(Component&, std::optional<int>)>;
  using RoutineStarter = std::function<Routine(Component&)>;

  TypeInfo(std::string name, Factory factory, unsigned hooks, const TypeInfo* base)
      : name_(std::move(name)), factory_(std::move(factory)), hooks_(hooks), base_(base) {}

  const std::string& name() const { return name_; }
  unsigned hooks() const { return hooks_; }
  const TypeInfo* base() const { return base_; }
  std::shared_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
  bool isA(const TypeInfo& other) const;

  /// Fields of this type and its bases, bases first. Like the look-up table below, built
  /// on first use, once the type's table is complete.
  const std::vector<const FieldInfo*>& fields() const;
  /// The field of that name (of this type before its bases), or nullptr.
  const FieldInfo* field(std::string_view name) const;
  /// Where the field of that name stands in fields(), or -1: a binary search of a table
  /// sorted by name, since a scene load asks this for every field of every component.
  int fieldIndex(std::string_view name) const;
  const FieldInfo* staticField(const std::string& name) const;
  const Operation* operation(const std::string& name) const;
  /// Whether the operation of that name takes its integer argument (false for an operation
  /// without one, and for names that are no operation).
  bool operationTakesArgument(const std::string& name) const;
  const RoutineStarter* routine(const std::string& name) const;

  // Registration (used by the SKYWAY_COMPONENT table of each type).
  void addField(std::unique_ptr<FieldInfo> field);
  void addStaticField(std::unique_ptr<FieldInfo> field);
  void addOperation(const std::string& name, Operation op, bool takesArgument) {
    operations_[name] = {std::move(op), takesArgument};
  }
  void addRoutine(const std::string& name, RoutineStarter r) { routines_[name] = std::move(r); }

 private:
  std::string name_;
  Factory factory_;
  unsigned hooks_;
  const TypeInfo* base_;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  std::vector<std::unique_ptr<FieldInfo>> staticFields_;
  struct FieldTable {
    /// Bases' fields first, in declaration order.
    std::vector<const FieldInfo*> ordered;
    /// Name and position in `ordered`, sorted by name; a name a type shares with a base
    /// stands for the type's own field.
    std::vector<std::pair<std::string_view, int>> byName;
  };
  const FieldTable& fieldTable() const;
  mutable std::once_flag fieldTableBuilt_;
  mutable FieldTable fieldTable_;
  struct OperationEntry {
    Operation call;
    bool takesArgument = false;
  };
  const OperationEntry* findOperation(const std::string& name) const;
  std::map<std::string, OperationEntry> operations_;
  std::map<std::string, RoutineStarter> routines_;
};

/// Every registered component type by name.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(TypeInfo* type);
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, TypeInfo*, std::less<>> types_;
};

/// Fluent helper handed to a component's reflection table.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& type) : type_(type) {}

  /// A field stored in a member.
  template <class T>
  TypeBuilder& field(const std::string& name, T C::*member, const std::string& doc = {}) {
    type_.addField(std::make_unique<MemberField<C, T>>(name, doc, member));
    return *this;
  }
  /// A field read and written through accessors, so scene data passes the same checks.
  template <class T>
  TypeBuilder& property(const std::string& name, T (C::*getter)() const, void (C::*setter)(T),
                        const std::string& doc = {}) {
    type_.addField(std::make_unique<PropertyField<C, T>>(name, doc, getter, setter));
    return *this;
  }
  /// A process-wide static field.
  template <class T>
  TypeBuilder& staticField(const std::string& name, T* variable, const std::string& doc = {}) {
    type_.addStaticField(std::make_unique<StaticField<T>>(name, doc, variable));
    return *this;
  }
  /// An operation without argument that UI controls and delayed calls may name.
  TypeBuilder& operation(const std::string& name, void (C::*op)()) {
    type_.addOperation(
        name, [op](Component& c, std::optional<int>) { (static_cast<C&>(c).*op)(); }, false);
    return *this;
  }
  /// An operation taking one integer (a level button passes its level index).
  TypeBuilder& operation(const std::string& name, void (C::*op)(int)) {
    type_.addOperation(
        name,
        [op](Component& c, std::optional<int> arg) { (static_cast<C&>(c).*op)(arg.value_or(0)); },
        true);
    return *this;
  }
  /// A routine that may be started by its name.
  TypeBuilder& routine(const std::string& name, Routine (C::*r)()) {
    type_.addRoutine(name, [r](Component& c) { return (static_cast<C&>(c).*r)(); });
    return *this;
  }

 private:
  TypeInfo& type_;
};

namespace detail {
template <class C>
constexpr unsigned hookFlagsOf();
}  // namespace detail

}  // namespace engine

/// Declares the reflection entry points inside a component class.
#define SKYWAY_COMPONENT_DECL(Class)                     \
 public:                                                 \
  static const ::engine::TypeInfo& staticType();         \
  const ::engine::TypeInfo& type() const override {      \
    return staticType();                                 \
  }                                                      \
  static void describe(::engine::TypeBuilder<Class>& t); \
                                                         \
 private:

/// The shared body of SKYWAY_COMPONENT and SKYWAY_ABSTRACT_COMPONENT.
#define SKYWAY_DEFINE_TYPE(Class, Base, Factory)                                                \
  const ::engine::TypeInfo& Class::staticType() {                                               \
    static ::engine::TypeInfo* info = [] {                                                      \
      auto* t = new ::engine::TypeInfo(#Class, Factory, ::engine::detail::hookFlagsOf<Class>(), \
                                       &Base::staticType());                                    \
      ::engine::TypeBuilder<Class> builder(*t);                                                 \
      Class::describe(builder);                                                                 \
      ::engine::TypeRegistry::instance().add(t);                                                \
      return t;                                                                                 \
    }();                                                                                        \
    return *info;                                                                               \
  }

/// Defines the reflection table of a component: follow it with the body of describe().
/// The type joins the registry on its first staticType() call; scene files find it by name
/// only after that, so each module's registration call (for example
/// engine::registerCoreTypes()) names every component type of the module.
#define SKYWAY_COMPONENT(Class, Base)                                                \
  SKYWAY_DEFINE_TYPE(Class, Base, [] {                                               \
    return std::static_pointer_cast<::engine::Component>(std::make_shared<Class>()); \
  })                                                                                 \
  void Class::describe([[maybe_unused]] ::engine::TypeBuilder<Class>& t)

/// Like SKYWAY_COMPONENT for a base type that cannot be attached by itself.
#define SKYWAY_ABSTRACT_COMPONENT(Class, Base) \
  SKYWAY_DEFINE_TYPE(Class, Base, nullptr)     \
  void Class::describe([[maybe_unused]] ::engine::TypeBuilder<Class>& t)
