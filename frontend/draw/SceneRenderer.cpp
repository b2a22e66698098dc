/*
 * Draws a world through its camera from a list collected anew each frame. Meshes are culled
 * against the camera and the sun, then sorted into instanced groups or one batch merged on the
 * CPU, and their data is uploaded once for both the shadow pass and the colour pass. After the
 * sun's depth picture come the sky, solid meshes, transparent meshes and billboards, in that
 * order, because blended things need the solid picture and its depth beneath them. Groups and
 * their GPU buffers outlive the frame while their instances are refilled. init() has to succeed
 * before draw() is called.
 */
#include "frontend/draw/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/World.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/scene/render/ParticleSystem.h"
#include "frontend/draw/BillboardRenderer.h"
#include "frontend/draw/DrawList.h"
#include "frontend/draw/DynamicBatch.h"
#include "frontend/draw/MeshLibrary.h"
#include "frontend/draw/ParticleEffects.h"
#include "frontend/draw/ShaderProgram.h"
#include "frontend/draw/Shaders.h"
#include "frontend/draw/ShadowMap.h"
#include "frontend/draw/SkyRenderer.h"
#include "frontend/draw/TextureLibrary.h"

namespace frontend {

using engine::Vector3;

namespace {

/// Frames a collider batch may go undrawn before its buffers are freed (a level left).
constexpr long long kBatchKeepFrames = 600;

/// Instances of one mesh with one texture, drawn in one call.
struct Group {
  const LibraryMesh* mesh = nullptr;
  GLuint texture = 0;
  bool transparent = false;
  std::vector<InstanceData> instances;
  /// Its own instance buffer and the vertex array that reads it, kept from frame to frame.
  GLuint buffer = 0, vao = 0;
  // Bytes allocated in `buffer`, which may exceed what this frame's instances fill.
  size_t capacity = 0;
  /// Distance of its nearest instance from the camera (transparent ones draw far first).
  float distance = 0;
};

// Missing colour channels become 1, so {0.5, 0.2} gives (0.5, 0.2, 1, 1) and an empty colour gives
// opaque white.
void fillInstance(InstanceData& out, const Matrix4& model, const std::vector<float>& color) {
  std::copy(model.m, model.m + 16, out.model);
  model.normalMatrix(out.normal);
  for (int i = 0; i < 4; ++i) out.color[i] = i < static_cast<int>(color.size()) ? color[i] : 1.0f;
}

}  // namespace

struct SceneRenderer::Impl {
  ShaderProgram meshProgram, shadowProgram;
  SkyRenderer sky;
  BillboardRenderer billboards;
  ShadowMap shadow;
  TextureLibrary textures;
  MeshLibrary library;
  DrawList list;
  std::vector<Group> groups;
  // Holds indices into `groups`, not pointers, because the vector moves its elements when it
  // grows.
  std::unordered_map<std::uint64_t, size_t> groupOf;
  // Scratch list refilled by each drawGroups() call. Its pointers into `groups` hold because
  // groups are added only while gathering, before drawing starts.
  std::vector<const Group*> order;
  // One entry per collider shape in the order of list.colliderShapes; drawColliderShapes() relies
  // on the two indices matching.
  std::vector<InstanceData> roadInstances;
  /// Plain meshes merged on the CPU: what casts a shadow, then what does not.
  DynamicBatch merged;
  // Borrows from the library, the draw list and the renderer's colour, so it is good only until
  // the list is next collected.
  struct Pending {
    const LibraryMesh* mesh;
    const Matrix4* model;
    const std::vector<float>* color;
  };
  std::vector<Pending> mergedCasters, mergedOthers;
  GLuint instanceBuffer = 0;
  size_t instanceCapacity = 0;
  std::vector<Particle> particles;
  std::vector<Billboard> additive, blended, sprites;
  int quality = 2;
  /// Objects skipped last frame as out of every view.
  int culled = 0;
  long long frame = 0;
  // Compared by address to notice a change of world, and not dereferenced.
  const engine::World* lastWorld = nullptr;
  // Points at the owner's stats_; draw() sets it before calling the helpers, which use it without
  // a null check.
  DrawStats* stats = nullptr;

  // Deletes GL objects, so the context must still be current when the renderer is destroyed.
  ~Impl() {
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    for (Group& g : groups) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.buffer);
    }
  }

  void gatherGroups(const Vector3& eye, const Frustum& camera, const Frustum* sun);
  void uploadInstances();
  void drawGroups(ShaderProgram& program, bool transparent, bool depthOnly);
  void drawColliderShapes(ShaderProgram& program, bool depthOnly);
  void setMeshUniforms(const Matrix4& viewProjection, const SkyLook& look, Vector3 eye);
  void drawBillboards(const Matrix4& viewProjection, const ViewPoint& view, const SkyLook& look,
                      float seconds);
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
SceneRenderer::~SceneRenderer() = default;

// Out-of-range levels are clamped (5 becomes 2, -3 becomes 0). The next draw() picks the change up
// when it sizes the shadow map.
void SceneRenderer::setQuality(int level) {
  impl_->quality = std::clamp(level, 0, 2);
}

// Stops at the first step that fails. The packaged directory is set first because the texture
// lookups at the end may need it.
bool SceneRenderer::init(const std::filesystem::path& packagedDir, std::string* why) {
  Impl& s = *impl_;
  s.textures.setPackagedDir(packagedDir);
  if (!s.meshProgram.build(shaders::kMeshVertex, shaders::kMeshFragment, "mesh", why)) return false;
  if (!s.shadowProgram.build(shaders::kShadowVertex, shaders::kShadowFragment, "shadow", why))
    return false;
  if (!s.sky.init(why) || !s.billboards.init(why)) return false;
  glGenBuffers(1, &s.instanceBuffer);
  // The common meshes are made now so the first frames do not stall.
  for (const char* name : {"wheel", "crate_piece", "flag_pole", "flag_cloth", "platform"})
    s.library.get(name);
  s.textures.get("road");
  s.textures.get("soft");
  return true;
}

// Refills the groups and the merged batch from the draw list. `sun` is null when shadows are off,
// and then an item is kept only if the camera sees it.
void SceneRenderer::Impl::gatherGroups(const Vector3& eye, const Frustum& camera,
                                       const Frustum* sun) {
  // Only the instances are cleared: the group, its buffer and its vertex array are reused, and
  // groups left empty are skipped when uploading and drawing.
  for (Group& g : groups) g.instances.clear();
  mergedCasters.clear();
  mergedOthers.clear();
  for (const MeshItem& item : list.meshes) {
    const engine::MeshRenderer& r = *item.renderer;
    const LibraryMesh& mesh = library.get(r.mesh);
    // Skip what neither the camera nor the sun's shadow square can see.
    Vector3 centre = item.model.transformPoint(mesh.boundsCentre);
    // The longest of the matrix's three axis columns is the largest scale, so the sphere still
    // encloses an unevenly scaled mesh: scales 1, 2 and 0.5 turn radius 1 into 2.
    float stretch =
        std::max({Vector3(item.model.m[0], item.model.m[1], item.model.m[2]).magnitude(),
                  Vector3(item.model.m[4], item.model.m[5], item.model.m[6]).magnitude(),
                  Vector3(item.model.m[8], item.model.m[9], item.model.m[10]).magnitude()});
    float radius = mesh.boundsRadius * stretch;
    // A `farthest` of 0 means no limit. Squares are compared to spare a root: with a limit of 100,
    // a centre 120 away gives 14400 > 10000 and is skipped, shadow included.
    if (mesh.look.farthest > 0 &&
        (centre - eye).sqrMagnitude() > mesh.look.farthest * mesh.look.farthest) {
      ++culled;
      continue;
    }
    // A shadow is drawn for things in the sun's square near the view: farther off, what
    // they cast rarely reaches the screen.
    constexpr float kShadowReach = 8;
    // The wider reach keeps a thing just outside the picture whose shadow may fall into it. Such
    // an item goes into the same groups, so it is submitted in the colour pass too.
    bool seen = camera.sees(centre, radius);
    bool casts = sun && sun->sees(centre, radius) && camera.sees(centre, radius + kShadowReach);
    if (!seen && !casts) {
      ++culled;
      continue;
    }
    bool transparent = r.color.size() >= 4 && r.color[3] < 0.99f;
    // The merged batch is drawn with one texture and one set of uniforms, so a renderer with its
    // own texture or a see-through colour has to go to a group instead.
    if (mesh.mergeable && r.texture.empty() && !transparent) {
      (mesh.look.castsShadow ? mergedCasters : mergedOthers)
          .push_back({&mesh, &item.model, &r.color});
      continue;
    }
    GLuint texture = textures.get(r.texture.empty() ? mesh.look.texture : r.texture);
    // Bit 0 is transparency, bits 1 to 32 the texture and the bits from 33 up the mesh index, so
    // the fields cannot overlap. Mesh 3 with texture 5, transparent, gives (3 << 33) | 10 | 1.
    std::uint64_t key = (static_cast<std::uint64_t>(mesh.index) << 33) |
                        (static_cast<std::uint64_t>(texture) << 1) | (transparent ? 1u : 0u);
    // A new key is given the index that the push_back below is about to fill; a known key keeps
    // its old index and `added` is false.
    auto [at, added] = groupOf.emplace(key, groups.size());
    if (added) {
      groups.push_back({&mesh, texture, transparent, {}, 0, 0, 0, 0});
      glGenBuffers(1, &groups.back().buffer);
      // The vertex array records the buffer's name, so the buffer has to be generated first.
      groups.back().vao = mesh.gpu.makeInstancedVao(groups.back().buffer);
    }
    Group& group = groups[at->second];
    // The first instance of the frame resets the distance, or last frame's nearest value would
    // survive the min below.
    if (group.instances.empty()) group.distance = 1e30f;
    group.instances.emplace_back();
    fillInstance(group.instances.back(), item.model, r.color);
    if (transparent)
      group.distance =
          std::min(group.distance, Vector3::distance(item.model.transformPoint({}), eye));
  }
  // Casters go in first and endShadowCasters() marks where they stop, so the depth pass can draw
  // that part alone. `scratch` serves only to work out the normal matrix and the padded colour.
  merged.begin();
  InstanceData scratch;
  for (const std::vector<Pending>* list : {&mergedCasters, &mergedOthers}) {
    for (const Pending& p : *list) {
      fillInstance(scratch, *p.model, *p.color);
      merged.add(p.mesh->cpu, *p.model, scratch.normal, scratch.color);
    }
    if (list == &mergedCasters) merged.endShadowCasters();
  }
}

// Has to follow gatherGroups() and precede both passes, which read these buffers without refilling
// them.
void SceneRenderer::Impl::uploadInstances() {
  roadInstances.clear();
  for (const ColliderShapeItem& item : list.colliderShapes) {
    roadInstances.emplace_back();
    fillInstance(roadInstances.back(), item.pose, item.renderer->color);
  }
  auto stream = [](GLuint buffer, size_t& capacity, const std::vector<InstanceData>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    size_t bytes = data.size() * sizeof(InstanceData);
    // A fresh store each frame, so the driver never waits on last frame's draws.
    if (bytes > capacity) capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
  };
  if (!roadInstances.empty()) stream(instanceBuffer, instanceCapacity, roadInstances);
  merged.upload();
  for (Group& g : groups)
    if (!g.instances.empty()) stream(g.buffer, g.capacity, g.instances);
}

// Draws either the solid or the transparent groups; the merged batch holds solid meshes only and
// goes with the first. With `depthOnly`, texture and surface uniforms are skipped and groups that
// cast no shadow are left out.
void SceneRenderer::Impl::drawGroups(ShaderProgram& program, bool transparent, bool depthOnly) {
  if (!transparent) {
    if (!depthOnly) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textures.get(""));
      glUniform1i(program.uniform("uWorldUv"), 0);
      glUniform1f(program.uniform("uGlow"), 0);
    }
    if (merged.draw(depthOnly)) {
      ++stats->drawCalls;
      stats->triangles += merged.triangles(depthOnly);
    }
  }
  order.clear();
  for (const Group& g : groups)
    if (!g.instances.empty() && g.transparent == transparent &&
        (!depthOnly || g.mesh->look.castsShadow))
      order.push_back(&g);
  // Blending depends on order, so far groups come first. The sort is between groups; instances
  // within one keep the order they were gathered in.
  if (transparent)
    std::sort(order.begin(), order.end(),
              [](const Group* a, const Group* b) { return a->distance > b->distance; });
  for (const Group* g : order) {
    if (!depthOnly) {
      const MeshLook& look = g->mesh->look;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, g->texture);
      glUniform1i(program.uniform("uWorldUv"), look.worldUv ? 1 : 0);
      glUniform1f(program.uniform("uUvMetres"), look.uvMetres);
      glUniform1f(program.uniform("uGlow"), look.glow);
    }
    g->mesh->gpu.drawWith(g->vao, g->instances.size());
    ++stats->drawCalls;
    // Counts each copy: 50 instances of a 12-triangle box add 600 triangles but one draw call.
    stats->triangles += g->mesh->gpu.triangles() * static_cast<int>(g->instances.size());
  }
}

// Each shape has a mesh of its own, so it costs one draw call and reads the single instance at
// index i. Passing `frame` marks the batch as used, which keeps it from being dropped.
void SceneRenderer::Impl::drawColliderShapes(ShaderProgram& program, bool depthOnly) {
  for (size_t i = 0; i < list.colliderShapes.size(); ++i) {
    const ColliderShapeItem& item = list.colliderShapes[i];
    const LibraryMesh& batch = library.batchOf(*item.object, item.renderer->mesh, frame);
    if (batch.gpu.empty()) continue;
    if (!depthOnly) {
      const std::string& name =
          item.renderer->texture.empty() ? batch.look.texture : item.renderer->texture;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textures.get(name));
      // Uniforms keep their values between draws, so both are set again here in case a group left
      // others behind.
      glUniform1i(program.uniform("uWorldUv"), 0);
      glUniform1f(program.uniform("uGlow"), 0);
    }
    batch.gpu.drawInstanced(instanceBuffer, i, 1);
    ++stats->drawCalls;
    stats->triangles += batch.gpu.triangles();
  }
}

// Makes the mesh program current before setting anything, since glUniform calls act on the program
// in use. The shadow map must already be aimed, because its light matrix is read here.
void SceneRenderer::Impl::setMeshUniforms(const Matrix4& viewProjection, const SkyLook& look,
                                          Vector3 eye) {
  ShaderProgram& p = meshProgram;
  p.use();
  auto set3 = [&](const char* name, Vector3 v) { glUniform3f(p.uniform(name), v.x, v.y, v.z); };
  glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glUniformMatrix4fv(p.uniform("uLightViewProjection"), 1, GL_FALSE,
                     shadow.lightViewProjection().m);
  glUniform1i(p.uniform("uTexture"), 0);
  glUniform1i(p.uniform("uShadowMap"), 1);
  bool shadows = quality > 0 && shadow.size() > 0;
  glUniform1i(p.uniform("uShadows"), shadows ? 1 : 0);
  // The width of one shadow map pixel in texture coordinates, 1/1536 at high quality; the test
  // also avoids dividing by a size of 0.
  glUniform1f(p.uniform("uShadowTexel"), shadows ? 1.0f / static_cast<float>(shadow.size()) : 0);
  set3("uSunDirection", look.sunDirection);
  set3("uSunColor", look.sunColor);
  set3("uSkyAmbient", look.skyAmbient);
  set3("uGroundAmbient", look.groundAmbient);
  set3("uFogColor", look.fogColor);
  glUniform1f(p.uniform("uFogStart"), look.fogStart);
  glUniform1f(p.uniform("uFogEnd"), look.fogEnd);
  set3("uCameraPosition", eye);
  // The depth picture stays on unit 1 while meshes are drawn. Unit 0 is made active again so that
  // later texture binds do not replace it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow.depthTexture() : 0);
  glActiveTexture(GL_TEXTURE0);
}

// Draws pickup pictures, then blended particles, then additive ones. Depth is tested but not
// written, so solid things hide billboards while billboards do not cut holes in each other.
void SceneRenderer::Impl::drawBillboards(const Matrix4& viewProjection, const ViewPoint& view,
                                         const SkyLook& look, float seconds) {
  additive.clear();
  blended.clear();
  for (const ParticleItem& item : list.particles) {
    const engine::ParticleSystem& system = *item.system;
    // evaluate() appends, so without this each system would repeat the particles of the one before
    // it.
    particles.clear();
    particle_effects::evaluate(system.effect, system.age, system.loop, particles);
    auto& into = particle_effects::isAdditive(system.effect) ? additive : blended;
    for (const Particle& p : particles) {
      Vector3 at = item.pose.transformPoint(p.position);
      into.push_back({at.x, at.y, at.z, p.size / 2, p.size / 2, p.spin, p.r, p.g, p.b, p.a});
    }
  }
  // The camera's own right and up axes span the squares, which turns them towards the viewer.
  Vector3 right = view.rotation * Vector3::right();
  Vector3 up = view.rotation * Vector3::up();
  billboards.begin(viewProjection, view.position, right, up, look);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // Pickup pictures stand upright, bob gently and are grouped by picture.
  std::vector<const SpriteItem*> pending;
  for (const SpriteItem& s : list.sprites) pending.push_back(&s);
  // A stable sort keeps the collected order among sprites that share a picture.
  std::stable_sort(pending.begin(), pending.end(), [](const SpriteItem* a, const SpriteItem* b) {
    return *a->sprite < *b->sprite;
  });
  // The inner loop advances i past a run of equal names, so a, a, b takes two draws. It runs at
  // least once, as the first sprite matches its own name.
  for (size_t i = 0; i < pending.size();) {
    const std::string& name = *pending[i]->sprite;
    sprites.clear();
    for (; i < pending.size() && *pending[i]->sprite == name; ++i) {
      const SpriteItem& s = *pending[i];
      // Moves 0.15 up and down about every 2.5 seconds; the x term shifts the phase so that
      // pickups side by side do not bob in step.
      float bob = 0.15f * std::sin(seconds * 2.5f + s.position.x * 0.1f);
      float half = s.size / 2;
      sprites.push_back(
          {s.position.x, s.position.y + bob, s.position.z, half, half, 0, 1, 1, 1, 1});
    }
    stats->triangles += billboards.draw(sprites, textures.get(name), false);
    ++stats->drawCalls;
  }
  GLuint soft = textures.get("soft");
  if (!blended.empty()) {
    stats->triangles += billboards.draw(blended, soft, false);
    ++stats->drawCalls;
  }
  if (!additive.empty()) {
    stats->triangles += billboards.draw(additive, soft, true);
    ++stats->drawCalls;
  }
  // glClear obeys the depth mask, so leaving it off would keep the next frame's depth from being
  // cleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::draw(engine::World& world, int width, int height) {
  Impl& s = *impl_;
  stats_ = {};
  s.stats = &stats_;
  ++s.frame;
  // Batches are kept per object, so those of the previous world are of no use to the new one.
  if (s.lastWorld != &world) {
    s.library.clearBatches();
    s.lastWorld = &world;
  }
  // Also keeps the aspect ratio below from dividing by a height of 0.
  if (width <= 0 || height <= 0) return;
  // Remembered so that drawing can return to the caller's framebuffer after the shadow pass.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);

  s.list.collect(world);
  const ViewPoint& view = s.list.view;
  SkyLook look = SkyLook::forMaterial(engine::RenderSettings::skybox());
  glViewport(0, 0, width, height);
  if (!view.found) {
    // Menus have no camera: their picture is the UI alone, over the sky's colour.
    glClearColor(look.horizon.x * 0.5f, look.horizon.y * 0.5f, look.horizon.z * 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  Vector3 forward = view.rotation * Vector3::forward();
  Matrix4 viewMatrix = Matrix4::lookAlong(view.position, forward, view.rotation * Vector3::up());
  // Keeps the projection valid for odd camera settings: near 0 and far 0 become 0.01 and 1.01.
  float nearClip = std::max(view.nearClip, 0.01f);
  float farClip = std::max(view.farClip, nearClip + 1);
  Matrix4 projection = Matrix4::perspective(std::clamp(view.fieldOfView, 1.0f, 179.0f),
                                            static_cast<float>(width) / height, nearClip, farClip);
  Matrix4 viewProjection = projection * viewMatrix;
  float seconds = static_cast<float>(world.realTime());

  // The sun's depth picture covers the stretch of track ahead of the camera.
  int shadowSize = s.quality == 2 ? 1536 : (s.quality == 1 ? 1024 : 0);
  if (!s.shadow.resize(shadowSize)) {
    engine::Log::error("drawing: no shadow map on this GPU; drawing without shadows");
    // Later frames then ask for size 0 instead of trying the failed size again, until setQuality()
    // raises the level.
    s.quality = 0;
  }
  bool shadows = s.quality > 0 && s.shadow.size() > 0;
  Frustum sunView;
  if (shadows) {
    s.shadow.aim(view.position + forward * 25.0f, look.sunDirection, 55.0f);
    sunView = Frustum::of(s.shadow.lightViewProjection());
  }
  s.culled = 0;
  s.gatherGroups(view.position, Frustum::of(viewProjection), shadows ? &sunView : nullptr);
  s.uploadInstances();
  // Our meshes turn clockwise seen from the front (a left-handed world); nothing is culled,
  // the shaders light a face from whichever side is seen.
  glFrontFace(GL_CW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);

  if (shadows) {
    s.shadow.begin();
    // Pushes the stored depths slightly away from the sun, so that surfaces do not shadow
    // themselves in speckles through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    s.shadowProgram.use();
    glUniformMatrix4fv(s.shadowProgram.uniform("uLightViewProjection"), 1, GL_FALSE,
                       s.shadow.lightViewProjection().m);
    s.drawGroups(s.shadowProgram, false, true);
    s.drawColliderShapes(s.shadowProgram, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
  }

  // Has to come after the caller's framebuffer is bound again, or it would wipe the shadow map
  // instead.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Looking from the origin leaves the camera's position out, so the sky turns with the view but
  // does not shift as the camera moves.
  Matrix4 skyView = Matrix4::lookAlong(Vector3::zero(), forward, view.rotation * Vector3::up());
  s.sky.draw(look, (projection * skyView).inverse(), seconds);
  ++stats_.drawCalls;
  ++stats_.triangles;

  s.setMeshUniforms(viewProjection, look, view.position);
  s.drawColliderShapes(s.meshProgram, false);
  s.drawGroups(s.meshProgram, false, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent meshes are still hidden by nearer solid ones, but write no depth that would hide
  // what is blended after them.
  glDepthMask(GL_FALSE);
  s.drawGroups(s.meshProgram, true, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  s.drawBillboards(viewProjection, view, look, seconds);

  // Puts back OpenGL's default winding and unbinds our objects, so that whatever draws next does
  // not inherit them.
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glUseProgram(0);
  // Runs once in 600 frames: frame 1200 drops batches last used before frame 600, so an idle batch
  // lasts roughly 600 to 1200 frames.
  if (s.frame % kBatchKeepFrames == 0) s.library.dropBatchesUnusedSince(s.frame - kBatchKeepFrames);
}

}  // namespace frontend
