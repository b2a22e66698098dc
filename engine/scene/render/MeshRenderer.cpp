/*
 * Binds mesh name, tint and texture to their scene fields; the component adds no behaviour of its
 * own here.
 */
#include "engine/scene/render/MeshRenderer.h"

namespace engine {

SKYWAY_COMPONENT(MeshRenderer, Component) {
  t.field("mesh", &MeshRenderer::mesh,
          "name of the built-in mesh (\"road\", \"wheel\", \"car_body_coupe\"...)");
  t.field("color", &MeshRenderer::color, "RGBA tint, 0..1 each");
  t.field("texture", &MeshRenderer::texture, "picture laid over the mesh (empty: plain colour)");
}

}  // namespace engine
