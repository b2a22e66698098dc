/*
 * Touches each component type of the car package once through staticType, which registers it, then
 * hands over to installConsoleCommands for the console slots. It keeps no state of its own.
 */
#include "packages/vehicles/VehicleRegistration.h"

#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarFigures.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/ChaseCamera.h"
#include "packages/vehicles/ConsoleCommands.h"
#include "packages/vehicles/DrivingButtons.h"

namespace engine::vehicles {

void registerTypes() {
  CarController::staticType();
  CarAIDriver::staticType();
  CarFigures::staticType();
  CarRoute::staticType();
  ChaseCamera::staticType();
  DrivingButtons::staticType();
  installConsoleCommands();
}

}  // namespace engine::vehicles
