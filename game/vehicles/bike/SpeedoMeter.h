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
  /// Speed dial face.
  GuiTexture GUIDashboard;
  /// Needle, drawn on both dials.
  GuiTexture dashboardArrow;
  /// Copy of the bike's `bikeSpeed`, km/h, refreshed every physics step.
  float speed = 0;
  /// Rev dial face.
  GuiTexture chronoTex;
  /// Copy of the bike's `EngineRPM`, rpm, refreshed every physics step.
  float RPM = 0;
  /// The controller on the object named "rigid_bike".
  engine::Ref<BikeController> linkToBike;

  /// Speed needle turn of the last GUI pass, degrees.
  float speedNeedleAngle = 0;
  /// Rev needle turn of the last GUI pass, degrees.
  float rpmNeedleAngle = 0;
  /// The pictures of the last GUI pass in drawing order: speed dial, its needle, rev dial,
  /// its needle.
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
  /// Speed at full needle travel, km/h.
  float topSpeed = 0;
  /// Needle angle at speed 0, degrees.
  float stopAngle = 0;
  /// Needle angle at `topSpeed`, degrees.
  float topSpeedAngle = 0;
  /// Engine speed at full needle travel, rpm.
  float topRPM = 0;
  /// Needle angle at engine speed 0, degrees.
  float stopRPMAngle = 0;
  /// Needle angle at `topRPM`, degrees.
  float topRPMAngle = 0;
};
