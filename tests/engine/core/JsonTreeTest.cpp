#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/JsonTree.h"

using namespace engine;

namespace {

/// The JSON library's document type by type, so 1 and 1.0 (or an unsigned and a signed 1)
/// tell apart, which the library's own == does not.
std::string typed(const nlohmann::json& j) {
  std::string kind = std::to_string(static_cast<int>(j.type()));
  if (j.is_array()) {
    std::string out = kind + "[";
    for (const auto& e : j) out += typed(e) + ",";
    return out + "]";
  }
  if (j.is_object()) {
    std::string out = kind + "{";
    for (const auto& [k, v] : j.items()) out += nlohmann::json(k).dump() + ":" + typed(v) + ",";
    return out + "}";
  }
  return kind + ":" + j.dump();
}

}  // namespace

// The scene loader reads every file with this reader and hands field values on as the JSON
// library's documents: whatever the library accepts must come out the same, value by value
// and number kind by number kind, and whatever it refuses must be refused.
TEST(JsonTree, ReadsEveryTextAsTheJsonLibraryDoes) {
  const std::string texts[] = {
      // numbers: kinds, signs, exponents, the edges of 64 bits, and what is no number
      "0",
      "-0",
      "7",
      "-7",
      "1.5",
      "-0.0",
      "1e5",
      "1E-5",
      "-1.25e+2",
      "0.1",
      "3.141592653589793",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "1e308",
      "1e-400",
      "4.9e-324",
      "1e999",
      "-1e999",
      "01",
      "1.",
      ".5",
      "-",
      "+1",
      "1e",
      "1e+",
      "0x10",
      "NaN",
      "Infinity",
      "--1",
      "1.5.2",
      // texts: escapes, code points, pairs, and what the library refuses
      R"("")",
      R"("plain")",
      R"("tab\tquote\"slash\/back\\")",
      R"("\b\f\n\r")",
      R"("\u00e9")",
      R"("\ud83d\ude00")",
      R"("\u0000")",
      "\"caf\xc3\xa9\"",
      "\"\xe2\x82\xac\"",
      "\"\xf0\x9f\x98\x80\"",
      R"("\ud83d")",
      R"("\ude00")",
      R"("\ud83d\u0041")",
      R"("\x")",
      R"("\u12")",
      "\"a\nb\"",
      "\"\xff\"",
      "\"\xc0\xaf\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xe2\x82\"",
      "\"open",
      // structure
      "[]",
      "{}",
      "[[],{}]",
      R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})",
      R"({"a": 1, "a": 2})",
      R"({"b": 1, "a": 2, "b": {"x": 3}, "a": [4]})",
      " \t\r\n[1] \n",
      "\xef\xbb\xbf{\"bom\": 1}",
      "[1,]",
      "[,1]",
      "{\"a\" 1}",
      "{\"a\": 1,}",
      "{a: 1}",
      "[1 2]",
      "1 2",
      "",
      "   ",
      "[",
      "{\"a\": [1, {\"b\": ]}}",
      "tru",
      "nul",
      "truex",
      "[1]]",
      "{'a': 1}",
      "// note\n1",
      std::string("[1,\0 2]", 7),
  };
  for (const std::string& text : texts) {
    nlohmann::json theirs = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    JsonTree tree;
    std::string why;
    bool ours = tree.parse(text, &why);
    ASSERT_EQ(ours, !theirs.is_discarded()) << "'" << text << "': " << why;
    if (!ours) {
      EXPECT_NE(why.find("line "), std::string::npos) << why;
      continue;
    }
    EXPECT_EQ(typed(tree.root().toJson()), typed(theirs)) << text;
    // And back: a document of the library copied into a tree reads the same.
    EXPECT_EQ(typed(JsonTree::fromJson(theirs).root().toJson()), typed(theirs)) << text;
  }
}

TEST(JsonTree, LooksUpMembersAndWalksInTheOrderOfTheText) {
  JsonTree tree;
  std::string why;
  ASSERT_TRUE(
      tree.parse(R"({"z": [3, -4, 5.5], "name": "Road", "z2": {}, "name": "R\u00f6ad"})", &why))
      << why;
  JsonValue root = tree.root();
  EXPECT_EQ(root.size(), 3u);  // the repeated key counts once, with its later value
  std::string keys;
  for (JsonValue member : root) keys += std::string(member.key()) + " ";
  EXPECT_EQ(keys, "z z2 name ");
  EXPECT_EQ(root.find("name").text(),
            "R\xc3\xb6"
            "ad");
  EXPECT_FALSE(root.find("missing"));
  EXPECT_FALSE(root.find("z").find("anything"));  // a list has no members
  JsonValue z = root.find("z");
  ASSERT_TRUE(z.isList());
  std::vector<double> numbers;
  for (JsonValue e : z) numbers.push_back(e.number());
  EXPECT_EQ(numbers, (std::vector<double>{3, -4, 5.5}));
  EXPECT_TRUE(z.begin() != z.end());
  EXPECT_EQ(root.find("z2").size(), 0u);
  EXPECT_FALSE(root.find("z2").begin() != root.find("z2").end());
  // A whole number past the signed range reads as the largest one, never wrapped.
  ASSERT_TRUE(tree.parse("[18446744073709551615, -3, 2.0]", &why)) << why;
  std::vector<JsonValue> entries;
  for (JsonValue e : tree.root()) entries.push_back(e);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].wholeNumber(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(entries[1].wholeNumber(), -3);
  EXPECT_FALSE(entries[2].isWholeNumber());
}

TEST(JsonTree, DeepNestingCostsNoStackAndIsRefusedWhereAValueIsCopiedOut) {
  constexpr int kDepth = 200000;
  std::string text = std::string(kDepth, '[') + std::string(kDepth, ']');
  JsonTree tree;
  std::string why;
  ASSERT_TRUE(tree.parse(text, &why)) << why;
  EXPECT_EQ(tree.valueCount(), static_cast<size_t>(kDepth));
  EXPECT_THROW(tree.root().toJson(), std::runtime_error);
  EXPECT_FALSE(tree.parse(std::string(kDepth, '[') + "]", &why));
  EXPECT_NE(why.find("line 1, column"), std::string::npos) << why;
}
