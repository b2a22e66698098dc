/*
 * Downloads the icons of the promotion list ahead of their use. loadAddsicon() takes the entry at
 * iterateicon and starts the routine; the routine fetches that icon, advances iterateicon and
 * calls loadAddsicon() again, so the two take turns until the list is used up. A failed download
 * is logged and the walk goes on with the next entry.
 */
#include "promo/sdk/LoadAdIcon.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "promo/sdk/IconFetch.h"
#include "promo/sdk/UtilsSdk.h"
#include "promo/sdk/ZandrelAds.h"

using PelloryAdSdk::ZandrelAds;

void LoadAdIcon::awake() {
  iterateicon = 0;
  engine::World::current().dontDestroyOnLoad(&gameObject());
}

void LoadAdIcon::loadAddsicon() {
  try {
    if (!engine::Application::isAndroid()) {
      // Off Android the list is `arrpackages`, whose entries are always empty.
      engine::Log::error("LoadAdIcon Not Loaded");
      return;
    }
    // Ends the walk. iterateicon stays where it is, so a later call takes up only entries added
    // beyond it.
    if (static_cast<int>(ZandrelAds::arlist.size()) <= iterateicon) return;
    url = ZandrelAds::arlist[static_cast<std::size_t>(iterateicon)];
    tempaddpackage = ZandrelAds::GetProductName(url).value_or("");
    startRoutine(Temp_atbackend_GetAddPackage());
  } catch (const std::exception&) {
    engine::Log::error("LoadAdIcon Not Loaded");
  }
}

engine::Routine LoadAdIcon::Temp_atbackend_GetAddPackage() {
  auto fetch = IconFetch::start(tempaddpackage, url);
  if (fetch->fromCache()) {
    PelloryAdSdk::UtilsSdk::DebugError("Icon " + std::to_string(iterateicon) +
                                       " cached: " + tempaddpackage);
    // Gives up the frame, so a run of cached icons is spread over several frames.
    co_await engine::nextFrame();
    ++iterateicon;
    loadAddsicon();
    co_return;
  }
  // take() gets no buffer below because only its write to the cache is wanted here.
  co_await engine::waitFor(fetch);
  // One icon that cannot come must not keep the later ones from loading.
  if (!fetch->take(nullptr)) engine::Log::info("Internet not connected-- couldnot find icon");
  ++iterateicon;
  loadAddsicon();
}

SKYWAY_COMPONENT(LoadAdIcon, engine::Component) {
  t.field("iterateicon", &LoadAdIcon::iterateicon, "position in the promotion list");
  t.field("tempaddpackage", &LoadAdIcon::tempaddpackage, "package id and address being pre-loaded");
  t.field("url", &LoadAdIcon::url, "address being pre-loaded");
  t.routine("Temp_atbackend_GetAddPackage", &LoadAdIcon::Temp_atbackend_GetAddPackage);
}
