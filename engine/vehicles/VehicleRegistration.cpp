/*
 * Registers each car component by asking its class for its static type, so a new component needs
 * its own line here before scene files can name it.
 */
#include "engine/vehicles/VehicleRegistration.h"

#include "engine/vehicles/CarAIDriver.h"
#include "engine/vehicles/CarController.h"
#include "engine/vehicles/CarRoute.h"
#include "engine/vehicles/ChaseCamera.h"
#include "engine/vehicles/ConsoleCommands.h"
#include "engine/vehicles/DrivingButtons.h"

namespace engine::vehicles {

void registerTypes() {
  CarController::staticType();
  CarAIDriver::staticType();
  CarRoute::staticType();
  ChaseCamera::staticType();
  DrivingButtons::staticType();
  installConsoleCommands();
}

}  // namespace engine::vehicles
