#pragma once

namespace engine {

/// Registers the core's component types, so scene files can name them (idempotent).
void registerCoreTypes();

}  // namespace engine
