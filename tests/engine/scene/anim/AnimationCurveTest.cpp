/*
 * Checks how a curve of keys is evaluated and how it is read from and written to scene JSON.
 * Between two keys the value follows a cubic shaped by their tangents; outside the keys it holds
 * the nearest end value. Keys may be given in any order, both in code and in JSON, and are kept
 * sorted by time.
 */
#include <gtest/gtest.h>

#include "engine/scene/anim/AnimationCurve.h"

namespace {

using engine::AnimationCurve;

TEST(AnimationCurve, FlatTangentsEaseBetweenTwoKeys) {
  AnimationCurve c({{0, 20, 0, 0}, {100, 1, 0, 0}});
  // With flat tangents the blend is 3t² - 2t³. At 25, t is 0.25 and the blend 0.15625, so the
  // value is 20 - 19 * 0.15625 = 17.03125. The rows at -5 and 150 lie outside the keys.
  struct {
    float at, value;
  } cases[] = {{-5, 20}, {0, 20}, {25, 17.03125f}, {50, 10.5f}, {75, 3.96875f}, {100, 1}, {150, 1}};
  for (auto k : cases) EXPECT_NEAR(c.evaluate(k.at), k.value, 1e-4f) << "at " << k.at;
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
  // Slopes of 1 at both ends of a rise of 1 over 1: a straight line.
  AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
  EXPECT_NEAR(line.evaluate(0.3f), 0.3f, 1e-6f);
  // Keys given out of order are sorted; three keys pick the right segment.
  AnimationCurve three({{2, 4, 0, 0}, {0, 0, 0, 0}, {1, 2, 0, 0}});
  // Sorted, the keys run 0, 2, 4 at times 0, 1, 2; halfway through a segment the flat-tangent
  // blend is one half, giving 3 here and 1 below.
  EXPECT_NEAR(three.evaluate(1.5f), 3, 1e-6f);
  EXPECT_NEAR(three.evaluate(0.5f), 1, 1e-6f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  EXPECT_EQ(AnimationCurve().evaluate(3), 0);
  EXPECT_EQ(AnimationCurve({{5, 7, 0, 0}}).evaluate(-100), 7);
  EXPECT_EQ(AnimationCurve({{5, 7, 0, 0}}).evaluate(100), 7);
}

TEST(AnimationCurve, SceneFormRoundTripsAndRejectsBadKeys) {
  // A curve refers to no objects or components, so resolvers that find nothing are enough to load
  // one.
  struct NoContext : engine::LoadContext {
    engine::GameObject* resolveObject(const std::string&) override { return nullptr; }
    engine::Component* resolveComponent(const std::string&, const engine::TypeInfo&) override {
      return nullptr;
    }
  };
  AnimationCurve c;
  NoContext ctx;
  using Traits = engine::ValueTraits<AnimationCurve>;
  Traits::load(c, nlohmann::json::parse(R"({"keys":[{"time":10,"value":2},{"time":0,"value":4}]})"),
               ctx);
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_EQ(c.keys()[0].time, 0);
  // The text is compared exactly: keys in time order, and the tangents missing from the input
  // written out as 0.
  EXPECT_EQ(Traits::print(c),
            "{\"keys\":[{\"time\":0,\"value\":4,\"inTangent\":0,\"outTangent\":0},"
            "{\"time\":10,\"value\":2,\"inTangent\":0,\"outTangent\":0}]}");
  // In turn: no enclosing object, keys that are not a list, a key without a value, a time that is
  // not a number, and a key that is not an object.
  for (const char* bad : {R"([])", R"({"keys":3})", R"({"keys":[{"time":1}]})",
                          R"({"keys":[{"time":"a","value":1}]})", R"({"keys":[7]})"})
    EXPECT_THROW(Traits::load(c, nlohmann::json::parse(bad), ctx), engine::SceneDataError) << bad;
}

}  // namespace
