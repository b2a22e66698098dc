#pragma once

// Everything a loaded scene holds, as text: each object in scene order (depth-first) with
// its flags and exact local transform, each component with its enabled flag and every field
// as its scene-file value. Two loads that dump alike built the same scene.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace testing_support {

/// Writes references as the referenced object's path from the scene root.
class PathSave : public engine::SaveContext {
 public:
  nlohmann::json pathOf(const engine::GameObject* object) override {
    return object ? nlohmann::json(object->path()) : nlohmann::json();
  }
};

/// Floats as exact hexadecimal, so a last-bit difference shows.
inline std::string exact(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  return text;
}

inline void dumpObject(const engine::GameObject& o, int depth, std::string& out) {
  const engine::Transform& t = o.transform();
  engine::Vector3 p = t.localPosition(), s = t.localScale();
  engine::Quaternion r = t.localRotation();
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + o.name() + " tag=" + o.tag() +
         " layer=" + std::to_string(o.layer()) + " static=" + std::to_string(o.isStatic()) +
         " active=" + std::to_string(o.activeSelf()) + " p=" + exact(p.x) + "," + exact(p.y) + "," +
         exact(p.z) + " r=" + exact(r.x) + "," + exact(r.y) + "," + exact(r.z) + "," + exact(r.w) +
         " s=" + exact(s.x) + "," + exact(s.y) + "," + exact(s.z) + "\n";
  PathSave paths;
  for (const auto& c : o.components()) {
    out += std::string(static_cast<size_t>(depth) * 2 + 1, ' ') + "[" + c->type().name() +
           " enabled=" + std::to_string(c->enabled()) + "]";
    for (const engine::FieldInfo* f : c->type().fields())
      out += " " + f->name() + "=" + f->save(c.get(), paths).dump();
    out += "\n";
  }
  for (const engine::Transform* child : t.children())
    dumpObject(child->gameObject(), depth + 1, out);
}

inline std::string dumpScene(const std::vector<engine::GameObject*>& roots) {
  std::string out;
  for (const engine::GameObject* root : roots) dumpObject(*root, 0, out);
  return out;
}

}  // namespace testing_support
