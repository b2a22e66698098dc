#pragma once

#include <string>

namespace engine {

/// Scene-wide drawing settings.
class RenderSettings {
 public:
  /// Name of the sky material in use (a file under the packaged pictures).
  static const std::string& skybox();
  static void setSkybox(const std::string& materialName);
};

}  // namespace engine
