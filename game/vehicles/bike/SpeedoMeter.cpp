/*
 * Draws a speed dial and a rev dial whose needles follow the bike's controller. Readings pass
 * through three stages: start() links the controller and launches the routine that sets the dial
 * ranges, fixedUpdate() copies speed and engine speed, and onGUI() turns the copies into needle
 * angles. The GUI pass reads only the copies, so it still draws when the bike is missing. Each
 * pass first lists its pictures in `drawn` and then paints from that list, which keeps the list
 * equal to what was drawn.
 */
#include "game/vehicles/bike/SpeedoMeter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/RectTransform.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/BikeHudLayout.h"

using engine::GameObject;
using engine::Ref;

namespace {
constexpr const char* kBikeName = "rigid_bike";

// Empty both when no object has the name and when the object lacks a controller, so callers need a
// single check.
Ref<BikeController> findBike() {
  GameObject* bike = GameObject::find(kBikeName);
  return Ref<BikeController>::fromRaw(bike ? bike->getComponent<BikeController>() : nullptr);
}

/// Needle turn for a value on a dial; a dial without a range rests at its stop angle.
float needleAngle(float stop, float top, float value, float topValue) {
  // The zero test avoids dividing by the range before the settings are applied. With a stop of
  // -215, a top of 0 and a full scale of 210, a value of 105 gives 0.5 and so -107.5 degrees.
  return engine::mathf::lerp(stop, top, topValue != 0 ? value / topValue : 0.0f);
}
}  // namespace

// Absent keys fall back to an empty name or size 0, while a key holding the wrong type makes
// value() throw.
void GuiTexture::fromJson(const nlohmann::json& j) {
  name = j.value("name", std::string());
  width = j.value("width", 0);
  height = j.value("height", 0);
}

nlohmann::json DashboardDraw::toJson() const {
  return {{"texture", texture}, {"x", x},         {"y", y},           {"width", width},
          {"height", height},   {"angle", angle}, {"pivotX", pivotX}, {"pivotY", pivotY}};
}

// Reads the same keys that toJson() writes; rename a key in both, or the value silently returns to
// its default.
void DashboardDraw::fromJson(const nlohmann::json& j) {
  texture = j.value("texture", std::string());
  x = j.value("x", 0.0f);
  y = j.value("y", 0.0f);
  width = j.value("width", 0.0f);
  height = j.value("height", 0.0f);
  angle = j.value("angle", 0.0f);
  pivotX = j.value("pivotX", 0.0f);
  pivotY = j.value("pivotY", 0.0f);
}

void SpeedoMeter::start() {
  linkToBike = findBike();
  // A scene without the motorbike keeps a resting dashboard instead of failing every step.
  if (!linkToBike)
    engine::Log::error(std::string("SpeedoMeter: no object named \"") + kBikeName +
                       "\" with a BikeController");
  findCurrentBike();
}

void SpeedoMeter::findCurrentBike() {
  // Only the object's presence is tested here, not its controller. Without the object the ranges
  // keep their values, which are 0 by default, and the needles rest at the stop angles.
  if (GameObject::find(kBikeName)) startRoutine(SetSpeedometerSettings("sport"));
}

// The name is taken by value because a coroutine keeps its own copy of such a parameter, whereas a
// reference to the caller's temporary string could dangle after the wait.
engine::Routine SpeedoMeter::SetSpeedometerSettings(std::string par) {
  if (par != "sport") co_return;
  topSpeed = 210;
  stopAngle = -215;
  topSpeedAngle = 0;
  topRPM = 12000;
  stopRPMAngle = -200;
  topRPMAngle = 0;
  // The ranges are set before this wait, so the dials can be drawn with them during the half
  // second.
  co_await engine::waitSeconds(0.5f);
  linkToBike = findBike();
}

void SpeedoMeter::fixedUpdate() {
  BikeController* bike = linkToBike.get();
  // With no bike the last readings stay, and the needles hold their position.
  if (!bike) return;
  speed = bike->bikeSpeed;
  RPM = bike->EngineRPM;
}

void SpeedoMeter::onGUI() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const GuiTexture& dial = GUIDashboard;
  const GuiTexture& arrow = dashboardArrow;
  const GuiTexture& chrono = chronoTex;
  drawn.clear();

  // Speed dial at half size; the needle's left edge sits on the pivot, centred on it.
  const float dialX = bike_hud::kSpeedDial.x(w), dialY = bike_hud::kSpeedDial.y(w, h);
  // The dial is drawn at half size, so a quarter of its full size leads to the centre: a 400 pixel
  // face is drawn 200 wide with its pivot 100 in. These are integer divisions, which drop any
  // remainder.
  float px = dialX + dial.width / 4, py = dialY + dial.height / 4;
  speedNeedleAngle = needleAngle(stopAngle, topSpeedAngle, speed, topSpeed);
  drawn.push_back({dial.name, dialX, dialY, static_cast<float>(dial.width / 2),
                   static_cast<float>(dial.height / 2), 0, 0, 0});
  // Listed after its dial so that it is painted on top. A needle 40 pixels high is drawn 20 high
  // and raised by 10, which puts its middle on the pivot.
  drawn.push_back({arrow.name, px, py - arrow.height / 4, static_cast<float>(arrow.width / 2),
                   static_cast<float>(arrow.height / 2), speedNeedleAngle, px, py});

  // Rev dial at two thirds size.
  const float revX = bike_hud::kRevDial.x(w), revY = bike_hud::kRevDial.y(w, h);
  // A third of the full size is the centre at two thirds scale: a 300 pixel face is drawn 200 wide
  // with its pivot 100 in.
  float qx = revX + chrono.width / 3, qy = revY + chrono.height / 3;
  rpmNeedleAngle = needleAngle(stopRPMAngle, topRPMAngle, RPM, topRPM);
  drawn.push_back({chrono.name, revX, revY, chrono.width / 1.5f, chrono.height / 1.5f, 0, 0, 0});
  drawn.push_back({arrow.name, qx, qy - arrow.height / 3, arrow.width / 1.5f, arrow.height / 1.5f,
                   rpmNeedleAngle, qx, qy});
  for (const DashboardDraw& d : drawn)
    engine::Gui::drawTexture(d.x, d.y, d.width, d.height, d.texture, d.angle, d.pivotX, d.pivotY);
}

SKYWAY_COMPONENT(SpeedoMeter, engine::Component) {
  t.field("GUIDashboard", &SpeedoMeter::GUIDashboard, "speed dial face (name, size in pixels)");
  t.field("dashboardArrow", &SpeedoMeter::dashboardArrow, "needle drawn on both dials");
  t.field("topSpeed", &SpeedoMeter::topSpeed, "speed at full needle travel, km/h");
  t.field("stopAngle", &SpeedoMeter::stopAngle, "needle angle at speed 0, degrees");
  t.field("topSpeedAngle", &SpeedoMeter::topSpeedAngle, "needle angle at topSpeed, degrees");
  t.field("speed", &SpeedoMeter::speed, "the bike's speed, km/h, copied every physics step");
  t.field("chronoTex", &SpeedoMeter::chronoTex, "rev dial face (name, size in pixels)");
  t.field("topRPM", &SpeedoMeter::topRPM, "engine speed at full needle travel, rpm");
  t.field("stopRPMAngle", &SpeedoMeter::stopRPMAngle, "needle angle at engine speed 0, degrees");
  t.field("topRPMAngle", &SpeedoMeter::topRPMAngle, "needle angle at topRPM, degrees");
  t.field("RPM", &SpeedoMeter::RPM, "the bike's engine speed, rpm, copied every physics step");
  t.field("linkToBike", &SpeedoMeter::linkToBike,
          "the controller on the object named \"rigid_bike\"");
  t.field("speedNeedleAngle", &SpeedoMeter::speedNeedleAngle,
          "speed needle turn of the last GUI pass, degrees");
  t.field("rpmNeedleAngle", &SpeedoMeter::rpmNeedleAngle,
          "rev needle turn of the last GUI pass, degrees");
  t.field("drawn", &SpeedoMeter::drawn,
          "the pictures of the last GUI pass in drawing order: speed dial, its needle, rev dial, "
          "its needle");
  t.operation("findCurrentBike", &SpeedoMeter::findCurrentBike);
}
