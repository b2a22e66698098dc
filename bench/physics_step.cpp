// What one fixed physics step costs in a race: 13 cars on an elevated road of static pieces,
// through our PhysicsWorld and, for comparison, through bare Bullet (btRaycastVehicle) with the
// same bodies and track, set up as a user who has profiled it would. The comparison steps both
// races in turns within one benchmark and reports our time over Bullet's. Also the price of
// 1,000 raycasts against the track.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace {

using namespace engine;
using namespace engine::physics;

// Two races are built from the same constants, layRoad, roadMesh and carStart, one on PhysicsWorld
// and one on plain Bullet objects, so their step times can be compared. Each constructor lays the
// track, places the cars, sets them driving and runs 100 untimed steps. The run functions then
// time single steps and call wrap now and then, and afterwards report grounded wheels and the
// first car's speed as a check that both fields are really driving. The raycast benchmark reuses
// the first race without stepping it further.
constexpr int kCars = 13;
constexpr float kRoadY = 10.0f;
constexpr float kRoadWidth = 12.0f;
constexpr float kMotor = 300.0f;

// The road: `pieces` slabs end to end along +Z, every fifth one a triangle mesh (a 4 × 8 grid of
// quads) so both kinds of track piece are in the broadphase.
struct Piece {
  // z0 is the near edge of the piece, not its centre.
  float z0, length;
  bool mesh;
};

// Piece i starts at i * length, and indices 4, 9, 14 and so on are meshes: 300 pieces of 20 m make
// a 6000 m road with 60 meshes.
std::vector<Piece> layRoad(int pieces, float length) {
  std::vector<Piece> road;
  for (int i = 0; i < pieces; ++i) road.push_back({i * length, length, i % 5 == 4});
  return road;
}

// Builds a flat surface at y = 0, centred on x but running from z = 0 to length, so a mesh piece
// is placed by its near edge. It has 5 x 9 = 45 vertices and 64 triangles.
MeshShape roadMesh(float length) {
  MeshShape m;
  const int nx = 4, nz = 8;
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x)
      m.vertices.push_back({(x / float(nx) - 0.5f) * kRoadWidth, 0, z / float(nz) * length});
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      // A row holds nx + 1 = 5 vertices, so the quad at x = 2, z = 1 has corners 7, 8, 12 and 13.
      // The winding a, c, b and b, c, d makes both normals point up.
      std::uint32_t a = z * (nx + 1) + x, b = a + 1, c = a + nx + 1, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

// Four lanes at x = -4.2, -1.4, 1.4 and 4.2, with rows 12 m apart through the integer division.
// Car 12 starts alone in the fourth row, at x = -4.2, z = 56.
Vector3 carStart(int i) {
  return {(i % 4 - 1.5f) * 2.8f, kRoadY + 0.3f, 20.0f + (i / 4) * 12.0f};
}

// Keeps the field on the road for as long as the benchmark runs: cars near the end go back to
// the start of their lane, straightened, with their speed. Bullet's raycast vehicle drifts
// sideways over a few kilometres (on the road of short boxes a third of its cars used to leave
// the road and fall, so its race had fewer contacts than ours): a car that has drifted from its
// lane or fallen is put back on its lane where it is. Done every few hundred steps for both
// races, so it costs nothing measurable.
constexpr int kWrapEvery = 256;
constexpr float kMaxDrift = 2.0f;

// Below this a car's chassis has left the road.
constexpr float kFallenBelow = kRoadY - 2.0f;

// Where car `i`, now at `at`, is put back, if it must be.
std::optional<Vector3> putBack(int i, Vector3 at, float roadEnd) {
  const Vector3 lane = carStart(i);
  if (at.z > roadEnd - 400) return Vector3{lane.x, at.y, at.z - (roadEnd - 600)};
  if (at.y < kFallenBelow) return Vector3{lane.x, lane.y, at.z};
  if (std::fabs(at.x - lane.x) > kMaxDrift) return Vector3{lane.x, at.y, at.z};
  return std::nullopt;
}

// CPU seconds of this thread, for timing the two races in turns.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ---- ours ----

struct OurRace {
  PhysicsWorld world;
  std::vector<rigs::Car> cars;
  float roadEnd = 0;

  OurRace(int pieces, float length) {
    for (const Piece& p : layRoad(pieces, length)) {
      ColliderDesc d;
      if (p.mesh) {
        d.shape = roadMesh(p.length);
        d.pose.position = {0, kRoadY, p.z0};
      } else {
        d.shape = BoxShape{{}, {kRoadWidth, 0.5f, p.length}};
        // The slab is 0.5 m thick, so a centre 0.25 m down puts its top at kRoadY, level with the
        // meshes. Unlike a mesh, a box is placed by its middle.
        d.pose.position = {0, kRoadY - 0.25f, p.z0 + p.length / 2};
      }
      world.createCollider(d);
    }
    roadEnd = pieces * length;
    for (int i = 0; i < kCars; ++i) {
      cars.push_back(rigs::addCar(world, {carStart(i), {}}));
      cars.back().drive(world, kMotor, 0, 0);
      world.setDrag(cars.back().body, 0.04f);  // tops out near 30 m/s
    }
    // Lets the cars drop onto their wheels and get moving before the timing starts.
    for (int i = 0; i < 100; ++i) world.step(rigs::kStep);
  }

  void wrap() {
    for (int i = 0; i < kCars; ++i) {
      BodyId car = cars[i].body;
      std::optional<Vector3> to = putBack(i, world.pose(car).position, roadEnd);
      if (!to) continue;
      world.setPose(car, {*to, {}});
      world.setVelocity(car, {0, 0, world.velocity(car).z});
      world.setAngularVelocity(car, {});
    }
  }

  void report(benchmark::State& state) {
    int grounded = 0, onRoad = 0;
    for (const rigs::Car& c : cars) {
      for (WheelId w : c.wheels) grounded += world.isGrounded(w);
      onRoad += world.pose(c.body).position.y > kFallenBelow;
    }
    state.counters["grounded_wheels"] = grounded;
    state.counters["cars_on_road"] = onRoad;
    state.counters["speed"] = world.velocity(cars[0].body).magnitude();
  }
};

void runOurs(benchmark::State& state, int pieces, float length) {
  OurRace race(pieces, length);
  std::int64_t n = 0;
  for (auto _ : state) {
    race.world.step(rigs::kStep);
    if (++n % kWrapEvery == 0) race.wrap();
  }
  race.report(state);
}

void BM_OurStep_300Pieces(benchmark::State& state) {
  runOurs(state, 300, 20.0f);
}
// The same 6000 m as 300 pieces of 20 m, so the difference shows the cost of more pieces rather
// than of a longer road.
void BM_OurStep_2000Boxes(benchmark::State& state) {
  runOurs(state, 2000, 3.0f);
}

// ---- bare Bullet ----

enum class BulletSetup {
  // The static pieces asleep and the world told to refresh only awake objects' bounds each
  // step: what a user who has profiled Bullet does, and what our world does. The reference.
  kCareful,
  // Bullet's defaults: every object's bounds are refreshed every step, static ones included.
  kDefaults,
};

struct BareRace {
  // Each of these objects keeps pointers to those declared before it, so the declaration order
  // must stay: members are built in this order and destroyed in reverse.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  // Bullet's vertex array only points into these vertices and into meshIndices, so both must live,
  // unmoved, as long as the mesh shapes are used.
  std::vector<MeshShape> meshData;
  std::vector<std::vector<int>> meshIndices;
  std::vector<std::unique_ptr<btRigidBody>> statics;  // the vehicle raycaster only sees bodies
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  float roadEnd = 0;

  BareRace(int pieces, float length, BulletSetup setup) {
    world.setGravity({0, -9.81f, 0});
    const bool careful = setup == BulletSetup::kCareful;
    world.setForceUpdateAllAabbs(!careful);
    std::vector<Piece> road = layRoad(pieces, length);
    meshData.reserve(road.size());
    meshIndices.reserve(road.size());
    for (const Piece& p : road) {
      btTransform t = btTransform::getIdentity();
      if (p.mesh) {
        meshData.push_back(roadMesh(p.length));
        meshIndices.emplace_back(meshData.back().indices.begin(), meshData.back().indices.end());
        auto array = std::make_unique<btTriangleIndexVertexArray>(
            int(meshIndices.back().size() / 3), meshIndices.back().data(), 3 * sizeof(int),
            int(meshData.back().vertices.size()), &meshData.back().vertices[0].x,
            int(sizeof(Vector3)));
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(array.get(), true));
        meshes.push_back(std::move(array));
        t.setOrigin({0, kRoadY, p.z0});
      } else {
        shapes.push_back(
            std::make_unique<btBoxShape>(btVector3(kRoadWidth / 2, 0.25f, p.length / 2)));
        t.setOrigin({0, kRoadY - 0.25f, p.z0 + p.length / 2});
      }
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
      info.m_startWorldTransform = t;
      auto obj = std::make_unique<btRigidBody>(info);
      world.addRigidBody(obj.get());
      if (careful) obj->forceActivationState(ISLAND_SLEEPING);  // the same shortcut as ours
      statics.push_back(std::move(obj));
    }
    roadEnd = pieces * length;

    // Same chassis as rigs::addCar: a box above the root, centre of mass 0.35 m up.
    rigs::CarSetup s;
    auto chassis = std::make_unique<btCompoundShape>(false);
    chassis->addChildShape(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(0, s.bodyCentre.y - s.centreOfMass.y, 0)),
        new btBoxShape(btVector3(s.bodySize.x / 2, s.bodySize.y / 2, s.bodySize.z / 2)));
    shapes.emplace_back(chassis->getChildShape(0));
    btVector3 inertia;
    chassis->getChildShape(0)->calculateLocalInertia(s.mass, inertia);
    tuning.m_suspensionStiffness = s.wheel.suspensionSpring.spring / s.mass;
    tuning.m_suspensionDamping = s.wheel.suspensionSpring.damper / s.mass;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping;
    tuning.m_maxSuspensionTravelCm = s.wheel.suspensionDistance * 100;
    tuning.m_frictionSlip = 1.0f;
    for (int i = 0; i < kCars; ++i) {
      Vector3 at = carStart(i);
      btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, chassis.get(), inertia);
      info.m_startWorldTransform.setOrigin({at.x, at.y + s.centreOfMass.y, at.z});
      auto body = std::make_unique<btRigidBody>(info);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setDamping(0.04f, 0.05f);  // Bullet's damping is a per-second fraction
      world.addRigidBody(body.get());
      auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
      v->setCoordinateSystem(0, 1, 2);
      for (int w = 0; w < 4; ++w) {
        btVector3 mount((w % 2 == 0 ? -s.halfTrack : s.halfTrack), s.wheelTop - s.centreOfMass.y,
                        w < 2 ? s.halfWheelBase : -s.halfWheelBase);
        v->addWheel(mount, {0, -1, 0}, {-1, 0, 0}, s.wheel.suspensionDistance, s.wheel.radius,
                    tuning, w < 2);
      }
      for (int w = 2; w < 4; ++w) v->applyEngineForce(kMotor / s.wheel.radius, w);
      world.addAction(v.get());
      vehicles.push_back(std::move(v));
      bodies.push_back(std::move(body));
    }
    shapes.push_back(std::move(chassis));
    for (int i = 0; i < 100; ++i) {
      world.stepSimulation(rigs::kStep, 0);
      if (i == 3) broadphase.optimize();
    }
  }

  // The world holds plain pointers and, being declared earlier, is destroyed after the vehicles
  // and bodies, so they are taken out of it first.
  ~BareRace() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeRigidBody(o.get());
  }

  void wrap() {
    for (int i = 0; i < kCars; ++i) {
      btRigidBody& b = *bodies[i];
      const btVector3 o = b.getWorldTransform().getOrigin();
      std::optional<Vector3> to = putBack(i, {o.x(), o.y(), o.z()}, roadEnd);
      if (!to) continue;
      b.setWorldTransform(btTransform(btQuaternion::getIdentity(), {to->x, to->y, to->z}));
      b.setLinearVelocity({0, 0, b.getLinearVelocity().z()});
      b.setAngularVelocity({0, 0, 0});
    }
  }

  // Static pieces whose bounds the world refreshes in each step: 0 when set up carefully.
  int staticBoundsRefreshed() const {
    int n = 0;
    for (const auto& o : statics) n += world.getForceUpdateAllAabbs() || o->isActive();
    return n;
  }

  void report(benchmark::State& state) {
    int grounded = 0, onRoad = 0;
    for (auto& v : vehicles)
      for (int w = 0; w < v->getNumWheels(); ++w)
        grounded += v->getWheelInfo(w).m_raycastInfo.m_isInContact;
    for (auto& b : bodies) onRoad += b->getWorldTransform().getOrigin().y() > kFallenBelow;
    state.counters["grounded_wheels"] = grounded;
    state.counters["cars_on_road"] = onRoad;
    state.counters["speed"] = bodies[0]->getLinearVelocity().length();
    state.counters["static_bounds_refreshed"] = staticBoundsRefreshed();
  }
};

void runBare(benchmark::State& state, int pieces, float length, BulletSetup setup) {
  BareRace race(pieces, length, setup);
  std::int64_t n = 0;
  for (auto _ : state) {
    race.world.stepSimulation(rigs::kStep, 0);
    if (++n % kWrapEvery == 0) race.wrap();
  }
  race.report(state);
}

void BM_BareBulletStep_300Pieces(benchmark::State& state) {
  runBare(state, 300, 20.0f, BulletSetup::kCareful);
}
void BM_BareBulletStep_2000Boxes(benchmark::State& state) {
  runBare(state, 2000, 3.0f, BulletSetup::kCareful);
}
// What the careful setup saves: the same race on Bullet's defaults.
void BM_BareBulletDefaultsStep_2000Boxes(benchmark::State& state) {
  runBare(state, 2000, 3.0f, BulletSetup::kDefaults);
}

// ---- ours over bare Bullet ----

// Both races in turns, kWrapEvery steps of each an iteration, each timed on this thread's CPU
// clock, so that both meet the same machine: `ours_over_bare` is our step's time over bare
// Bullet's (below 1: ours is faster).
void runBoth(benchmark::State& state, int pieces, float length) {
  OurRace ours(pieces, length);
  BareRace bare(pieces, length, BulletSetup::kCareful);
  double ourSeconds = 0, bareSeconds = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    for (int i = 0; i < kWrapEvery; ++i) ours.world.step(rigs::kStep);
    const double between = threadSeconds();
    for (int i = 0; i < kWrapEvery; ++i) bare.world.stepSimulation(rigs::kStep, 0);
    const double end = threadSeconds();
    ourSeconds += between - start;
    bareSeconds += end - between;
    steps += kWrapEvery;
    ours.wrap();
    bare.wrap();
  }
  state.counters["our_step_us"] = ourSeconds / static_cast<double>(steps) * 1e6;
  state.counters["bare_step_us"] = bareSeconds / static_cast<double>(steps) * 1e6;
  state.counters["ours_over_bare"] = bareSeconds > 0 ? ourSeconds / bareSeconds : 0;
  state.counters["static_bounds_refreshed"] = bare.staticBoundsRefreshed();
}

void BM_OursOverBareBullet_300Pieces(benchmark::State& state) {
  runBoth(state, 300, 20.0f);
}
void BM_OursOverBareBullet_2000Boxes(benchmark::State& state) {
  runBoth(state, 2000, 3.0f);
}

// ---- queries ----

void BM_1000Raycasts_300Pieces(benchmark::State& state) {
  OurRace race(300, 20.0f);
  std::vector<Vector3> origins;
  // A fixed seed gives the same rays in every run.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 give a value from 0 up to but not including 1, which a float holds
    // exactly.
    return (seed >> 8) / float(1 << 24);
  };
  // x spans 14 m over a 12 m road, so about one ray in seven passes beside it. Rays start 2 m
  // above the surface and reach 5 m down.
  for (int i = 0; i < 1000; ++i)
    origins.push_back({(next() - 0.5f) * 14.0f, kRoadY + 2.0f, next() * 6000.0f});
  int hits = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports hits per 1000 rays, not a running total.
    hits = 0;
    for (Vector3 o : origins) hits += race.world.raycast(o, {0, -1, 0}, 5.0f).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}

}  // namespace

BENCHMARK(BM_OurStep_300Pieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep_300Pieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurStep_2000Boxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep_2000Boxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletDefaultsStep_2000Boxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursOverBareBullet_300Pieces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursOverBareBullet_2000Boxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_1000Raycasts_300Pieces)->Unit(benchmark::kMicrosecond);
