// Console references: the input as a reference (`Type@Object.member[i]`), resolved as a
// field and as an operation in a small scene, and followed to the object and component it
// names.
#include "FuzzSupport.h"
#include "engine/console/ConsoleReference.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Text.h"

namespace {

engine::World& scene() {
  static engine::World* world = [] {
    // Registers the component types a scene may name, once modules do that explicitly.
    fuzzing::prepare();
    auto* w = new engine::World;
    w->setSceneFolder(fuzzing::sceneFolder());
    std::string why;
    if (!w->loadSceneNow("Console_Unit", &why)) __builtin_trap();
    return w;
  }();
  return *world;
}

template <class Use>
void attempt(Use use) {
  try {
    use();
  } catch (const engine::ConsoleError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::World& world = scene();
  const std::string text = fuzzing::asText(data, size);
  attempt([&] {
    const engine::Reference ref = engine::resolveReference(world, text);
    attempt([&] { engine::referencedObject(ref); });
    attempt([&] { engine::referencedComponent(ref); });
    attempt([&] { engine::referencedComponent(ref, &engine::Text::staticType()); });
    if (ref.field && ref.index && !ref.field->isStatic() &&
        *ref.index >= ref.field->length(ref.component))
      __builtin_trap();  // an index that resolved is in range
  });
  attempt([&] { engine::resolveReference(world, text, engine::MemberKind::Operation); });
  return 0;
}
