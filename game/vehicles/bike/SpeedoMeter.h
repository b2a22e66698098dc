#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class BikeController;

/// A picture for the immediate-mode GUI: its name and its size in pixels.
struct GuiTexture {
  /// Picture under the packaged pictures folder.
  std::string name;
  /// Size, pixels.
  int width = 0, height = 0;

  nlohmann::json toJson() const { return {{"name", name}, {"width", width}, {"height", height}}; }
  void fromJson(const nlohmann::json& j);
};

/// One picture as the dashboard's GUI pass draws it, for a front end to show.
struct DashboardDraw {
  /// Picture drawn.
  std::string texture;
  /// Top-left corner and size, GUI pixels.
  float x = 0, y = 0, width = 0, height = 0;
  /// Turn of the GUI about the pivot, degrees (positive clockwise on screen).
  float angle = 0;
  /// Point the picture is turned about, GUI pixels.
  float pivotX = 0, pivotY = 0;

  nlohmann::json toJson() const;
  void fromJson(const nlohmann::json& j);
};

/// The motorbike's dashboard in the immediate-mode GUI: a speed dial and a rev dial whose
/// needles follow the controller on "rigid_bike". The GUI pass keeps what it draws in
/// `drawn` and the needle angles in `speedNeedleAngle` and `rpmNeedleAngle`.
class SpeedoMeter : public engine::Component {
  SKYWAY_COMPONENT_DECL(SpeedoMeter)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in SpeedoMeter.cpp.
  GuiTexture GUIDashboard;
  GuiTexture dashboardArrow;
  float speed = 0;
  GuiTexture chronoTex;
  float RPM = 0;
  engine::Ref<BikeController> linkToBike;

  float speedNeedleAngle = 0;
  float rpmNeedleAngle = 0;
  std::vector<DashboardDraw> drawn;

  /// Starts the dial settings for "sport" when the motorbike is in the scene.
  void findCurrentBike();
  /// Applies the dial settings of a setting name ("sport" is the only one) at once, then
  /// after half a second of game time looks the motorbike up again.
  engine::Routine SetSpeedometerSettings(std::string par);

  void start() override;
  void fixedUpdate() override;
  void onGUI() override;

 private:
  float topSpeed = 0;
  float stopAngle = 0;
  float topSpeedAngle = 0;
  float topRPM = 0;
  float stopRPMAngle = 0;
  float topRPMAngle = 0;
};
