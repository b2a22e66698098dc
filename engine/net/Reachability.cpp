/*
 * Tells which kind of network the device has, from the "reachability" app setting or, for "auto"
 * and unknown values, from the state of the system's network interfaces. No connection is tried,
 * so a link that is up counts as reachable.
 */
#include "engine/net/Reachability.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/services/AppSettings.h"

namespace engine {

namespace {
/// The unknown values reported so far.
std::set<std::string>& reported() {
  static std::set<std::string> modes;
  return modes;
}
}  // namespace

void Reachability::forgetReports() {
  // After this, an unknown value already logged is logged once more when next met.
  reported().clear();
}

NetworkReachability Reachability::current() {
  std::string mode = AppSettings::text("reachability");
  if (mode == "carrier") return NetworkReachability::ViaCarrierDataNetwork;
  if (mode == "lan") return NetworkReachability::ViaLocalAreaNetwork;
  if (mode == "none") return NetworkReachability::NotReachable;
  if (mode != "auto") {
    // insert() gives true only for a new value, so repeated calls do not fill the log.
    if (reported().insert(mode).second)
      Log::error("app settings: \"reachability\" must be auto, carrier, lan or none; \"" + mode +
                 "\" is read as auto");
  }
  return fromSystem();
}

NetworkReachability Reachability::fromSystem() {
  namespace fs = std::filesystem;
  std::error_code ec;
  bool lan = false, carrier = false;
  for (fs::directory_iterator it("/sys/class/net", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name == "lo") continue;
    // An unreadable state leaves the word empty, and the interface is skipped.
    std::ifstream state(it->path() / "operstate");
    std::string word;
    state >> word;
    // "unknown" is what many virtual and point-to-point links report while they carry data.
    if (word != "up" && word != "unknown") continue;
    if (name.rfind("wwan", 0) == 0)
      carrier = true;
    else
      lan = true;
  }
  // A local link wins when both kinds are up.
  if (lan) return NetworkReachability::ViaLocalAreaNetwork;
  if (carrier) return NetworkReachability::ViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}

}  // namespace engine
