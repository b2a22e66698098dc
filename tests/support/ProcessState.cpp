#include "support/ProcessState.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Sprites.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"
#include "packages/ads/AdMediation.h"
#include "packages/ads/PushMessaging.h"
#include "packages/vehicles/CarController.h"

namespace test {

void resetProcessState() {
  engine::Input::reset();
  // A fresh process lays its UI out on its start size with no banner showing.
  engine::Screen::setSize(engine::Screen::kStartWidth, engine::Screen::kStartHeight);
  engine::Screen::setBannerStrip(0);
  engine::Application::setHeadless(true);
  engine::Application::setShown(true);
  engine::Application::setOverlayOpen(false);
  engine::Application::setAwayPauseAsked(false);
  engine::Application::setEscapeClaimed(false);
  engine::Application::forgetOpenedLinks();
  engine::Application::setPaths({}, {});
  engine::Application::setSettings(nlohmann::json::object());
  // A database a test attached goes before the test does (its writes flushed into it).
  engine::Store::attach(nullptr);
  engine::Store::resetMemory();
  engine::Store::takeWriteFailures();
  engine::Log::closeFile();
  // Tests read the log through takeRecent(); echoed, every expected error would read as a
  // fault in the test's output.
  engine::Log::setEchoToStandardError(false);
  engine::Log::keepRecent(true);
  engine::Analytics::keepRecentEvents(true);
  engine::Log::takeRecent();
  engine::Analytics::takeRecentEvents();
  engine::Reachability::forgetReports();
  engine::AudioListener::setVolume(1);
  engine::RenderSettings::setSkybox("");
  engine::Button::setClickObserver(nullptr);
  engine::Gui::clear();
  engine::Sprites::clear();
  engine::ads::AdMediation::global().reset();
  engine::ads::PushMessaging::global().reset();
  engine::vehicles::CarController::stopControl = false;
  resetModuleState();
}

}  // namespace test
