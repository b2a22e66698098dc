/*
 * Checks the packaged pictures against the JSON that refers to them. One test walks each scene and
 * level document recursively, gathers picture names into a set and looks for a PNG file for each.
 * The other reads the nine-slice borders and compares them with the sizes in the PNG headers,
 * without decoding the images.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Every picture a scene or level file names: image sprites and immediate-mode GUI textures.
void collectPictures(const nlohmann::json& j, std::set<std::string>& names) {
  if (j.is_object()) {
    if (j.contains("type") && j["type"] == "Image" && j.contains("sprite") &&
        j["sprite"].is_string() && !j["sprite"].get<std::string>().empty())
      names.insert(j["sprite"].get<std::string>());
    for (const char* gui : {"GUIDashboard", "dashboardArrow", "chronoTex"})
      if (j.contains(gui) && j[gui].is_object() && j[gui].contains("name"))
        names.insert(j[gui]["name"].get<std::string>());
    // Descends into every value, matched or not, so pictures on nested children and components are
    // found at any depth.
    for (const auto& [key, value] : j.items()) collectPictures(value, names);
  } else if (j.is_array()) {
    for (const auto& value : j) collectPictures(value, names);
  }
}

TEST(PackagedPictures, EveryPictureTheScenesNameIsPackaged) {
  const fs::path assets = SKYWAY_ASSETS;
  std::set<std::string> names;
  for (const char* folder : {"scenes", "levels"})
    for (const auto& entry : fs::directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      collectPictures(nlohmann::json::parse(in), names);
    }
  // Guards against a walk that finds little or nothing, which would let the loop below pass
  // without checking much.
  ASSERT_GT(names.size(), 40u) << "the scenes name the game's pictures";
  for (const std::string& name : names)
    EXPECT_TRUE(fs::is_regular_file(assets / "pictures" / (name + ".png")))
        << name << " is named by a scene but has no picture; run tools/make_pictures.py";
}

TEST(PackagedPictures, NineSliceBordersNamePackagedPicturesThatCanHoldThem) {
  const fs::path pictures = fs::path(SKYWAY_ASSETS) / "pictures";
  std::ifstream in(pictures / "borders.json");
  ASSERT_TRUE(in) << "borders.json is missing";
  nlohmann::json borders = nlohmann::json::parse(in).at("borders");
  ASSERT_FALSE(borders.empty());
  for (const auto& [name, border] : borders.items()) {
    SCOPED_TRACE(name);
    std::ifstream png(pictures / (name + ".png"), std::ios::binary);
    ASSERT_TRUE(png) << "no picture";
    // The PNG header holds the width and height, big-endian, at bytes 16 and 20.
    unsigned char header[24];
    // A file shorter than 24 bytes fails here, before the size fields are used.
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(header), sizeof header));
    // Puts the most significant byte first: 00 00 01 2C reads as 300.
    auto word = [&](int at) {
      return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    // The border is used on opposite sides, so the shorter dimension decides: a 64 by 32 picture
    // can hold a border of 16 at most.
    EXPECT_LE(2 * border.get<int>(), std::min(word(16), word(20)))
        << "two borders must fit across the picture";
  }
}

}  // namespace
