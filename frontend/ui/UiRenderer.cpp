#include "frontend/ui/UiRenderer.h"

namespace frontend {

struct UiRenderer::Impl {};

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(const std::filesystem::path&, std::string*) {
  return true;
}

void UiRenderer::draw(engine::World&, int, int) {}

}  // namespace frontend
