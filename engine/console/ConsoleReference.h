#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class Component;
class FieldInfo;
class GameObject;
class TypeInfo;
class World;

/// A console command that cannot be carried out; its text is the reason printed after
/// "error: ".
class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(const std::string& why) : std::runtime_error(why) {}
};

/// What a script reference names: `Type`, `Type@Object`, `Type.member`, `Type.member[i]`
/// or `Type@Object.member[i]`. Without `@` the first component of the type in scene order
/// is meant, enabled or not, active or not.
struct Reference {
  /// The text as written, for messages.
  std::string text;
  /// The component type.
  const TypeInfo* type = nullptr;
  /// The component; null only for a static field when no such component is loaded.
  Component* component = nullptr;
  /// The field (member or static); null when the reference names the component itself
  /// or an operation.
  const FieldInfo* field = nullptr;
  /// The operation name, for references resolved as operations.
  std::string operation;
  /// The list entry, when `[i]` was written.
  std::optional<size_t> index;
};

/// What the part after the type names.
enum class MemberKind { Field, Operation };

/// Resolves a reference in the world's loaded scenes; throws ConsoleError when it does not.
Reference resolveReference(World& world, const std::string& text,
                           MemberKind kind = MemberKind::Field);

/// The scene object a reference names: the target of a reference field (or list entry), or
/// the object carrying the component. Throws ConsoleError when there is none.
GameObject& referencedObject(const Reference& ref);

/// The component a reference names: the component itself, or the target of a component
/// reference field. With `type` given, the component of that type on the referenced object.
Component& referencedComponent(const Reference& ref, const TypeInfo* type = nullptr);

/// The component type of that name; throws ConsoleError when none is registered.
const TypeInfo& componentType(const std::string& name);

}  // namespace engine
