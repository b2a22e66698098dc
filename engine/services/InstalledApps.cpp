/*
 * Searches the settings' id list afresh on every call.
 */
#include "engine/services/InstalledApps.h"

#include <algorithm>

#include "engine/services/AppSettings.h"

namespace engine {

bool InstalledApps::isInstalled(const std::string& packageId) {
  // An empty id is refused even if the list holds one.
  if (packageId.empty()) return false;
  auto ids = AppSettings::textList("installedPackages");
  return std::find(ids.begin(), ids.end(), packageId) != ids.end();
}

}  // namespace engine
