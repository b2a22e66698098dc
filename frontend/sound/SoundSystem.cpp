#include "frontend/sound/SoundSystem.h"

namespace frontend {

struct SoundSystem::Impl {};

SoundSystem::SoundSystem() = default;
SoundSystem::~SoundSystem() = default;

bool SoundSystem::init(const std::filesystem::path&, bool, std::string*) {
  return true;
}

void SoundSystem::update(engine::World&, double) {}

}  // namespace frontend
