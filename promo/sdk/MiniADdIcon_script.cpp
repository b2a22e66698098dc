/*
 * Shows a promoted app's icon and, when switchadicon is set, keeps replacing it with another by a
 * slide. onGUI() picks the first address and starts GetAddPackage(), which hands the picture to
 * show(). For the rotation, ManageswitchController() draws a next app, temporaryload_icon()
 * fetches it and markReady() puts it on the child's image; a timer calls
 * switchicontransitionmanager(), do_transition() moves the icon, and rearrangethings() begins the
 * next round. The flags isNicon (next icon ready) and isTransicon (switch due) let loading and
 * timer finish in either order.
 */
#include "promo/sdk/MiniADdIcon_script.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/scene/render/SpriteRenderer.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Sprites.h"
#include "engine/services/Application.h"
#include "promo/sdk/IconCache.h"
#include "promo/sdk/IconFetch.h"
#include "promo/sdk/SdkFiles.h"
#include "promo/sdk/ZandrelAds.h"

using engine::Log;
using engine::Vector3;
using PelloryAdSdk::ZandrelAds;

namespace {

const char* const kStoreLink = "market://details?id=";

}  // namespace

// Takes the part after the last slash, without its last extension: "icons/com.foo.bar.png" gives
// "com.foo.bar". A text with no slash, or with no dot anywhere, comes back whole, so "icons/foo"
// stays "icons/foo".
std::string MiniADdIcon_script::GetProductName(const std::string& getstringname) {
  std::size_t slash = getstringname.rfind('/');
  if (slash == std::string::npos || getstringname.find('.') == std::string::npos)
    return getstringname;
  std::string last = getstringname.substr(slash + 1);
  std::size_t dot = last.rfind('.');
  return dot == std::string::npos ? last : last.substr(0, dot);
}

Vector3 MiniADdIcon_script::localPosition() const {
  Vector3 p = transform().localPosition();
  // A UI icon sits where its rectangle is anchored; the slide moves that.
  if (auto* r = getComponent<engine::RectTransform>()) {
    p.x = r->anchoredPosition.x;
    p.y = r->anchoredPosition.y;
  }
  return p;
}

// Counterpart of localPosition(): for a UI icon x and y go to the anchored position and only z to
// the transform, whose own x and y are kept.
void MiniADdIcon_script::setLocalPosition(Vector3 p) {
  if (auto* r = getComponent<engine::RectTransform>()) {
    r->anchoredPosition = {p.x, p.y};
    Vector3 own = transform().localPosition();
    transform().setLocalPosition({own.x, own.y, p.z});
    return;
  }
  transform().setLocalPosition(p);
}

std::string MiniADdIcon_script::drawAddress() const {
  const auto& list = ZandrelAds::arlist;
  int index = engine::Random::range(0, static_cast<int>(list.size()));
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

void MiniADdIcon_script::start() {
  checktransition = false;
  recursivecalls = 0;
  if (transform().childCount() > 0) {
    child = transform().child(0)->gameObject().ref();
    startMarker = localPosition();
    auto* r = getComponent<engine::RectTransform>();
    // The slide is horizontal and ends at minus the icon's width, measured from the anchor and not
    // from the start. With x = 20 and a width of 100 it runs from 20 to -100, a length of 120.
    // Without a rectangle the end is x = 0.
    endMarker = {-(r ? r->width : 0.0f), startMarker.y, startMarker.z};
  } else {
    switchadicon = false;
  }
  checkurl = false;
  checkshowadd = true;
  url = miniicon_url = tempaddpackage = switchtempaddpackage = "";
  auto* image = getComponent<engine::Image>();
  auto* spriteRenderer = getComponent<engine::SpriteRenderer>();
  if (image) image->setEnabled(false);
  if (spriteRenderer) spriteRenderer->setEnabled(false);
  if (!image && !spriteRenderer && !getComponent<engine::MeshRenderer>()) checkshowadd = false;
  if (engine::Application::isAndroid() && ZandrelAds::arlist.empty()) gameObject().setActive(false);
}

// Until a first icon is chosen there is nothing to resume, and onGUI() does the choosing.
// Afterwards a ready next icon starts its slide at once; otherwise checkurl and tempurl are both
// reset, since with the old tempurl left in place onGUI() would load that address again instead of
// drawing one.
void MiniADdIcon_script::onEnable() {
  if (engine::Application::isAndroid() && ZandrelAds::arlist.empty()) {
    gameObject().setActive(false);
    return;
  }
  if (!checkurl) return;
  if (isNicon) {
    switchicontransitionmanager();
    return;
  }
  if (auto* image = getComponent<engine::Image>()) image->setEnabled(false);
  checkurl = false;
  tempurl = "";
}

void MiniADdIcon_script::onGUI() {
  if (!checkurl) {
    if (tempurl.empty()) {
      if (engine::Application::isAndroid()) {
        Log::info("Count-" + std::to_string(ZandrelAds::arlist.size()));
        if (!ZandrelAds::arlist.empty()) {
          // The address is only noted in this call; a following onGUI() call finds tempurl filled
          // and starts the loading.
          tempurl = drawAddress();
          if (switchadicon) {
            // The next icon is sought after 2 s and the switch falls due after 4 s. If the icon is
            // not ready by then, markReady() starts the slide later.
            startRoutine(CallManageRoutine(2));
            startRoutine(CallswitchRoutine(4));
          }
        }
      } else {
        tempurl = ZandrelAds::getaddsurlpackage().value_or("");
      }
    } else {
      url = tempurl;
      tempaddpackage = GetProductName(url);
      checkurl = true;
      miniicon_url = kStoreLink + tempaddpackage;
      if (checkshowadd)
        startRoutine("GetAddPackage");
      else
        gameObject().setActive(false);
    }
  }
  if (checktransition) do_transition();
}

engine::Routine MiniADdIcon_script::GetAddPackage() {
  // A copy, because tempaddpackage may change during the wait, and the sprite name must match the
  // bytes fetched.
  std::string package = tempaddpackage;
  auto fetch = IconFetch::start(package, url);
  if (!fetch->isDone()) co_await engine::waitFor(fetch);
  std::string bytes;
  if (!fetch->take(&bytes)) {
    Log::info("this run");
    gameObject().setActive(false);
    co_return;
  }
  show(sdkfiles::spriteFromBytes("icon:" + iconcache::safeName(package), bytes,
                                 iconcache::maxSide()));
}

// Uses the first display found, in the order mesh, image, sprite renderer. holdShown() has to run
// before the assignment, since it is what sets tempaddsprite.
void MiniADdIcon_script::show(const std::string& sprite) {
  if (auto* mesh = getComponent<engine::MeshRenderer>()) {
    mesh->mesh = quadmesh;
    holdShown(sprite);
    mesh->texture = tempaddsprite;
  } else if (auto* image = getComponent<engine::Image>()) {
    image->setEnabled(true);
    holdShown(sprite);
    image->sprite = tempaddsprite;
  } else if (auto* spriteRenderer = getComponent<engine::SpriteRenderer>()) {
    spriteRenderer->setEnabled(true);
    holdShown(sprite);
    spriteRenderer->sprite = tempaddsprite;
  }
}

engine::Routine MiniADdIcon_script::temporaryload_icon() {
  std::string package = switchtempaddpackage;
  auto fetch = IconFetch::start(package, switchurl);
  if (!fetch->isDone()) co_await engine::waitFor(fetch);
  std::string bytes;
  if (!fetch->take(&bytes)) {
    ManageswitchController();
    co_return;
  }
  markReady(sdkfiles::spriteFromBytes("icon:" + iconcache::safeName(package), bytes,
                                      iconcache::maxSide()));
}

void MiniADdIcon_script::markReady(const std::string& sprite) {
  if (getComponent<engine::Image>()) {
    // The new sprite is held before the old one is let go; in the reverse order, a sprite that is
    // both could be dropped in between.
    engine::Sprites::hold(sprite);
    engine::Sprites::letGo(switchtempaddsprite);
    switchtempaddsprite = sprite;
    engine::GameObject* next = child.get();
    if (auto* image = next ? next->getComponent<engine::Image>() : nullptr) {
      image->sprite = switchtempaddsprite;
      image->setEnabled(true);
    }
  }
  isNicon = true;
  if (isTransicon) switchicontransitionmanager();
}

engine::Routine MiniADdIcon_script::CallManageRoutine(float sec) {
  co_await engine::waitRealSeconds(sec);
  ManageswitchController();
}

engine::Routine MiniADdIcon_script::CallswitchRoutine(float sec) {
  co_await engine::waitRealSeconds(sec);
  switchicontransitionmanager();
}

void MiniADdIcon_script::ManageswitchController() {
  // An emptied list has nothing to draw; drawing empty addresses would fail forever.
  if (ZandrelAds::arlist.empty()) return;
  // Redraws while the app drawn is the one already shown, but only until recursivecalls reaches
  // kMaxDraws, when the draw is taken anyway. Without that limit a list naming a single app would
  // loop forever.
  while (!isNicon && switchadicon) {
    switchurl = drawAddress();
    ++recursivecalls;
    std::string package = GetProductName(switchurl);
    if (package != tempaddpackage || recursivecalls >= kMaxDraws) {
      recursivecalls = 0;
      switchtempaddpackage = package;
      startRoutine("temporaryload_icon");
      return;
    }
  }
}

void MiniADdIcon_script::switchicontransitionmanager() {
  if (!switchadicon) return;
  if (isNicon) {
    checktransition = true;
    startTime = engine::Time::realtimeSinceStartup();
    isTransicon = false;
    journeyLength = Vector3::distance(startMarker, endMarker);
  } else {
    isTransicon = true;
  }
}

void MiniADdIcon_script::do_transition() {
  float now = engine::Time::realtimeSinceStartup();
  // t is the share of the way covered: with a length of 120 and a speed of 60, it is 0.5 after one
  // second and 1 after two. A length of zero yields 2, which avoids the division and ends the
  // slide in this call.
  float t = journeyLength > 0 ? (now - startTime) * speed / journeyLength : 2.0f;
  setLocalPosition(Vector3::lerp(startMarker, endMarker, std::clamp(t, 0.0f, 1.0f)));
  if (t <= 1) return;
  checktransition = false;
  // The icon goes back to its start in the same call in which it takes over the child's picture,
  // so the move and the exchange fall together.
  setLocalPosition(startMarker);
  if (auto* image = getComponent<engine::Image>()) {
    engine::GameObject* next = child.get();
    if (auto* childImage = next ? next->getComponent<engine::Image>() : nullptr) {
      image->sprite = childImage->sprite;
      holdShown(childImage->sprite);
    }
  }
  rearrangethings();
}

void MiniADdIcon_script::rearrangethings() {
  tempaddpackage = switchtempaddpackage;
  miniicon_url = kStoreLink + tempaddpackage;
  // Has to be cleared before ManageswitchController(), whose loop runs only while no next icon is
  // ready.
  isNicon = false;
  // The new icon's wait is 2 s for each list entry that contains its package id: three entries
  // give 6 s. The search is for a substring, so "com.foo" also counts an entry for "com.foo.bar".
  int n = 0;
  for (const std::string& entry : ZandrelAds::arlist)
    if (entry.find(tempaddpackage) != std::string::npos) ++n;
  startRoutine(CallswitchRoutine(2.0f * static_cast<float>(n)));
  ManageswitchController();
}

void MiniADdIcon_script::holdShown(const std::string& sprite) {
  // The icon slid away is unseen from now on: its picture goes unless another icon shows it.
  engine::Sprites::hold(sprite);
  engine::Sprites::letGo(tempaddsprite);
  tempaddsprite = sprite;
}

void MiniADdIcon_script::onDestroy() {
  // Balances the holds taken in holdShown() and markReady(); the names are cleared so that they
  // are not let go twice.
  engine::Sprites::letGo(tempaddsprite);
  engine::Sprites::letGo(switchtempaddsprite);
  tempaddsprite.clear();
  switchtempaddsprite.clear();
}

void MiniADdIcon_script::OnMiniaddicon() {
  engine::Application::openURL(miniicon_url);
}

void MiniADdIcon_script::OnCrossbtn() {
  // A second call while the icon is hidden returns here, so it does not schedule another return.
  if (!gameObject().activeInHierarchy()) return;
  gameObject().setActive(false);
  invoke("OnthisObject", kHideSeconds);
}

void MiniADdIcon_script::OnthisObject() {
  gameObject().setActive(true);
}

SKYWAY_COMPONENT(MiniADdIcon_script, engine::Component) {
  using C = MiniADdIcon_script;
  t.field("switchadicon", &C::switchadicon,
          "icon rotation is wanted (cleared when the object has no child)");
  t.field("url", &C::url, "address of the first icon's picture");
  t.field("miniicon_url", &C::miniicon_url, "store link of the shown icon");
  t.field("tempaddpackage", &C::tempaddpackage, "store package id of the shown icon");
  t.field("quadmesh", &C::quadmesh, "mesh used when the object displays through a mesh renderer");
  t.field("switchtempaddpackage", &C::switchtempaddpackage,
          "store package id and picture address of the next icon");
  t.field("switchurl", &C::switchurl, "address of the next icon's picture");
  t.field("tempaddsprite", &C::tempaddsprite, "sprite of the shown icon");
  t.field("switchtempaddsprite", &C::switchtempaddsprite, "sprite of the next icon");
  t.field("checkurl", &C::checkurl, "the first icon has been chosen and its loading started");
  t.field("tempurl", &C::tempurl, "address chosen for the first icon, not yet loading");
  t.field("checkshowadd", &C::checkshowadd,
          "the object has a display (UI image, mesh renderer or sprite renderer)");
  t.field("isNicon", &C::isNicon, "the next icon is loaded and ready");
  t.field("isTransicon", &C::isTransicon, "a switch is due and waits for the next icon");
  t.field("child", &C::child, "the first child, whose UI image shows the next icon");
  t.field("journeyLength", &C::journeyLength,
          "length of the slide, local units (pixels for a UI icon)");
  t.field("speed", &C::speed, "slide speed, local units per second of real time");
  t.field("startTime", &C::startTime, "real time at which the current slide began, s");
  t.field("startMarker", &C::startMarker, "local position where a slide starts");
  t.field("endMarker", &C::endMarker, "local position where a slide ends");
  t.field("checktransition", &C::checktransition, "a slide is running");
  t.field("lerpiconcheck", &C::lerpiconcheck, "kept from the SDK; not read");
  t.field("recursivecalls", &C::recursivecalls, "draws made so far while picking a next icon");
  t.operation("OnMiniaddicon", &C::OnMiniaddicon);
  t.operation("OnCrossbtn", &C::OnCrossbtn);
  // This name and the two routine names below are also passed as strings to invoke() and
  // startRoutine(), so a rename has to change both places.
  t.operation("OnthisObject", &C::OnthisObject);
  t.routine("GetAddPackage", &C::GetAddPackage);
  t.routine("temporaryload_icon", &C::temporaryload_icon);
}
