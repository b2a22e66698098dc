#pragma once

#include <string>

namespace engine {

/// The installed-app query of the phone's package manager. The desktop has no store
/// packages, so the "installedPackages" app setting lists the ids reported as installed.
class InstalledApps {
 public:
  /// True when the package manager knows `packageId` (exact, case-sensitive match).
  static bool isInstalled(const std::string& packageId);
};

}  // namespace engine
