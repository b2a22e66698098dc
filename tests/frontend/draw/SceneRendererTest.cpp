// Drawing small scenes off screen: something is drawn, each sky looks its own way, a road
// of many pieces and many like props cost no more draw calls than one, and a scene without
// a camera or with a mesh we do not know still draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/World.h"
#include "frontend/draw/SceneRenderer.h"
#include "frontend/window/OffscreenContext.h"
#include "support/ProcessState.h"

namespace {

// Small scenes are written as JSON, loaded into the fixture's world and rendered into an
// off-screen picture of this size, which comes back as bytes. The tests judge a scene by comparing
// its pixels with those of an empty sky, or by the renderer's counts of draw calls and triangles.
// Those counts belong to the latest draw, so a test that compares two scenes copies the first
// stats before it draws again.
constexpr int kWidth = 160, kHeight = 90;

struct Colour {
  double r = 0, g = 0, b = 0;
};

class SceneDrawing : public ::testing::Test {
 public:
  void SetUp() override {
    test::resetProcessState();
    std::string why;
    context = frontend::OffscreenContext::create(kWidth, kHeight, &why);
    // A machine that cannot give a context skips the test instead of failing it. The skip also
    // leaves SetUp, so the renderer is not initialised without a context.
    if (!context) GTEST_SKIP() << "no off-screen OpenGL context: " << why;
    ASSERT_TRUE(renderer.init(SKYWAY_ASSETS, &why)) << why;
  }
  // The skybox is a setting outside the fixture, so a sky chosen by one test would otherwise carry
  // over to the next.
  void TearDown() override { engine::RenderSettings::setSkybox("sky_day"); }

  /// Loads the objects (a camera at the origin looking along +Z comes first) and draws.
  std::vector<std::uint8_t> draw(const std::string& objects, const std::string& sky = "sky_day",
                                 bool camera = true, double runSeconds = 0) {
    // The camera stands at (0, 2, -12), so an object at (0, 2, 0) is 12 units straight ahead, in
    // the middle of the picture. Without a camera, an empty object takes the first place, which
    // keeps the comma before the other objects valid.
    std::string text = std::string("{\"objects\": [") +
                       (camera ? R"({"name": "Eye", "tag": "MainCamera", "position": [0, 2, -12],
                                     "components": [{"type": "Camera", "fieldOfView": 60}]})"
                               : R"({"name": "Nothing"})") +
                       (objects.empty() ? "" : ", " + objects) + "]}";
    std::string why;
    EXPECT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(text), "Tiny", &why)) << why;
    engine::RenderSettings::setSkybox(sky);
    // Effects need time to put out particles; 0.3 seconds is run in steps of 0.05. With the
    // default of 0 no frame is run before the picture.
    for (double t = 0; t < runSeconds; t += 0.05) world.runFrame(0.05);
    renderer.draw(world, kWidth, kHeight);
    return context->readPixels();
  }

  // Rows run from fromRow up to but not including toRow, with row 0 at the top. The range must
  // hold at least one row, since the sums are divided by the pixel count.
  static Colour average(const std::vector<std::uint8_t>& pixels, int fromRow, int toRow) {
    Colour sum;
    int count = 0;
    for (int y = fromRow; y < toRow; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Four bytes per pixel, row after row: x = 2, y = 1 starts at byte (160 + 2) * 4 = 648.
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        sum.r += p[0], sum.g += p[1], sum.b += p[2];
        ++count;
      }
    return {sum.r / count, sum.g / count, sum.b / count};
  }
  /// The middle brightness (r + g + b) of the rows: stars and planets do not move it.
  static int medianBrightness(const std::vector<std::uint8_t>& pixels, int fromRow, int toRow) {
    std::vector<int> values;
    for (int y = fromRow; y < toRow; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        values.push_back(p[0] + p[1] + p[2]);
      }
    // Puts just the middle value in its sorted place, which is all that is read, without sorting
    // the rest.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  }
  // The pointer reaches into the caller's picture, so the vector has to outlive it; the tests keep
  // each picture in a variable for that reason.
  static const std::uint8_t* pixel(const std::vector<std::uint8_t>& pixels, int x, int y) {
    return &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
  }

  // Declared before the renderer so that it is destroyed after it: members go in reverse order,
  // and the renderer is gone while the context still exists.
  std::unique_ptr<frontend::OffscreenContext> context;
  frontend::SceneRenderer renderer;
  engine::World world;
};

std::string crates(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    // Eight crates to a row, from x = -4 to 3, with the next row one unit higher: crate 10 stands
    // at x = -2, y = 1. Mesh and colour are the same for all, so the crates differ in position
    // alone.
    out += R"({"name": "Crate", "position": [)" + std::to_string(-4 + (i % 8)) + ", " +
           std::to_string(i / 8) + R"(, 4], "components": [{"type": "MeshRenderer",
              "mesh": "crate_piece", "color": [0.7, 0.5, 0.25, 1]}]})";
  }
  return out;
}

std::string roadOf(int pieces) {
  std::string children;
  for (int i = 0; i < pieces; ++i) {
    if (i) children += ",";
    // Pieces 4 long are set 4 apart, so they touch end to end: ten of them run from z = -10 to 30.
    // Their tops lie at y = -0.5, below the camera.
    children += R"({"name": "P", "static": true, "position": [0, -1, )" +
                std::to_string(i * 4 - 8) +
                R"(], "components": [{"type": "BoxCollider", "size": [12, 1, 4]}]})";
  }
  return R"({"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "road_pieces",
             "color": [0.85, 0.55, 0.2, 1]}], "children": [)" +
         children + "]}";
}

TEST_F(SceneDrawing, DrawsTheObjectsInFrontOfTheCamera) {
  std::vector<std::uint8_t> sky = draw("");
  std::vector<std::uint8_t> scene = draw(crates(1) + "," + roadOf(10));
  EXPECT_GT(renderer.stats().drawCalls, 2);
  // A lower bound, at least 132: 12 for the crate and 12 for each of the ten slabs. Whatever else
  // is drawn comes on top.
  EXPECT_GT(renderer.stats().triangles, 12 + 10 * 12 - 1);
  // The crate sits in the middle of the picture, the road fills the lower part: both
  // differ from the sky alone.
  const std::uint8_t* middleSky = pixel(sky, kWidth / 2 + 2, kHeight / 2 + 6);
  const std::uint8_t* middle = pixel(scene, kWidth / 2 + 2, kHeight / 2 + 6);
  EXPECT_GT(std::abs(middle[0] - middleSky[0]) + std::abs(middle[2] - middleSky[2]), 60);
  Colour lowSky = average(sky, kHeight - 10, kHeight), low = average(scene, kHeight - 10, kHeight);
  EXPECT_GT(std::abs(low.b - lowSky.b) + std::abs(low.r - lowSky.r), 60);
}

TEST_F(SceneDrawing, EachSkyLooksItsOwnWay) {
  Colour day = average(draw("", "sky_day"), 0, kHeight / 3);
  // The camera looks level, so the horizon is at the middle row, 45. Rows 30 to 44 are the sky
  // just above it, and rows 0 to 29 the higher part that duskHigh measures.
  Colour dusk = average(draw("", "sky_dusk"), kHeight / 3, kHeight / 2);
  Colour duskHigh = average(draw("", "sky_dusk"), 0, kHeight / 3);
  std::vector<std::uint8_t> spacePixels = draw("", "sky_space");
  Colour space = average(spacePixels, 0, kHeight / 2);
  EXPECT_GT(day.b, day.r + 40) << "a day sky is blue";
  EXPECT_GT(dusk.r, dusk.b) << "a dusk sky glows red toward the horizon";
  EXPECT_GT(dusk.r, duskHigh.r + 20) << "and darkens above";
  EXPECT_LT(medianBrightness(spacePixels, 0, kHeight / 2), 60) << "space is dark";
  EXPECT_GT(day.r + day.g + day.b, 2 * (space.r + space.g + space.b));
}

TEST_F(SceneDrawing, ManyRoadPiecesAndManyCratesCostNoMoreDrawCalls) {
  draw(crates(1) + "," + roadOf(1));
  frontend::DrawStats few = renderer.stats();
  draw(crates(40) + "," + roadOf(30));
  frontend::DrawStats many = renderer.stats();
  EXPECT_EQ(many.drawCalls, few.drawCalls);
  // Equal draw calls would also result if the extra pieces were dropped. The 29 added slabs, at 12
  // triangles or more each, show that they were drawn.
  EXPECT_GT(many.triangles, few.triangles + 29 * 12);
}

TEST_F(SceneDrawing, PlainPartsOfManyKindsShareOneDrawCall) {
  auto parts = [](int count) {
    // The single part is a barrel, while 25 parts are five of each kind. Equal draw calls
    // therefore mean that different shapes share a call, not just copies of one shape.
    const char* kinds[] = {"barrel", "wheel", "car_body_sport", "car_cabin_hatch", "flag_pole"};
    std::string out;
    for (int i = 0; i < count; ++i)
      out += std::string(i ? "," : "") + R"({"name": "Part", "position": [)" +
             std::to_string(-4 + i % 9) + ", " + std::to_string(i / 9) +
             R"(, 6], "components": [{"type": "MeshRenderer", "mesh": ")" + kinds[i % 5] +
             R"(", "color": [0.95, 0.1, 0.8, 1]}]})";
    return out;
  };
  std::vector<std::uint8_t> one = draw(parts(1));
  frontend::DrawStats few = renderer.stats();
  std::vector<std::uint8_t> many = draw(parts(25));
  EXPECT_EQ(renderer.stats().drawCalls, few.drawCalls);
  EXPECT_GT(renderer.stats().triangles, few.triangles * 10);
  // Merged parts keep their own colour: magenta shows where the rows of parts stand.
  auto magenta = [](const std::vector<std::uint8_t>& pixels) {
    int count = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
      if (pixels[i] > 120 && pixels[i + 1] < 70 && pixels[i + 2] > 100) ++count;
    return count;
  };
  EXPECT_GT(magenta(one), 3);
  EXPECT_GT(magenta(many), 3 * magenta(one));
}

TEST_F(SceneDrawing, WithoutACameraOnlyTheBackgroundIsCleared) {
  std::vector<std::uint8_t> pixels = draw(crates(3), "sky_day", false);
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  const std::uint8_t* a = pixel(pixels, 0, 0);
  const std::uint8_t* b = pixel(pixels, kWidth - 1, kHeight - 1);
  // Opposite corners of a drawn sky would differ, so equal ones point to a plain clear.
  EXPECT_EQ(std::vector<int>(a, a + 4), std::vector<int>(b, b + 4));
}

TEST_F(SceneDrawing, AnUnknownMeshDrawsABoxAndIsReportedOnce) {
  // Drops the lines logged so far, so that the count below starts from here.
  engine::Log::takeRecent();
  std::string thing = R"({"name": "Thing", "position": [0, 2, 0],
     "components": [{"type": "MeshRenderer", "mesh": "teapot", "color": [1, 0, 1, 1]}]})";
  std::vector<std::uint8_t> sky = draw("");
  std::vector<std::uint8_t> pixels = draw(thing);
  // The second draw of the same scene is what puts "once" to the test: a report on each draw would
  // make two mentions.
  draw(thing);
  int mentions = 0;
  for (const std::string& line : engine::Log::takeRecent())
    if (line.find("teapot") != std::string::npos) ++mentions;
  EXPECT_EQ(mentions, 1);
  const std::uint8_t* p = pixel(pixels, kWidth / 2, kHeight / 2);
  const std::uint8_t* s = pixel(sky, kWidth / 2, kHeight / 2);
  // Green is compared because the box's colour has none of it, while the day sky does.
  EXPECT_GT(std::abs(p[1] - s[1]), 40) << "the magenta box covers the middle";
}

TEST_F(SceneDrawing, ParticlesAndPickupPicturesShowInFrontOfTheCamera) {
  std::vector<std::uint8_t> sky = draw("");
  struct Case {
    const char* what;
    std::string object;
    /// Seconds the effect plays before the picture.
    double seconds;
  };
  const Case cases[] = {
      {"a blast", R"({"name": "Boom", "position": [0, 1, 0],
         "components": [{"type": "ParticleSystem", "effect": "blast"}]})",
       0.3},
      {"a nitro pickup", R"({"name": "Nitro", "position": [0, 2, -4],
         "components": [{"type": "BoxCollider", "size": [4, 2.4, 2], "isTrigger": true},
                        {"type": "SpriteRenderer", "sprite": "fx/nitro"}]})",
       0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> shown = draw(c.object, "sky_day", true, c.seconds);
    int changed = 0;
    for (int y = kHeight / 3; y < 2 * kHeight / 3; ++y)
      for (int x = kWidth / 3; x < 2 * kWidth / 3; ++x) {
        const std::uint8_t* a = pixel(sky, x, y);
        const std::uint8_t* b = pixel(shown, x, y);
        // The three differences are added up, and a total of 30 or less is ignored, so a faint
        // change of shade does not count as something drawn.
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30) ++changed;
      }
    // The middle ninth of the picture has about 1600 pixels; more than 80 of them, roughly a
    // twentieth, have to change.
    EXPECT_GT(changed, kWidth * kHeight / 9 / 20) << c.what;
  }
}

TEST_F(SceneDrawing, LowQualityDrawsNoShadowPass) {
  draw(crates(4) + "," + roadOf(3));
  frontend::DrawStats high = renderer.stats();
  // Follows the first draw, which has to run at the quality the renderer starts with. The renderer
  // belongs to this test's own fixture, so the setting needs no putting back.
  renderer.setQuality(0);
  draw(crates(4) + "," + roadOf(3));
  frontend::DrawStats low = renderer.stats();
  // Crates and road once each fewer: they were drawn into the sun's depth picture too.
  EXPECT_EQ(low.drawCalls, high.drawCalls - 2);
}

}  // namespace
