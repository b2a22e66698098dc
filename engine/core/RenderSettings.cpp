/*
 * Holds one process-wide sky material name in a function-local static, so it exists from first
 * use.
 */
#include "engine/core/RenderSettings.h"

namespace engine {

namespace {
std::string& skyboxName() {
  static std::string name;
  return name;
}
}  // namespace

const std::string& RenderSettings::skybox() {
  return skyboxName();
}

void RenderSettings::setSkybox(const std::string& materialName) {
  skyboxName() = materialName;
}

}  // namespace engine
