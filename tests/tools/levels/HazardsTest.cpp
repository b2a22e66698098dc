#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "tools/levels/model/Hazards.h"
#include "tools/levels/model/LevelDocument.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {
namespace {

LevelDescription hazardLevel(const std::string& text) {
  std::vector<ParseError> errors;
  LevelDescription d = parseDescription("Death01", text, errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
  return d;
}

TEST(Hazards, WhatEachKindCoversDecidesWhetherItIsOnTheLine) {
  struct Case {
    const char* what;
    double side, width;
    bool swing;
    double lo, hi;
    bool on;
  };
  const Case cases[] = {
      // A block sweeping from over the middle to a metre inside the edge.
      {"enemy", 2.5, 12, false, -1, 6, true},
      {"enemy", -2, 10, false, -5, 1, true},
      // On a road too narrow for a lane beside it, out past the edge.
      {"enemy", 1.9, 4.6, false, -1, 4.8, true},
      // Placed elsewhere it only twitches where it stands.
      {"enemy", 5.2, 12, false, 3.9, 6.5, false},
      // Spikes cover half the road around where they stand.
      {"spikes", 3, 12, false, 0, 6, true},
      {"spikes", 4, 12, false, 1, 7, true},
      {"spikes", 4.8, 12, false, 1.8, 7.8, false},
      {"spikes", -2.5, 10, false, -5, 0, true},
      // A barrel, and the arm swinging round it.
      {"obstacle", 0.8, 12, false, -0.2, 1.8, true},
      {"obstacle", 3.5, 12, false, 2.5, 4.5, false},
      {"obstacle", 3.5, 12, true, 1.3, 5.7, false},
      {"obstacle", -3, 12, true, -5.2, -0.8, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.what << " side " << k.side << " on " << k.width << " m"
                                    << (k.swing ? " with its arm" : ""));
    HazardReach r = hazardReach(k.what, k.side, k.width, k.swing);
    EXPECT_NEAR(r.lo(), k.lo, 1e-9);
    EXPECT_NEAR(r.hi(), k.hi, 1e-9);
    EXPECT_EQ(onLine(r), k.on);
  }
}

// Written without a side, every hazard lands on the line, each piece's in one half and the
// next piece's in the other; `lane` picks the half, and `side` puts one where it is asked,
// beside the line too.
TEST(Hazards, PlacementsWithoutASideStandOnTheLineInAlternateHalves) {
  LevelDescription d = hazardLevel(
      "straight 80\n  at 20 spikes\n  at 50 obstacle swing\n"
      "straight 80\n  at 20 enemy period 2.5\n  at 50 obstacle\n"
      "straight 80\n  at 20 spikes lane left\n  at 40 obstacle lane right\n  at 60 spikes side "
      "4.8\n"
      "finish\n");
  TrackLayout t = layOut(d, {0, 0, 3000}, 0, 12);
  ASSERT_EQ(t.items.size(), 7u);
  const double sides[] = {3, 0.8, -2.5, -0.8, -3, 0.8, 4.8};
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    SCOPED_TRACE(t.items[i].placement.what + " #" + std::to_string(i));
    EXPECT_NEAR(t.items[i].side, sides[i], 1e-9);
  }
  EXPECT_EQ(hazardsOnLine(t), 6) << "all but the spikes put beside the line";
}

// The route lists every hazard by a path that names its object in the level, with its
// sizes and how long the road has been as wide before it; a mover sweeps as far as its
// reach says.
TEST(Hazards, TheRouteNamesEachHazardForTheDrivers) {
  LevelDescription d = hazardLevel(
      "straight 60\n  at 30 enemy\nbeam 40 w 4\nstraight 70\n  at 25 spikes\n  at 50 obstacle\n"
      "finish\n");
  TrackLayout t = layOut(d, {0, 0, 3000}, 0, 12);
  nlohmann::ordered_json doc = levelDocument(2, d, t);
  const auto& root = doc["objects"][0];
  std::set<std::string> objects;
  double amplitude = 0;
  for (const auto& o : root["children"][2]["children"]) {
    objects.insert(levelPath(2, "Death01") + "/Track/" + o["name"].get<std::string>());
    for (const auto& c : o["components"])
      if (c["type"] == "Oscillator" && o["tag"] == "Enemy") amplitude = c["amplitude"];
  }
  const auto& route = root["children"][1]["components"][0];
  ASSERT_EQ(route["hazards"].size(), 3u);
  for (const auto& path : route["hazards"]) EXPECT_EQ(objects.count(path), 1u) << path;
  EXPECT_EQ(route["hazardSizes"][0], nlohmann::json::parse("[1.0, 6.0, 1.5]"));
  EXPECT_EQ(route["hazardSizes"][1], nlohmann::json::parse("[3.0, 6.0, 2.0]"));
  EXPECT_NEAR(amplitude, hazardReach("enemy", t.items[0].side, 12, false).sweep, 0.01);
  // The enemy has the road from the start before it; the spikes only the 25 m since the beam.
  EXPECT_NEAR(route["hazardRunUps"][0].get<double>(), 30, 1.01);
  EXPECT_NEAR(route["hazardRunUps"][1].get<double>(), 25, 1.01);
}

}  // namespace
}  // namespace levels
