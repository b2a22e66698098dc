// Commands that read or change scene objects and component fields.
#include <cmath>

#include "engine/console/AutomationConsole.h"
#include "engine/console/ConsoleExtensions.h"
#include "engine/console/ConsoleReference.h"
#include "engine/console/ScriptLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberParser.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/anim/Animator.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/ScreenProjection.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"

namespace engine {
namespace {

// The console prints values as the field tables do.
std::string boolText(bool v) {
  return ValueTraits<bool>::print(v);
}

// Prints through ValueTraits, so `position` and `euler` give a vector in the same form as `get`
// does for a vector field.
std::string vectorText(Vector3 v) {
  return ValueTraits<Vector3>::print(v);
}

/// The component of type T on the object the reference names.
template <class T>
T& uiOn(const Reference& ref, const char* what) {
  // The lookup goes by object, not by the component written in the reference: `text Button@Play`
  // reads the Text that sits on Play. A reference field leads to its target's object first. Only
  // that object is searched here, and a missing component throws instead of returning null, so
  // callers can use the result directly.
  GameObject& object = referencedObject(ref);
  T* c = object.getComponent<T>();
  if (!c) throw ConsoleError(std::string("no ") + what + " on '" + object.name() + "'");
  return *c;
}

// Guard for commands that need a member. `Type` and `Type@Object` leave ref.field null, and
// dereferencing that would crash, so it becomes a console error. ref.component is not checked: it
// may be null for a static field.
const FieldInfo& fieldOf(const Reference& ref) {
  if (!ref.field) throw ConsoleError("'" + ref.text + "' names a component, not a field");
  return *ref.field;
}

}  // namespace

// Fills commands_ with one handler per command name; nothing runs until a script line calls it.
// The handlers capture `this`, so they stay bound to this very console object and its world. A
// handler refuses a line by throwing ConsoleError, and the checks stand ahead of the change so
// that a refused line leaves the scene as it was.
void AutomationConsole::registerObjectCommands() {
  // Commands of the form `NAME REF` that print one line about the referenced thing.
  auto query = [this](const char* name, std::function<std::string(const Reference&)> answer) {
    // `answer` is captured by value because the handler outlives this registration call. The
    // reference is resolved anew each time the command runs, so it follows the scenes loaded at
    // that moment.
    commands_[name] = [this, answer](ScriptLine& line) {
      Reference ref = resolveReference(world_, line.word("reference"));
      line.end();
      // Headless, what is placed only to be drawn waits for a reader: this is one.
      world_.bringVisualsUpToDate();
      print(answer(ref));
    };
  };
  // ref.component may be null here when a static field is read with no such component loaded; it
  // is passed on as it is. ref.index is empty unless `[i]` was written.
  query("get", [](const Reference& ref) { return fieldOf(ref).print(ref.component, ref.index); });
  query("active",
        [](const Reference& ref) { return boolText(referencedObject(ref).activeSelf()); });
  // Differs from `active`, which prints the object's own flag: this one also depends on the
  // parents, so a child that is itself active under an inactive parent prints true for `active`
  // and false here.
  query("visible",
        [](const Reference& ref) { return boolText(referencedObject(ref).activeInHierarchy()); });
  query("text", [](const Reference& ref) { return uiOn<Text>(ref, "Text").text; });
  query("interactable",
        [](const Reference& ref) { return boolText(uiOn<Button>(ref, "Button").interactable); });
  query("slider", [](const Reference& ref) {
    return mathf::formatFloat(uiOn<Slider>(ref, "Slider").value());
  });
  query("fill", [](const Reference& ref) {
    return mathf::formatFloat(uiOn<Image>(ref, "Image").fillAmount());
  });
  query("position", [](const Reference& ref) {
    return vectorText(referencedObject(ref).transform().position());
  });
  query("euler", [](const Reference& ref) {
    return vectorText(referencedObject(ref).transform().eulerAngles());
  });

  // A field's doc, from its type's table: read from the type alone, so it needs no scene.
  commands_["doc"] = [this](ScriptLine& line) {
    std::string text = line.word("field");
    line.end();
    // Splits at the first dot. For "Car.speed" the dot is at 3, giving type "Car" and field
    // "speed". "Car" has no dot, and "Car." has nothing after it (3 + 1 equals its size of 4), so
    // both are refused before any type is looked up. An `[i]` is not stripped and would count as
    // part of the field name.
    size_t dot = text.find('.');
    if (dot == std::string::npos || dot + 1 == text.size())
      throw ConsoleError("'" + text + "' names no field: write Type.field");
    const TypeInfo& type = componentType(text.substr(0, dot));
    std::string name = text.substr(dot + 1);
    // Member fields are tried before static ones, so a member wins if both tables hold the name.
    const FieldInfo* field = type.field(name);
    if (!field) field = type.staticField(name);
    if (!field) throw ConsoleError(type.name() + " has no field '" + name + "'");
    print(field->doc());
  };
  commands_["enabled"] = [this](ScriptLine& line) {
    Reference ref = resolveReference(world_, line.word("reference"));
    // An object reference names no component by itself: `enabled REF TYPE` picks one.
    std::string typeName = line.optionalWord();
    line.end();
    // A null type asks for the component the reference itself names; a given one selects by type
    // on the referenced object. An unknown type name throws in componentType.
    const TypeInfo* type = typeName.empty() ? nullptr : &componentType(typeName);
    print(boolText(referencedComponent(ref, type).enabled()));
  };
  commands_["set"] = [this](ScriptLine& line) {
    Reference ref = resolveReference(world_, line.word("reference"));
    // The value is the rest of the line, so text with blanks needs no quotes. It may also be
    // empty, which is left to the parser or the field to judge.
    std::string value = line.rest();
    const FieldInfo& field = fieldOf(ref);
    // Numbers go through the checked parser first, for the reason it gives.
    std::string why;
    // Only Int and Float fields are checked here; the other kinds go straight to setText, which
    // does its own judging. `why` is written by whichever parser refuses the value, and the throw
    // below comes before setText, so a bad number never reaches the field.
    bool badNumber = (field.kind() == ValueKind::Int && !NumberParser::int32(value, &why)) ||
                     (field.kind() == ValueKind::Float && !NumberParser::float32(value, &why));
    if (badNumber) throw ConsoleError("cannot set this field from '" + value + "': " + why);
    if (!field.setText(ref.component, value, ref.index, &why)) throw ConsoleError(why);
  };
  commands_["click"] = [this](ScriptLine& line) {
    Reference ref = resolveReference(world_, line.word("reference"));
    line.end();
    // A click that the button does not accept is an answer, not an error: the script sees
    // "ignored" and goes on. Only a missing Button throws.
    print(uiOn<Button>(ref, "Button").click() ? "clicked" : "ignored");
  };
  commands_["call"] = [this](ScriptLine& line) {
    // Resolving as an Operation puts the name in ref.operation and leaves ref.field null. The
    // component can be dereferenced below because a Reference has a null one only for a static
    // field.
    Reference ref = resolveReference(world_, line.word("operation"), MemberKind::Operation);
    std::string argText = line.optionalWord();
    line.end();
    // Optional, so that a written 0 still counts as an argument and differs from none at all.
    std::optional<int> argument;
    if (!argText.empty()) argument = ScriptLine::toInt(argText, "argument");
    Component& target = *ref.component;
    // Registered operations come first, and the name is tried as a routine only when no operation
    // has it. The argument must match what the operation declares in both directions, checked
    // before it is called. Routines take none, so `call Door.open 3` is refused when `open` is a
    // routine.
    if (const TypeInfo::Operation* op = ref.type->operation(ref.operation)) {
      bool takesArgument = ref.type->operationTakesArgument(ref.operation);
      if (argument && !takesArgument) throw ConsoleError(ref.operation + " takes no argument");
      if (!argument && takesArgument)
        throw ConsoleError(ref.operation + " takes an integer argument");
      World::guarded(target, ref.operation.c_str(), [&] { (*op)(target, argument); });
      return;
    }
    if (argument) throw ConsoleError(ref.operation + " is a routine and takes no argument");
    target.startRoutine(ref.operation);
  };
  commands_["param"] = [this](ScriptLine& line) {
    Reference ref = resolveReference(world_, line.word("reference"));
    std::string name = line.rest();
    if (name.empty()) throw ConsoleError("missing parameter name");
    // When the reference names an Animator component itself, exactly that one is used; the cast is
    // valid because isA has just confirmed the type. Anything else, including a field reference,
    // goes through the referenced object and takes the Animator found there.
    Animator* animator = !ref.field && ref.type->isA(Animator::staticType())
                             ? static_cast<Animator*>(ref.component)
                             : &uiOn<Animator>(ref, "Animator");
    std::optional<std::string> value = animator->describeParameter(name);
    if (!value) throw ConsoleError("the animator has no parameter '" + name + "'");
    print(*value);
  };
  commands_["enable"] = [this](ScriptLine& line) {
    Reference ref = resolveReference(world_, line.word("reference"));
    // As with `enabled`, `enable REF TYPE true|false` picks a component on an object.
    std::string first = line.word("true or false");
    // The second word decides what the first one meant. `enable REF false` leaves `state` empty,
    // so "false" moves into it and no type is picked. `enable REF Image false` fills both, so
    // "Image" becomes the type name. The test for true or false must follow this sorting.
    std::string state = line.optionalWord();
    line.end();
    std::string typeName;
    if (!state.empty())
      typeName = first;
    else
      state = first;
    if (state != "true" && state != "false")
      throw ConsoleError("enable takes true or false, not '" + state + "'");
    const TypeInfo* type = typeName.empty() ? nullptr : &componentType(typeName);
    referencedComponent(ref, type).setEnabled(state == "true");
  };
  commands_["place"] = [this](ScriptLine& line) {
    GameObject& object = referencedObject(resolveReference(world_, line.word("reference")));
    Vector3 p;
    // Each coordinate must lie within plus or minus kMaxPlaceCoordinate. The whole line is parsed
    // before the slot is called, so a bad z or a stray word moves nothing.
    p.x = ScriptLine::toFloat(line.word("x"), "x", kMaxPlaceCoordinate);
    p.y = ScriptLine::toFloat(line.word("y"), "y", kMaxPlaceCoordinate);
    p.z = ScriptLine::toFloat(line.word("z"), "z", kMaxPlaceCoordinate);
    // Left empty when no yaw is written, which the slot can tell apart from a written yaw of 0.
    std::optional<float> yaw;
    if (std::string w = line.optionalWord(); !w.empty()) yaw = ScriptLine::toFloat(w, "yaw");
    line.end();
    auto& place = ConsoleExtensions::global().place;
    if (!place) throw ConsoleError("not available yet");
    std::string why;
    if (!place(object, p, yaw, &why)) throw ConsoleError(why);
  };
  commands_["turn"] = [this](ScriptLine& line) {
    GameObject& object = referencedObject(resolveReference(world_, line.word("reference")));
    Vector3 euler;
    // All three angles are required, unlike the optional yaw of `place`, and they are passed on in
    // x, y, z order as written.
    euler.x = ScriptLine::toFloat(line.word("x angle"), "x angle");
    euler.y = ScriptLine::toFloat(line.word("y angle"), "y angle");
    euler.z = ScriptLine::toFloat(line.word("z angle"), "z angle");
    line.end();
    auto& turn = ConsoleExtensions::global().turn;
    if (!turn) throw ConsoleError("not available yet");
    std::string why;
    if (!turn(object, euler, &why)) throw ConsoleError(why);
  };
  // Where the object lies on the main camera's picture, in the logical screen's pixels from
  // the bottom left: geometry only, so it answers headless as in a window.
  commands_["onscreen"] = [this](ScriptLine& line) {
    GameObject& object = referencedObject(resolveReference(world_, line.word("reference")));
    line.end();
    auto& bounds = ConsoleExtensions::global().bounds;
    if (!bounds) throw ConsoleError("not available yet");
    const Camera* camera = Camera::main();
    if (!camera) throw ConsoleError("no main camera");
    // An empty list means there is nothing to project, which is an error. That differs from the
    // "none" printed below, where volumes exist but the view yields no box for them.
    std::vector<OrientedBox> boxes = bounds(object);
    if (boxes.empty()) throw ConsoleError("'" + object.name() + "' has no solid volume to frame");
    // Built from the logical screen size rather than the window's, so the printed box is in the
    // same units as the `controls` listing.
    const ViewFrustum view = ViewFrustum::of(*camera, static_cast<float>(Screen::width()),
                                             static_cast<float>(Screen::height()));
    const std::optional<ScreenBox> box = view.boundsOf(boxes);
    if (!box) {
      print("none");
      return;
    }
    // Rounds to a tenth of a pixel: 12.34 becomes 123.4, rounds to 123 and comes back as 12.3.
    // This keeps tiny float differences mostly out of the output.
    auto pixels = [](float v) { return mathf::formatFloat(std::round(v * 10) / 10); };
    print(pixels(box->x0) + " " + pixels(box->y0) + " " + pixels(box->x1) + " " + pixels(box->y1));
  };
}

}  // namespace engine
