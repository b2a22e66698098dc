#include "promo/sdk/Zandrellocal.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpRequest.h"
#include "engine/services/AppSettings.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "promo/sdk/FailureLog.h"
#include "promo/sdk/GameId.h"
#include "promo/sdk/LoadAdIcon.h"
#include "promo/sdk/NetworkHandler.h"
#include "promo/sdk/StringCipher.h"
#include "promo/sdk/ZandrelAds.h"

using PelloryAdSdk::NetworkHandler;
using PelloryAdSdk::ZandrelAds;

namespace {

// The packaged configuration is a few KiB; a file far larger is not one.
constexpr std::uintmax_t kMaxConfigurationBytes = 1024 * 1024;

// Refuses anything but a regular file of at most 1 MiB; `out` is left as it was when the result is
// false.
bool readFileDirectly(const std::string& path, std::string* out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  if (std::filesystem::file_size(path, ec) > kMaxConfigurationBytes || ec) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  *out = text.str();
  return true;
}

/// The ads could not be set up.
void notInitialized(const std::exception& failure) {
  failure_log::error("Ads Not Initialized", failure.what());
}

}  // namespace

bool Zandrellocal::onetimecall = true;
bool Zandrellocal::onetimetimer = true;
Zandrellocal* Zandrellocal::live = nullptr;

void Zandrellocal::resetProgramState() {
  xmltype = 0;
  onetimecall = true;
  onetimetimer = true;
  live = nullptr;
}

std::optional<std::string> Zandrellocal::nextConfigUrl() const {
  if (xmltype == 1) return ZandrelAds::UR;
  if (xmltype == 2) return ZandrelAds::AUR;
  return std::nullopt;
}

void Zandrellocal::awake() {
  live = this;
  if (!onetimecall) return;
  try {
    filePath = engine::Application::packagedDataPath().string() + "/" + GameId::storedId() +
               "UserDetails.xml";
    // getIDs must treat the next text as the packaged one, even if an earlier instance left the
    // sequence half done.
    xmltype = 0;
  } catch (const std::exception&) {
    engine::Log::error("XML Not Loaded");
  }
}

void Zandrellocal::onDestroy() {
  // A newer instance may have taken over `live` before this one is destroyed, and its pointer must
  // stay.
  if (live == this) live = nullptr;
}

void Zandrellocal::start() {
  engine::Time::setTimeScale(1);
  time = 0;
  if (onetimecall) {
    if (engine::Application::isAndroid()) {
      startRoutine(readPackagedFile());
    } else {
      std::string text;
      if (readFileDirectly(filePath, &text)) {
        takePackagedText(text);
      } else {
        engine::Log::error("Ads Not Initialized");
      }
    }
  }
  // Runs in every scene, whether or not the sequence is still allowed. Its result goes only to
  // NetConnected; update does not wait for it.
  startRoutine(probeConnectivity());
}

engine::Routine Zandrellocal::readPackagedFile() {
  auto request = engine::HttpRequest::start(filePath);
  co_await engine::waitFor(request);
  if (!request->response().ok) {
    engine::Log::info("filenotfound");
    co_return;
  }
  takePackagedText(request->response().body);
}

void Zandrellocal::takePackagedText(const std::string& text) {
  try {
    result = text;
    result =
        PelloryAdSdk::StringCipher::Decrypt(result, engine::AppSettings::text("cipherPassphrase"));
    ZandrelAds::temp_parsingxml(result);
    firstcheck = secondcheck = thirdcheck = true;
    onetimecall = true;
  } catch (const std::exception& e) {
    notInitialized(e);
  }
}

engine::Routine Zandrellocal::probeConnectivity() {
  std::string probe = engine::AppSettings::text("connectivityProbeUrl");
  if (probe.empty()) co_return;  // no probe configured: NetConnected stays false
  auto request = engine::HttpRequest::start(probe);
  co_await engine::waitFor(request);
  NetConnected = request->response().ok;
}

void Zandrellocal::update() {
  if (!onetimetimer) return;
  if (time > scenetime) {
    onetimetimer = false;
    onetimecall = false;
  } else {
    time += engine::Time::deltaTime();
  }
  if (onetimecall && xmltype == 1) {
    if (!ZandrelAds::UR.empty() && thirdcheck) {
      thirdcheck = false;
      configureRequest();
    }
    engine::Log::info("Load counter: " + std::to_string(ZandrelAds::isadIDS_loadcounter));
    int counter = ZandrelAds::isadIDS_loadcounter;
    if ((counter == 1 || counter == 2) && secondcheck) {
      onetimecall = false;
      secondcheck = false;
      engine::GameObject* holder = engine::GameObject::find("LoadAdIcon");
      LoadAdIcon* preloader = holder ? holder->getComponent<LoadAdIcon>() : nullptr;
      if (preloader)
        preloader->loadAddsicon();
      else
        engine::Log::error("LoadAdIcon Not Loaded");
    }
  } else if (onetimecall && xmltype == 2 && !ZandrelAds::AUR.empty()) {
    if (firstcheck) {
      firstcheck = false;
      configureRequest();
    } else if (ZandrelAds::isadIDS_loadcounter == 1 && secondcheck) {
      onetimecall = false;
      secondcheck = false;
    }
  }
}

// The local pointer may go when this method returns: the handler's waiting routine keeps the
// handler alive and reports to this component.
void Zandrellocal::configureRequest() {
  // The phone's screen is kept awake here; the desktop has no sleep timer to hold off.
  std::shared_ptr<NetworkHandler> handler = NetworkHandler::create(this);
  ZandrelAds::setConfig(false, engine::AppSettings::text("packageId"),
                        engine::AppSettings::text("productName"), "1", *handler,
                        ZandrelAds::ScreenOrientation_Landscape);
}

void Zandrellocal::NetworkCallSuccess(const std::string& data) {
  try {
    engine::Log::info("NetworkCallSuccess");
    ZandrelAds::init(data);
  } catch (const std::exception& e) {
    notInitialized(e);
  }
}

void Zandrellocal::NetworkCallFailure(const std::string& errorMsg) {
  (void)errorMsg;
  try {
    ZandrelAds::init(std::nullopt);
  } catch (const std::exception& e) {
    notInitialized(e);
  }
}

SKYWAY_COMPONENT(Zandrellocal, PelloryAdSdk::PelloryNetworkHandlerDelegate) {
  t.staticField(
      "xmltype", &Zandrellocal::xmltype,
      "kind of configuration being handled: 0 local (packaged file), 2 account, 1 global");
  t.staticField("onetimecall", &Zandrellocal::onetimecall, "the request sequence is still allowed");
  t.staticField("onetimetimer", &Zandrellocal::onetimetimer, "the window is open");
  t.field("filePath", &Zandrellocal::filePath, "path of the packaged configuration");
  t.field("result", &Zandrellocal::result, "the packaged text, then its deciphered text");
  t.field("firstcheck", &Zandrellocal::firstcheck, "the account request is still to come");
  t.field("secondcheck", &Zandrellocal::secondcheck, "the closing step is still to come");
  t.field("thirdcheck", &Zandrellocal::thirdcheck, "the global request is still to come");
  t.field("time", &Zandrellocal::time, "seconds counted in the window");
  t.field("scenetime", &Zandrellocal::scenetime, "window length in seconds");
  t.field("NetConnected", &Zandrellocal::NetConnected, "the connectivity probe succeeded");
}
