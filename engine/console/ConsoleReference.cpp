/*
 * Turns the text of a script reference into a component and, when one is named, a field or
 * operation, then follows it to the object or component a command works on. resolveReference cuts
 * the text into type, object and member, checks the names against the type's tables and looks in
 * the world last. referencedObject and referencedComponent take its result and follow a reference
 * field where there is one. What cannot be resolved is thrown as ConsoleError, so callers get a
 * usable Reference or none.
 */
#include "engine/console/ConsoleReference.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {
namespace {

/// A member name with its optional `[i]` taken off.
struct Member {
  std::string name;
  std::optional<size_t> index;
};

Member splitIndex(const std::string& text, const std::string& whole) {
  size_t open = text.find('[');
  if (open == std::string::npos) return {text, std::nullopt};
  // The second test refuses empty brackets: in "a[]" the bracket is at 1 and the size is 3, and 1
  // + 2 is more than 2.
  if (text.back() != ']' || open + 2 > text.size() - 1)
    throw ConsoleError("bad list index in '" + whole + "'");
  size_t value = 0;
  const char* begin = text.data() + open + 1;
  const char* end = text.data() + text.size() - 1;
  auto result = std::from_chars(begin, end, value);
  // Parsing must stop exactly at the bracket, so "[1x]" fails; a minus sign or a number too large
  // for size_t fails through ec.
  if (result.ec != std::errc() || result.ptr != end)
    throw ConsoleError("bad list index in '" + whole + "'");
  return {text.substr(0, open), value};
}

bool hasMember(const TypeInfo& type, const std::string& name, MemberKind kind) {
  // Routines count as operations here, which lets `call` start either kind.
  if (kind == MemberKind::Operation) return type.operation(name) || type.routine(name);
  return type.field(name) || type.staticField(name);
}

/// An object is named by its name or by its path from the scene root.
bool objectIsNamed(const GameObject& object, const std::string& name) {
  if (object.name() == name) return true;
  return name.find('/') != std::string::npos && object.path() == name;
}

Component* findComponent(World& world, const TypeInfo& type, const std::string& objectName) {
  // A null result is not an error yet: the caller accepts it for a static field.
  if (objectName.empty()) return world.findComponent(type);
  for (Component* c : world.findComponents(type))
    if (objectIsNamed(c->gameObject(), objectName)) return c;
  return nullptr;
}

// Runs once the component is known, because the length of a list is read from it. A list of 3
// entries accepts 0 to 2.
void checkIndex(const Reference& ref) {
  if (!ref.field) {
    if (ref.index) throw ConsoleError("'" + ref.text + "' has an index but no field");
    return;
  }
  if (!ref.index) return;
  if (!ref.field->isList()) throw ConsoleError("'" + ref.text + "' is not a list");
  size_t length = ref.field->length(ref.component);
  if (*ref.index >= length)
    throw ConsoleError("index " + std::to_string(*ref.index) + " is out of range in '" + ref.text +
                       "' (" + std::to_string(length) + " entries)");
}

/// What a reference field (or the picked list entry) points at; a whole list or a null entry
/// names nothing.
template <class T>
T* target(const Reference& ref, T* found) {
  // Tested before null, so that naming a whole list asks for an index instead of calling the list
  // null.
  if (ref.field->isList() && !ref.index)
    throw ConsoleError("'" + ref.text + "' is a list: pick an entry with [i]");
  if (!found) throw ConsoleError("'" + ref.text + "' is null");
  return found;
}

}  // namespace

const TypeInfo& componentType(const std::string& name) {
  const TypeInfo* type = TypeRegistry::instance().find(name);
  if (!type) throw ConsoleError("unknown component type '" + name + "'");
  return *type;
}

Reference resolveReference(World& world, const std::string& text, MemberKind kind) {
  Reference ref;
  ref.text = text;
  size_t typeEnd = std::min(text.find('@'), text.find('.'));
  ref.type = &componentType(text.substr(0, typeEnd));

  std::string objectName;
  std::string memberText;
  if (typeEnd != std::string::npos && text[typeEnd] == '@') {
    objectName = text.substr(typeEnd + 1);
    // Object names may hold dots, field names never do: the last dot starts a member
    // only when the type has a member of that name.
    size_t dot = objectName.rfind('.');
    if (dot != std::string::npos) {
      std::string candidate = objectName.substr(dot + 1);
      if (hasMember(*ref.type, splitIndex(candidate, text).name, kind)) {
        memberText = candidate;
        objectName.resize(dot);
      }
    }
    // An empty name would make findComponent accept a component on whatever object comes first.
    if (objectName.empty()) throw ConsoleError("no object name after '@' in '" + text + "'");
  } else if (typeEnd != std::string::npos) {
    memberText = text.substr(typeEnd + 1);
    if (memberText.empty()) throw ConsoleError("no field name after '.' in '" + text + "'");
  }

  Member member = splitIndex(memberText, text);
  ref.index = member.index;
  const std::string& typeName = ref.type->name();
  if (kind == MemberKind::Operation) {
    if (member.name.empty()) throw ConsoleError("'" + text + "' names no operation");
    // Still needed for `Type.member`, whose member name has not been compared with the type so
    // far.
    if (!hasMember(*ref.type, member.name, kind))
      throw ConsoleError(typeName + " has no operation '" + member.name + "'");
    ref.operation = member.name;
  } else if (!member.name.empty()) {
    // A field of the component wins over a static one of the same name.
    ref.field = ref.type->field(member.name);
    if (!ref.field) ref.field = ref.type->staticField(member.name);
    if (!ref.field) throw ConsoleError(typeName + " has no field '" + member.name + "'");
  }

  ref.component = findComponent(world, *ref.type, objectName);
  // A static field needs no instance, so this is the one case where ref.component may stay null.
  bool needsComponent = !(ref.field && ref.field->isStatic());
  if (!ref.component && needsComponent) {
    if (objectName.empty()) throw ConsoleError("no " + typeName + " in the scene");
    throw ConsoleError("no " + typeName + " on an object named '" + objectName + "'");
  }
  checkIndex(ref);
  return ref;
}

GameObject& referencedObject(const Reference& ref) {
  // Without a field the component is never null, as resolveReference has thrown otherwise.
  if (!ref.field) return ref.component->gameObject();
  ValueKind kind = ref.field->kind();
  if (kind != ValueKind::Object && kind != ValueKind::ComponentRef)
    throw ConsoleError("'" + ref.text + "' does not refer to an object");
  return *target(ref, ref.field->objectAt(ref.component, ref.index));
}

// With a type, the reference only has to lead to an object, and the component is then looked up
// there. Without one, a field must itself refer to a component; an Object field is refused because
// it does not say which component is meant.
Component& referencedComponent(const Reference& ref, const TypeInfo* type) {
  if (type) {
    GameObject& object = referencedObject(ref);
    Component* c = object.getComponent(*type);
    if (!c) throw ConsoleError("no " + type->name() + " on '" + object.name() + "'");
    return *c;
  }
  if (!ref.field) return *ref.component;
  if (ref.field->kind() != ValueKind::ComponentRef)
    throw ConsoleError("'" + ref.text + "' does not refer to a component");
  return *target(ref, ref.field->componentAt(ref.component, ref.index));
}

}  // namespace engine
