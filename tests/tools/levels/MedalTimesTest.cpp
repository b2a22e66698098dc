/*
 * Checks the medal times worked out from a par time, and that the level document writes them next
 * to the par only when the description has one.
 */
#include <gtest/gtest.h>

#include "tools/levels/model/LevelDocument.h"
#include "tools/levels/model/MedalTimes.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {
namespace {

TEST(MedalTimes, GoldIsTheParSilverAndBronzeFifteenAndThirtyFivePercentMoreInTenths) {
  // The medals come from the par as given, not from the rounded gold: 60.04 * 1.35 = 81.054 gives
  // 81.1, while 60.0 * 1.35 would give 81.0.
  struct Case {
    double par;
    MedalTimes medals;
  } cases[] = {
      {100, {100, 115, 135}},
      {77.38, {77.4, 89.0, 104.5}},  // 88.987 and 104.463 to the tenth
      {60.04, {60.0, 69.0, 81.1}},
      {0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    MedalTimes m = medalTimesFromPar(c.par);
    EXPECT_DOUBLE_EQ(m.gold, c.medals.gold) << c.par;
    EXPECT_DOUBLE_EQ(m.silver, c.medals.silver) << c.par;
    EXPECT_DOUBLE_EQ(m.bronze, c.medals.bronze) << c.par;
  }
}

TEST(MedalTimes, TheLevelFileCarriesThemBesideThePar) {
  std::vector<ParseError> errors;
  LevelDescription d = parseDescription("Test", "straight 100\nfinish\n", errors);
  ASSERT_TRUE(errors.empty());
  TrackLayout track = layOut(d, {0, 0, 3000}, 0, 10);
  // Set after the layout, since only the document needs it: 80 * 1.15 = 92 and 80 * 1.35 = 108.
  d.par = 80;
  // Taken as a copy, because the document it is picked from is a temporary that is gone after this
  // line.
  auto par = levelDocument(0, d, track)["objects"][0]["components"][0];
  EXPECT_EQ(par["type"], "ParTime");
  EXPECT_DOUBLE_EQ(par["seconds"].get<double>(), 80);
  EXPECT_DOUBLE_EQ(par["gold"].get<double>(), 80);
  EXPECT_DOUBLE_EQ(par["silver"].get<double>(), 92);
  EXPECT_DOUBLE_EQ(par["bronze"].get<double>(), 108);
  // A level never measured has no par and so no medals.
  d.par.reset();
  EXPECT_FALSE(levelDocument(0, d, track)["objects"][0].contains("components"));
}

}  // namespace
}  // namespace levels
