/*
 * Runs the operations a scene binds to a rewarded video and feeds the ad package's clock. pay
 * looks up each binding by name when it is called, while the clock component passes unscaled frame
 * time to the package.
 */
#include "packages/ads/AdReward.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "packages/ads/AdMediation.h"

namespace engine::ads {

void AdReward::pay() {
  for (const ButtonCall& call : onReward) {
    GameObject* target = call.target.get();
    const TypeInfo* type = TypeRegistry::instance().find(call.component);
    Component* c = target && type ? target->getComponent(*type) : nullptr;
    const TypeInfo::Operation* op = type ? type->operation(call.operation) : nullptr;
    // A missing target, component or operation costs only its own binding: it is logged and the
    // rest still run.
    if (!c || !op) {
      Log::error("ad reward on '" + name() + "': no " + call.component + "." + call.operation);
      continue;
    }
    World::guarded(*c, call.operation.c_str(), [&] { (*op)(*c, call.argument); });
  }
}

SKYWAY_COMPONENT(AdReward, Component) {
  t.field("onReward", &AdReward::onReward,
          "operations called once for every rewarded video watched to its end");
}

void HouseAdClock::update() {
  if (!AdMediation::global().isRoot(gameObject())) return;
  AdMediation::global().advance(Time::unscaledDeltaTime());
}

SKYWAY_COMPONENT(HouseAdClock, Component) {}

}  // namespace engine::ads
