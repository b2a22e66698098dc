#include "tools/levels/model/LevelSetup.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <span>

#include "game/flow/LevelTables.h"
#include "tools/levels/model/LevelNames.h"

namespace levels {

namespace {

using level_tables::LevelRow;

std::vector<LevelRow> rowsOf(int mode) {
  std::span<const LevelRow> rows = level_tables::rowsOf(mode);
  return {rows.begin(), rows.end()};
}

// Throws on a missing or non-numeric element; readSceneFacts turns that into its false return.
Vec3 vec(const nlohmann::json& a) {
  return {a.at(0).get<double>(), a.at(1).get<double>(), a.at(2).get<double>()};
}

// Returns the first match or null. The pointer refers into the parsed document and must not
// outlive it.
const nlohmann::json* findObject(const nlohmann::json& objects, const std::string& name) {
  for (const nlohmann::json& o : objects)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

}  // namespace

bool readSceneFacts(const std::filesystem::path& scene, SceneFacts& out, std::string* why) {
  std::ifstream in(scene);
  if (!in) {
    *why = "cannot read " + scene.string();
    return false;
  }
  try {
    nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json& objects = doc.at("objects");
    const nlohmann::json* endpoint = findObject(objects, "Endpoint");
    const nlohmann::json* boundary = findObject(objects, "boundery");
    if (!endpoint || !boundary) {
      *why = scene.string() + " has no Endpoint or no boundery object";
      return false;
    }
    out.finish = vec(endpoint->at("position"));
    out.finishYaw =
        endpoint->contains("rotation") ? endpoint->at("rotation").at(1).get<double>() : 0;
    out.boundary = vec(boundary->at("position"));
    for (const nlohmann::json& c : boundary->at("components"))
      if (c.value("type", "") == "BoxCollider") out.boundarySize = vec(c.at("size"));
    out.lists.assign(5, {});
    static const char* kFields[] = {"levels", "levels2", "levels3", "levels4", "levels5"};
    for (const nlohmann::json& o : objects) {
      for (const nlohmann::json& c : o.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != "GamePlayHandler") continue;
        if (c.contains("CarModle")) out.models = static_cast<int>(c["CarModle"].size());
        for (int m = 0; m < 5; ++m)
          if (c.contains(kFields[m])) out.lists[m] = c[kFields[m]].get<std::vector<std::string>>();
      }
    }
  } catch (const std::exception& e) {
    *why = scene.string() + ": " + e.what();
    return false;
  }
  return true;
}

std::vector<LevelTarget> levelTargets(const SceneFacts& scene) {
  std::vector<LevelTarget> out;
  for (int mode = 0; mode < 5; ++mode) {
    std::vector<LevelRow> rows = rowsOf(mode);
    for (int entry = 0; entry < static_cast<int>(rows.size()); ++entry) {
      LevelTarget t;
      t.mode = mode;
      t.entry = entry;
      t.name = levelName(mode, entry);
      t.boundarySize = scene.boundarySize;
      for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const LevelRow& row = rows[r];
        if (row.entry != entry) continue;
        RowUse use;
        use.row = r;
        use.finish = row.finish ? Vec3{row.finish->x, row.finish->y, row.finish->z} : scene.finish;
        use.finishYaw = row.finish ? row.finishYaw : scene.finishYaw;
        use.boundary =
            row.boundary ? Vec3{row.boundary->x, row.boundary->y, row.boundary->z} : scene.boundary;
        t.rows.push_back(use);
      }
      t.finish = t.rows.empty() ? scene.finish : t.rows.front().finish;
      t.finishYaw = t.rows.empty() ? scene.finishYaw : t.rows.front().finishYaw;
      t.floor = scene.boundary.y + scene.boundarySize.y / 2;
      if (!t.rows.empty()) {
        t.floor = -1e18;
        for (const RowUse& u : t.rows)
          t.floor = std::max(t.floor, u.boundary.y + t.boundarySize.y / 2);
      }
      out.push_back(t);
    }
  }
  return out;
}

int levelCount(int mode) {
  return static_cast<int>(rowsOf(mode).size());
}

// The position in the result is the row index, and an entry named by several rows appears once for
// each.
std::vector<int> tableEntries(int mode) {
  std::vector<int> out;
  for (const LevelRow& row : rowsOf(mode)) out.push_back(row.entry);
  return out;
}

}  // namespace levels
