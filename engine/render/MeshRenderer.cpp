/*
 * Lists the mesh name, tint and picture as named fields; no drawing is done here.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

SKYWAY_COMPONENT(MeshRenderer, Component) {
  t.field("mesh", &MeshRenderer::mesh, "built-in mesh name");
  t.field("color", &MeshRenderer::color, "RGBA tint, 0..1 each");
  t.field("texture", &MeshRenderer::texture, "picture over the mesh; empty: none");
}

}  // namespace engine
