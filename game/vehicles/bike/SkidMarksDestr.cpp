/*
 * Lowers the alpha of a skid mark's colour each frame while adding up its age, and destroys the
 * mark's object once the age reaches the limit.
 */
#include "game/vehicles/bike/SkidMarksDestr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/render/MeshRenderer.h"

void SkidMarksDestr::start() {
  skidMat = engine::Ref<engine::MeshRenderer>::fromRaw(
      gameObject().getComponentInChildren<engine::MeshRenderer>(true));
}

void SkidMarksDestr::update() {
  // A mark without a renderer has nothing to fade but still goes away on time.
  if (engine::MeshRenderer* renderer = skidMat.get()) {
    // The next line needs a fourth entry: missing channels are filled with 1, so the fade starts
    // from opaque.
    renderer->color.resize(4, 1.0f);
    // A fixed step per frame, not scaled by time: 180 frames at the default 0.001 take off 0.18.
    renderer->color[3] -= alphaFade;
  }
  age += engine::Time::deltaTime();
  if (age >= static_cast<float>(destoryThisTime) && !gameObject().isDestroyed())
    engine::destroy(&gameObject());
}

SKYWAY_COMPONENT(SkidMarksDestr, engine::Component) {
  t.field("destoryThisTime", &SkidMarksDestr::destoryThisTime,
          "seconds of game time until the mark is removed");
  t.field("alphaFade", &SkidMarksDestr::alphaFade, "alpha the mark's colour loses per frame");
  t.field("skidMat", &SkidMarksDestr::skidMat,
          "the first renderer on the mark or its children (its material), or none");
  t.field("age", &SkidMarksDestr::age, "game time the mark has been alive, s");
}
