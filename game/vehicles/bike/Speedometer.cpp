/*
 * Turns a single needle object to show a speed within a range given by the caller. Each instance
 * registers itself in a shared reference as it starts, and the static Showspeedo() acts on
 * whichever is registered.
 */
#include "game/vehicles/bike/Speedometer.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

float Speedometer::minangle = 0;
float Speedometer::maxangle = -268.157f;
engine::Ref<Speedometer> Speedometer::thisspeedo;

void Speedometer::start() {
  thisspeedo = engine::Ref<Speedometer>::fromRaw(this);
}

void Speedometer::Showspeedo(float speed, float min, float max) {
  Speedometer* needle = thisspeedo.get();
  if (!needle) return;
  // Equal limits would divide by zero, so they give 0. A speed of 50 in 0 to 200 gives 0.25, about
  // -67 degrees with the default angles.
  float t = max == min ? 0.0f : engine::mathf::clamp01((speed - min) / (max - min));
  float angle = minangle + (maxangle - minangle) * t;
  needle->transform().setEulerAngles({0, 0, angle});
}

SKYWAY_COMPONENT(Speedometer, engine::Component) {
  t.staticField("minangle", &Speedometer::minangle,
                "needle angle at the bottom of the range, degrees about z");
  t.staticField("maxangle", &Speedometer::maxangle,
                "needle angle at the top of the range, degrees about z");
  t.staticField(
      "thisspeedo", &Speedometer::thisspeedo,
      "the instance that started most recently, whose object is the needle (none before any)");
}
