#include "game/outcomes/GhostRun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/services/Application.h"
#include "engine/services/SettingKeys.h"
#include "engine/services/Store.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/StoreKeys.h"
#include "game/outcomes/FinishClock.h"
#include "game/outcomes/GhostFiles.h"
#include "game/outcomes/LevelDigest.h"
#include "game/outcomes/LevelFailure.h"
#include "packages/vehicles/CarController.h"

using engine::GameObject;
using engine::Store;

namespace {

GhostPose poseOf(const GameObject& driven) {
  return {driven.transform().position(), driven.transform().rotation()};
}

/// The player's choice, read each frame: the settings screen can be opened over a drive.
bool ghostsWanted() {
  return Store::getInt(engine::setting_keys::kGhostsOff) != 1;
}

bool shownNow(const engine::Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

}  // namespace

void GhostRun::start() {
  mode_ = Store::getInt(store_keys::kMode);
  level_ = Store::getInt(store_keys::kLevelNumber);
  digest_ = level_digest::levelDigest(mode_, level_);
  if (ghost) ghost->setActive(false);
  // Not a level of the game, or no data folder to keep ghosts in: nothing kept or shown
  // (a relative path would land wherever the game was started from).
  if (engine::Application::persistentDataPath().empty()) digest_.clear();
  if (digest_.empty()) return;
  kept_ = ghost_files::load(engine::Application::persistentDataPath(), mode_, level_);
  if (kept_ && kept_->levelDigest != digest_) {
    engine::Log::info("ghost of level " + std::to_string(mode_) + " " + std::to_string(level_) +
                      " was made on another version of the level; not shown");
    kept_.reset();
  }
  keptSeconds = kept_ ? kept_->finishSeconds : 0;
}

GameObject* GhostRun::playerCar() const {
  if (GameObject* own = car.get()) return own->activeInHierarchy() ? own : nullptr;
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler) return nullptr;
  const int model = handler->ModleNum;
  if (model < 0 || model >= static_cast<int>(handler->CarModle.size())) return nullptr;
  GameObject* chosen = handler->CarModle[static_cast<size_t>(model)].get();
  return chosen && chosen->activeInHierarchy() ? chosen : nullptr;
}

void GhostRun::lateUpdate() {
  const FinishClock* drive = clock.get();
  GameObject* driven = playerCar();
  if (!ended_ && drive && driven) record(*driven, *drive);
  show(driven, drive);
}

void GhostRun::record(GameObject& driven, const FinishClock& drive) {
  if (level_failure::marked()) {
    ended_ = true;  // a failed drive is never anyone's best
    recorder_.clear();
    return;
  }
  // The clock runs while the driving controls are up; the car stands at the start under the
  // countdown, so the first pose is taken there at 0.
  if (!drive.stopped && !shownNow(drive.drivingControls)) return;
  recorder_.advance(drive.elapsed, engine::Time::deltaTime(), poseOf(driven));
  if (!drive.stopped) return;
  ended_ = true;
  GhostTrace trace;
  if (digest_.empty() || !recorder_.finish(drive.elapsed, trace)) return;
  trace.levelDigest = digest_;
  trace.mode = mode_;
  trace.level = level_;
  keep(std::move(trace));
}

void GhostRun::keep(GhostTrace trace) {
  // "Best" is against the kept ghost of this version of the level only: one of another
  // version was dropped at the start and is replaced by any finish.
  if (kept_ && !(trace.finishSeconds < kept_->finishSeconds)) return;
  recorded = ghost_files::save(engine::Application::persistentDataPath(), trace);
  // The ghost on screen stays the one this drive raced against.
}

void GhostRun::show(const GameObject* driven, const FinishClock* drive) {
  if (!ghost) return;
  bool visible = showing() && ghostsWanted() && drive && driven && !drive->stopped &&
                 drive->elapsed > 0 && drive->elapsed < kept_->finishSeconds &&
                 !level_failure::marked();
  if (visible) {
    if (!dressed_) dress(*driven);
    if (std::optional<GhostPose> pose = kept_->poseAt(drive->elapsed)) {
      ghost->transform().setPosition(pose->position);
      ghost->transform().setRotation(pose->rotation);
    }
  }
  if (ghost->activeSelf() != visible) ghost->setActive(visible);
}

void GhostRun::dress(const GameObject& driven) {
  dressed_ = true;
  const engine::Transform& body = driven.transform();
  engine::Quaternion toCar = engine::Quaternion::inverse(body.rotation());
  auto* controller = driven.getComponent<engine::vehicles::CarController>();
  // Where each wheel's model hangs, from its wheel: headless, the models are placed only
  // when drawn, so their own poses may be stale.
  auto wheelOf = [controller](const GameObject& model) -> engine::WheelCollider* {
    if (!controller) return nullptr;
    const std::pair<const engine::Ref<GameObject>*, const engine::Ref<engine::WheelCollider>*>
        pairs[] = {{&controller->frontLeftModel, &controller->frontLeftWheel},
                   {&controller->frontRightModel, &controller->frontRightWheel},
                   {&controller->rearLeftModel, &controller->rearLeftWheel},
                   {&controller->rearRightModel, &controller->rearRightWheel}};
    for (const auto& [m, w] : pairs)
      if (m->get() == &model) return w->get();
    return nullptr;
  };
  engine::World& world = gameObject().world();
  for (engine::MeshRenderer* look : driven.getComponentsInChildren<engine::MeshRenderer>()) {
    const GameObject& part = look->gameObject();
    engine::Vector3 position = part.transform().position();
    engine::Quaternion rotation = part.transform().rotation();
    if (engine::WheelCollider* wheel = wheelOf(part); wheel && wheel->isActiveAndEnabled())
      wheel->getWorldPose(position, rotation);
    GameObject* copy = world.createObject(part.name(), &ghost->transform());
    copy->transform().setLocalPosition(toCar * (position - body.position()));
    copy->transform().setLocalRotation(toCar * rotation);
    copy->transform().setLocalScale(part.transform().lossyScale());
    auto* renderer = copy->addComponent<engine::MeshRenderer>();
    renderer->mesh = look->mesh;
    renderer->texture = look->texture;
    renderer->color = look->color;
    renderer->color.resize(4, 1);
    renderer->color[3] = std::clamp(alpha, 0.0f, 1.0f);
  }
}

SKYWAY_COMPONENT(GhostRun, engine::Component) {
  t.field("clock", &GhostRun::clock, "the drive's clock: the ghost runs on it");
  t.field("ghost", &GhostRun::ghost,
          "the ghost's object (no collider, no body), active while it is shown");
  t.field("car", &GhostRun::car,
          "the car recorded and copied; none means the gameplay controller's chosen model");
  t.field("alpha", &GhostRun::alpha, "how opaque the ghost is drawn, 0 (unseen) to 1 (solid)");
  t.field("keptSeconds", &GhostRun::keptSeconds,
          "finish time of the kept ghost of this level shown on this drive, s; 0 when none");
  t.field("recorded", &GhostRun::recorded,
          "this drive finished faster than the kept ghost and is kept in its place");
}
