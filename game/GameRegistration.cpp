/*
 * Makes the game's component classes known to the engine by calling staticType() on each, and
 * links the driving buttons of the car package to the game's own menu state. The link is one
 * listener that clears the static flag GamePlayHandler::tfunction, so it acts on state shared by
 * the whole program, not on one scene's object. A program either calls the game's step alone or
 * goes through the function that runs the engine, physics, vehicle and promo steps first and the
 * game's last.
 */
#include "game/GameRegistration.h"

#include "engine/core/CoreRegistration.h"
#include "engine/physics_scene/PhysicsRegistration.h"
#include "engine/scene/SceneComponentRegistration.h"
#include "game/flow/CountDown.h"
#include "game/flow/DriveKeys.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/LevelMedal.h"
#include "game/flow/LoadSceneOnClick.h"
#include "game/flow/LoadSceneOnStart.h"
#include "game/flow/MainMenuHandler.h"
#include "game/flow/ShowroomFigures.h"
#include "game/flow/StartRoutineOnStart.h"
#include "game/flow/StoreCamera.h"
#include "game/flow/StoredIntLabel.h"
#include "game/outcomes/DeathModeScript.h"
#include "game/outcomes/DestinationPoint.h"
#include "game/outcomes/DriveHud.h"
#include "game/outcomes/FailLinks.h"
#include "game/outcomes/FinishClock.h"
#include "game/outcomes/GCFailScript.h"
#include "game/outcomes/GCFailScript1.h"
#include "game/outcomes/GCnewone.h"
#include "game/outcomes/GhostRun.h"
#include "game/outcomes/ParTime.h"
#include "game/outcomes/Pplayer.h"
#include "game/outcomes/RaceResult.h"
#include "game/outcomes/boxdetector.h"
#include "game/scenery/FanRotaion.h"
#include "game/scenery/Helirotation.h"
#include "game/scenery/RoatateOuter.h"
#include "game/scenery/RotataionFlag.h"
#include "game/scenery/rotataion.h"
#include "game/vehicles/bike/BikeAudio.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/BikePause.h"
#include "game/vehicles/bike/BikeSkid.h"
#include "game/vehicles/bike/BikerAnim.h"
#include "game/vehicles/bike/PlaygroundBounds.h"
#include "game/vehicles/bike/SkidMarksDestr.h"
#include "game/vehicles/bike/SpeedoMeter.h"
#include "game/vehicles/bike/Speedometer.h"
#include "game/vehicles/bike/camSwitcher.h"
#include "game/vehicles/bike/camorbit.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/keyboardControls.h"
#include "game/vehicles/bike/mobileControls.h"
#include "game/vehicles/car/CarEngineSound.h"
#include "game/vehicles/car/HandleTyreGrip.h"
#include "game/vehicles/car/RivalLift.h"
#include "game/vehicles/car/SmoothFollow1.h"
#include "game/vehicles/car/carScript.h"
#include "game/vehicles/car/nos.h"
#include "game/vehicles/car/player_Car.h"
#include "packages/vehicles/DrivingButtons.h"
#include "packages/vehicles/VehicleRegistration.h"
#include "promo/PromoRegistration.h"

namespace game {

// Each staticType() result is thrown away: the call is made for its effect, so a line that looks
// like a statement without use must stay. A new component that scenes name gets its include above
// and its line here.
void registerTypes() {
  // One line per component type the game's scene files may name.
  BikeController::staticType();
  BikePause::staticType();
  BikeSkid::staticType();
  BikeAudio::staticType();
  BikerAnim::staticType();
  PlaygroundBounds::staticType();
  boxdetector::staticType();
  camorbit::staticType();
  camSwitcher::staticType();
  CarEngineSound::staticType();
  carScript::staticType();
  controlHub::staticType();
  CountDown::staticType();
  DeathModeScript::staticType();
  DestinationPoint::staticType();
  DriveKeys::staticType();
  FinishClock::staticType();
  RaceResult::staticType();
  GhostRun::staticType();
  DriveHud::staticType();
  FailLinks::staticType();
  FanRotaion::staticType();
  GamePlayHandler::staticType();
  GCFailScript::staticType();
  GCFailScript1::staticType();
  GCnewone::staticType();
  HandleTyreGrip::staticType();
  Helirotation::staticType();
  keyboardControls::staticType();
  LevelMedal::staticType();
  LoadSceneOnClick::staticType();
  LoadSceneOnStart::staticType();
  MainMenuHandler::staticType();
  mobileControls::staticType();
  nos::staticType();
  player_Car::staticType();
  ParTime::staticType();
  Pplayer::staticType();
  RivalLift::staticType();
  RoatateOuter::staticType();
  rotataion::staticType();
  SkidMarksDestr::staticType();
  RotataionFlag::staticType();
  SmoothFollow1::staticType();
  // Not a duplicate of the next line: SpeedoMeter and Speedometer are two classes, told apart only
  // by the case of one letter, each with its own header.
  SpeedoMeter::staticType();
  Speedometer::staticType();
  StartRoutineOnStart::staticType();
  StoreCamera::staticType();
  StoredIntLabel::staticType();
  ShowroomFigures::staticType();

  // A function-local static is initialized once, on the first pass. If registerTypes() runs twice,
  // the staticType() calls above run twice but the listener is added once; as a plain statement it
  // would be added again on each call. The listener captures nothing, so it depends on no object
  // staying alive.
  static const bool hooked = [] {
    // Changing the camera or the control type on the driving buttons closes the settings
    // drawer's flag without touching its animator, so the next toggle opens it again.
    engine::vehicles::DrivingButtons::addControlChangeListener(
        [] { GamePlayHandler::tfunction = false; });
    // The value carries no meaning; it only gives the static something to be initialized from.
    return true;
  }();
  (void)hooked;
}

// Keeps no guard of its own, so a second call runs each module's registration again and relies on
// those functions to bear it.
void registerEveryModule() {
  engine::registerCoreTypes();
  engine::registerSceneComponentTypes();
  engine::physics::registerTypes();
  engine::vehicles::registerTypes();
  promo::registerTypes();
  // Unqualified, so this is game::registerTypes() above; the qualified calls before it reach other
  // modules' functions of the same name.
  registerTypes();
}

}  // namespace game
