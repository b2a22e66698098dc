#include "frontend/draw/SceneRenderer.h"

namespace frontend {

struct SceneRenderer::Impl {};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::init(const std::filesystem::path&, std::string*) {
  return true;
}

void SceneRenderer::draw(engine::World&, int, int) {}

}  // namespace frontend
