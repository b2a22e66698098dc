/*
 * Exposes the sprite name as the component's one scene field.
 */
#include "engine/scene/render/SpriteRenderer.h"

namespace engine {

SKYWAY_COMPONENT(SpriteRenderer, Component) {
  t.field("sprite", &SpriteRenderer::sprite, "name of the picture drawn");
}

}  // namespace engine
