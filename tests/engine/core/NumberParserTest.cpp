// The checked number parser, and the field loaders and `set` texts that go through it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/NumberParser.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;

namespace {

// Held in 64 bits so that they fit the value column of the JSON cases without narrowing.
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
const std::string kIntRange = "out of range (-2147483648 to 2147483647)";

/// Expected outcome of one text: the value, or the reason it is refused.
struct TextCase {
  const char* text;
  // A double represents every 32-bit integer exactly, so one table type serves both the integer
  // and the real tests.
  double value;     // when `why` is empty
  const char* why;  // empty: accepted
};

// The whole text must be one optional sign followed by digits. A well-formed number with a point
// or exponent is "not a whole number", even 2.0, and a digit string too long for 64 bits still
// counts as out of range. Spaces, doubled signs, hex and nan are not numbers at all.
TEST(NumberParser, IntegersAreWholeDecimalsWithinTheirRangeNeverWrapped) {
  const TextCase cases[] = {
      {"0", 0, ""},
      {"-4", -4, ""},
      {"+17", 17, ""},
      {"2147483647", 2147483647.0, ""},
      {"-2147483648", -2147483648.0, ""},
      {"2147483648", 0, "out of range (-2147483648 to 2147483647)"},
      {"3000000000", 0, "out of range (-2147483648 to 2147483647)"},
      {"-2147483649", 0, "out of range (-2147483648 to 2147483647)"},
      {"99999999999999999999999", 0, "out of range (-2147483648 to 2147483647)"},
      {"1.5", 0, "not a whole number"},
      {"2.0", 0, "not a whole number"},
      {"1e3", 0, "not a whole number"},
      {"", 0, "not a number"},
      {"+", 0, "not a number"},
      {"-", 0, "not a number"},
      {"+-5", 0, "not a number"},
      {"--5", 0, "not a number"},
      {" 5", 0, "not a number"},
      {"5 ", 0, "not a number"},
      {"12x", 0, "not a number"},
      {"0x10", 0, "not a number"},
      {"nan", 0, "not a number"},
      {"inf", 0, "not a number"},
      {"ten", 0, "not a number"},
  };
  for (const TextCase& c : cases) {
    std::string why;
    std::optional<int> v = NumberParser::int32(c.text, &why);
    // An empty reason marks an accepted text. ASSERT guards the dereference that follows, since
    // reading an empty optional is undefined.
    if (*c.why == '\0') {
      ASSERT_TRUE(v) << c.text << ": " << why;
      EXPECT_EQ(*v, static_cast<int>(c.value)) << c.text;
    } else {
      EXPECT_FALSE(v) << c.text << " gave " << *v;
      EXPECT_EQ(why, c.why) << c.text;
    }
  }
  std::string why;
  // The caller's limits are inclusive and appear in the message: 0 misses the range starting at 1,
  // while -9 equals its lower limit and passes. The reason pointer may be left out.
  EXPECT_FALSE(NumberParser::integer("0", 1, 10000, &why));
  EXPECT_EQ(why, "out of range (1 to 10000)");
  EXPECT_EQ(NumberParser::integer("-9", -9, -1), -9);
}

// The limit is 1e12 either way, far below what a float can hold, so 3.4e38 is refused as well.
// Even 1e400, which overflows a double, is reported as out of range; "not finite" is kept for
// texts that spell out nan or infinity.
TEST(NumberParser, RealsAreFiniteAndWithinTheirBounds) {
  const TextCase cases[] = {
      {"0.9", 0.9, ""},
      {"-98.39221", -98.39221, ""},
      {"+2.5", 2.5, ""},
      {"1e6", 1e6, ""},
      {".5", 0.5, ""},
      {"3000000000", 3e9, ""},  // a count-down of three billion is a fair float
      {"1e12", 1e12, ""},
      {"-1e12", -1e12, ""},
      {"1.0000001e12", 0, "out of range (-1e+12 to 1e+12)"},
      {"3.4e38", 0, "out of range (-1e+12 to 1e+12)"},
      {"1e39", 0, "out of range (-1e+12 to 1e+12)"},
      {"1e400", 0, "out of range (-1e+12 to 1e+12)"},
      {"nan", 0, "not finite"},
      {"-nan", 0, "not finite"},
      {"NaN", 0, "not finite"},
      {"inf", 0, "not finite"},
      {"-infinity", 0, "not finite"},
      {"", 0, "not a number"},
      {"1.5.2", 0, "not a number"},
      {"1,5", 0, "not a number"},
      {"+-1", 0, "not a number"},
      {"0x1p3", 0, "not a number"},
      {"fast", 0, "not a number"},
  };
  for (const TextCase& c : cases) {
    std::string why;
    std::optional<float> v = NumberParser::float32(c.text, &why);
    if (*c.why == '\0') {
      ASSERT_TRUE(v) << c.text << ": " << why;
      // The expected value is rounded to float first, because 0.9 as a float differs from 0.9 as a
      // double.
      EXPECT_EQ(*v, static_cast<float>(c.value)) << c.text;
    } else {
      EXPECT_FALSE(v) << c.text << " gave " << *v;
      EXPECT_EQ(why, c.why) << c.text;
    }
  }
  std::string why;
  EXPECT_FALSE(NumberParser::real("0.5", 1, 10000, &why));
  EXPECT_EQ(why, "out of range (1 to 10000)");
  EXPECT_EQ(NumberParser::real("86400", 0, 86400), 86400);
}

// Negative whole numbers are out of range here, not malformed. Without that check -1 could wrap to
// 18446744073709551615, which is a valid seed.
TEST(NumberParser, SeedsTakeTheWholeUnsignedRangeAndNoSign) {
  std::string why;
  EXPECT_EQ(NumberParser::unsignedInteger("0"), 0u);
  EXPECT_EQ(NumberParser::unsignedInteger("18446744073709551615"),
            std::numeric_limits<std::uint64_t>::max());
  for (const char* tooBig : {"18446744073709551616", "-1", "-99999999999999999999"}) {
    EXPECT_FALSE(NumberParser::unsignedInteger(tooBig, &why)) << tooBig;
    EXPECT_EQ(why, "out of range (0 to 18446744073709551615)") << tooBig;
  }
  EXPECT_FALSE(NumberParser::unsignedInteger("7.5", &why));
  EXPECT_EQ(why, "not a whole number");
  EXPECT_FALSE(NumberParser::unsignedInteger("seven", &why));
  EXPECT_EQ(why, "not a number");
}

// Unlike the text parser this accepts 4.0, as the JSON value is judged by its amount and not its
// spelling. The large cases cover the library's unsigned, signed and floating storage:
// 18446744073709551615 cast to a signed type would become -1 and slip into range. A quoted "7" is
// a string and is refused.
TEST(NumberParser, SceneIntegersMayBeWrittenWithAPointButMustBeWholeAndInRange) {
  struct JsonCase {
    const char* json;
    std::int64_t value;
    const char* why;
  } cases[] = {
      {"7", 7, ""},
      {"-7", -7, ""},
      {"4.0", 4, ""},
      {"2147483647", kIntMax, ""},
      {"-2147483648", kIntMin, ""},
      {"2147483648", 0, "out of range (-2147483648 to 2147483647)"},
      {"3000000000", 0, "out of range (-2147483648 to 2147483647)"},
      {"18446744073709551615", 0, "out of range (-2147483648 to 2147483647)"},
      {"-9223372036854775808", 0, "out of range (-2147483648 to 2147483647)"},
      {"3e9", 0, "out of range (-2147483648 to 2147483647)"},
      {"1e300", 0, "out of range (-2147483648 to 2147483647)"},
      {"1.5", 0, "not a whole number"},
      {"\"7\"", 0, "not a number"},
      {"null", 0, "not a number"},
  };
  for (const JsonCase& c : cases) {
    std::string why;
    std::optional<int> v = NumberParser::jsonInt32(nlohmann::json::parse(c.json), &why);
    if (*c.why == '\0') {
      ASSERT_TRUE(v) << c.json << ": " << why;
      EXPECT_EQ(*v, c.value) << c.json;
    } else {
      EXPECT_FALSE(v) << c.json;
      EXPECT_EQ(why, c.why) << c.json;
    }
  }
  std::string why;
  EXPECT_EQ(NumberParser::jsonFloat32(nlohmann::json::parse("3000000000"), &why), 3e9f);
  EXPECT_EQ(NumberParser::jsonFloat32(nlohmann::json::parse("-0.25"), &why), -0.25f);
  EXPECT_FALSE(NumberParser::jsonFloat32(nlohmann::json::parse("1e300"), &why));
  EXPECT_EQ(why, "out of range (-1e+12 to 1e+12)");
  // JSON text has no way to write NaN, so the value is built directly.
  EXPECT_FALSE(NumberParser::jsonFloat32(nlohmann::json(std::nan("")), &why));
  EXPECT_EQ(why, "not finite");
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Results beyond 64 bits stop at
// the nearest limit and NaN becomes 0, because converting such doubles straight to an integer is
// undefined in C++.
TEST(NumberParser, SaturatingRoundHoldsEveryFloatWithinSixtyFourBits) {
  // Two to the power 63 is one more than the largest signed 64-bit value, so it has to be clamped,
  // while its negative is exactly the smallest value.
  const double big = 0x1p63;
  const struct {
    double in;
    std::int64_t out;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {3e9, 3000000000},
      {-3e9, -3000000000},
      {big, std::numeric_limits<std::int64_t>::max()},
      {-big, std::numeric_limits<std::int64_t>::min()},
      {3.4e38, std::numeric_limits<std::int64_t>::max()},
      {-std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::min()},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberParser::saturatingRound(c.in), c.out) << c.in;
}

/// Why a scene holding this one Probe object does not load.
std::string sceneFailure(const std::string& probeFields, const std::string& objectKeys = "") {
  World world;
  SceneData data;
  std::string why;
  // Both arguments are raw JSON pieces spliced in behind an existing key, so each non-empty one
  // must begin with a comma. The first lands inside the Probe component, the second on the object
  // beside its name.
  auto scene =
      nlohmann::json::parse(R"({"objects": [{"name": "Ramp")" + objectKeys +
                            R"(, "components": [{"type": "Probe")" + probeFields + "}]}]}");
  EXPECT_FALSE(buildSceneFromJson(world, scene, "level.json", data, &why)) << probeFields;
  return why;
}

// The value in the message is formatted anew and not copied from the file: 1e13 appears as
// 10000000000000.0 and -1e300 as -1e+300. Vectors are refused as a whole when one part is too
// large, even 1e30, which a float could hold.
TEST(SceneNumbers, OutOfRangeValuesAreErrorsNamingFileObjectFieldAndValue) {
  const struct {
    const char* fields;
    const char* keys;
    const char* mentions;
  } cases[] = {
      {R"(, "updates": 3000000000)", "", "field \"updates\": integer 3000000000 is out of range"},
      {R"(, "updates": 1.5)", "", "field \"updates\": integer 1.5 is not a whole number"},
      {R"(, "updates": -1e300)", "", "field \"updates\": integer -1e+300 is out of range"},
      {R"(, "speed": 1e300)", "", "field \"speed\": number 1e+300 is out of range"},
      {R"(, "speed": 1e13)", "", "field \"speed\": number 10000000000000.0 is out of range"},
      {"", R"(, "position": [0, 1e30, 0])", "\"position\" must be three numbers within"},
      {"", R"(, "scale": [1, 1, -1e20])", "\"scale\" must be three numbers within"},
      {"", R"(, "rotation": [0, 1e39, 0])", "\"rotation\" must be three numbers within"},
  };
  for (const auto& c : cases) {
    std::string why = sceneFailure(c.fields, c.keys);
    EXPECT_NE(why.find("level.json: "), std::string::npos) << why;
    EXPECT_NE(why.find("'Ramp'"), std::string::npos) << why;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  }
}

// Counterpart to the failures above: the largest int and a float of three billion pass through the
// loader unchanged. Three billion is exactly representable as a float, so plain equality works.
TEST(SceneNumbers, SaneValuesLoadAsWritten) {
  World world;
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(
      nlohmann::json::parse(R"({"objects": [{"name": "Ramp", "position": [0, 1e6, -2.5],
        "components": [{"type": "Probe", "updates": 2147483647, "speed": 3000000000}]}]})"),
      "level", &why))
      << why;
  auto* probe = world.findObject("Ramp")->getComponent<testing_support::Probe>();
  EXPECT_EQ(probe->updates, 2147483647);
  EXPECT_EQ(probe->speed, 3e9f);
  EXPECT_EQ(world.findObject("Ramp")->transform().position().y, 1e6f);
}

TEST(FieldText, NumbersAreSetOnlyWhenTheParserTakesThem) {
  World world;
  auto* probe = world.createObject("p")->addComponent<testing_support::Probe>();
  const FieldInfo* updates = probe->type().field("updates");
  const FieldInfo* speed = probe->type().field("speed");
  // A value set beforehand makes a write by a refused text visible; speed is left at its initial
  // 1.5 for the same purpose.
  probe->updates = 7;
  std::string why;
  for (const char* bad : {"3000000000", "-2147483649", "1.5", "1e3", "nan"})
    EXPECT_FALSE(updates->setText(probe, bad, std::nullopt, &why)) << bad;
  for (const char* bad : {"nan", "inf", "-inf", "1e13", "3.4e38", "1e39"})
    EXPECT_FALSE(speed->setText(probe, bad, std::nullopt, &why)) << bad;
  EXPECT_EQ(probe->updates, 7);
  EXPECT_EQ(probe->speed, 1.5f);
  // The smallest int must be accepted, which shows that the lower limit is inclusive for fields
  // too.
  EXPECT_TRUE(updates->setText(probe, "-2147483648", std::nullopt, &why));
  EXPECT_TRUE(speed->setText(probe, "3000000000", std::nullopt, &why));
  EXPECT_EQ(probe->updates, kIntMin);
  EXPECT_EQ(probe->speed, 3e9f);
}

}  // namespace
