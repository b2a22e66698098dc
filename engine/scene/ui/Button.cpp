/*
 * Loads, saves and runs the calls bound to a button. Loading checks the component type and
 * operation against the type registry, so a misspelt name fails when the scene is read. A click
 * resolves target, component and operation afresh, since the object or its component may be gone
 * by then. An accepted click goes to the observer first, then to the bound calls in order, then to
 * the code listeners.
 */
#include "engine/scene/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void ValueTraits<ButtonCall>::load(ButtonCall& v, const nlohmann::json& j, LoadContext& c) {
  if (!j.is_object()) throw SceneDataError("a button call needs target, component and operation");
  for (const char* key : {"target", "component", "operation"})
    if (!j.contains(key) || !j[key].is_string())
      throw SceneDataError(std::string("a button call needs a \"") + key + "\" text");
  v.target = Ref<GameObject>::fromRaw(c.resolveObject(j["target"].get<std::string>()));
  v.component = j["component"].get<std::string>();
  v.operation = j["operation"].get<std::string>();
  // Only the type and its operation are checked here; whether the target really carries such a
  // component shows at the click.
  const TypeInfo* type = TypeRegistry::instance().find(v.component);
  if (!type) throw SceneDataError("unknown component type \"" + v.component + "\"");
  if (!type->operation(v.operation))
    throw SceneDataError(v.component + " has no operation \"" + v.operation + "\"");
  // Cleared first, so loading over an existing call without an "argument" entry does not keep the
  // old number.
  v.argument.reset();
  if (j.contains("argument")) {
    if (!j["argument"].is_number_integer()) throw SceneDataError("\"argument\" must be an integer");
    v.argument = detail::loadInt(j["argument"]);
  }
}

nlohmann::json ValueTraits<ButtonCall>::save(const ButtonCall& v, SaveContext& c) {
  nlohmann::json j{{"target", v.target.get() ? c.pathOf(v.target.get()) : nlohmann::json()},
                   {"component", v.component},
                   {"operation", v.operation}};
  if (v.argument) j["argument"] = *v.argument;
  return j;
}

// Gives Door.open for a call without an argument and Door.open(3) for one with argument 3.
std::string ValueTraits<ButtonCall>::print(const ButtonCall& v) {
  std::string s = v.component + "." + v.operation;
  if (v.argument) s += "(" + std::to_string(*v.argument) + ")";
  return s;
}

namespace {
// A function-local static is built on first use, so the observer can be set even while other
// globals are still being initialised.
std::function<void(const Button&)>& clickObserver() {
  static std::function<void(const Button&)> observer;
  return observer;
}
}  // namespace

void Button::setClickObserver(std::function<void(const Button&)> observer) {
  clickObserver() = std::move(observer);
}

bool Button::click() {
  if (!interactable || !gameObject().activeInHierarchy()) return false;
  // Told first: an operation may load another scene or destroy this button.
  if (clickObserver()) clickObserver()(*this);
  // A bound operation may change this button's bindings; run the ones it had when pressed.
  const std::vector<ButtonCall> calls = onClick;
  for (const ButtonCall& call : calls) {
    GameObject* target = call.target.get();
    // A call that cannot be made is logged and skipped, so the ones after it still run.
    if (!target) {
      Log::error("button '" + name() + "' calls " + call.operation + " on a missing object");
      continue;
    }
    const TypeInfo* type = TypeRegistry::instance().find(call.component);
    Component* c = type ? target->getComponent(*type) : nullptr;
    const TypeInfo::Operation* op = type ? type->operation(call.operation) : nullptr;
    if (!c || !op) {
      Log::error("button '" + name() + "': no " + call.component + "." + call.operation + " on '" +
                 target->name() + "'");
      continue;
    }
    World::guarded(*c, call.operation.c_str(), [&] { (*op)(*c, call.argument); });
  }
  // A listener may add or remove listeners; looping over a copy keeps the iteration valid, and
  // such changes count from the next click.
  auto listeners = listeners_;
  for (auto& l : listeners) World::guarded(*this, "onClick", l);
  // True means the press was accepted, even when some of its calls were skipped with an error.
  return true;
}

SKYWAY_COMPONENT(Button, Component) {
  t.field("interactable", &Button::interactable, "the player may press it");
  t.field("onClick", &Button::onClick, "operations bound in the scene");
}

}  // namespace engine
