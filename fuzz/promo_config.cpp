// A configuration text of the ad backend, as the SDK parses it once deciphered: any bytes,
// in each kind of configuration (local, account, global), on the phone platform.
#include <stdexcept>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "promo/sdk/AdIDs.h"
#include "promo/sdk/ZandrelAds.h"
#include "promo/sdk/Zandrellocal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::prepare();
  if (size == 0) return 0;
  engine::Application::setSettings({{"platform", "Android"}, {"installedPackages", {"a.b"}}});
  PelloryAdSdk::ZandrelAds::resetProgramState();
  PelloryAdSdk::AdIDs::resetProgramState();
  Zandrellocal::xmltype = data[0] % 3;
  PelloryAdSdk::ZandrelAds::dataObj = fuzzing::asText(data + 1, size - 1);
  try {
    PelloryAdSdk::ZandrelAds::ParseJson();
  } catch (const std::runtime_error&) {
    // An aborted parse is a normal outcome; its caller logs it.
  }
  // Whatever the text, the list never outgrows the count it announced.
  if (PelloryAdSdk::ZandrelAds::arlist.size() >
      static_cast<std::size_t>(PelloryAdSdk::AdIDs::NativePopupCount))
    __builtin_trap();
  engine::Log::takeRecent();
  return 0;
}
