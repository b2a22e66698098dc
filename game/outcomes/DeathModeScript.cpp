#include "game/outcomes/DeathModeScript.h"

#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/physics_scene/Collision.h"
#include "engine/scene/ui/Image.h"
#include "game/flow/GamePlayHandler.h"

namespace {
/// Share of the bar one hit takes.
constexpr float kHitDamage = 0.1f;
}  // namespace

void DeathModeScript::onCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag(engine::tags::kPlayer)) return;
  GamePlayHandler& handler = *GamePlayHandler::inst;
  auto* bar = handler.ForDeathMode->getComponent<engine::Image>();
  // Without its image the bar cannot count hits; the obstacle then does nothing.
  if (!bar) {
    engine::Log::error("death mode: " + handler.ForDeathMode->name() + " has no image");
    return;
  }
  // Single-precision steps of 0.1 leave just under 0.1 after nine hits from a full bar, so
  // the tenth goes below 0, which the image keeps as 0: ten hits fail a full bar.
  float lowered = bar->fillAmount() - kHitDamage;
  bar->setFillAmount(lowered);
  if (bar->fillAmount() == 0) handler.NewLevelFail();
}

SKYWAY_COMPONENT(DeathModeScript, engine::Component) {
  t.field("once", &DeathModeScript::once,
          "kept for the scene; not read (the obstacle works on the controller's bar)");
}
