#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class SceneSource;
class Transform;
class World;

/// How deep children may nest below a root object of a scene file; deeper is an error.
inline constexpr int kMaxSceneDepth = 64;
/// Largest local position coordinate of a scene object, m (the tracks span a few km).
inline constexpr double kMaxSceneCoordinate = 1e6;
/// Largest local rotation angle of a scene object, degrees.
inline constexpr double kMaxSceneAngle = 36000;
/// Largest local scale factor of a scene object, times.
inline constexpr double kMaxSceneScale = 1e4;

/// A scene built from its file but not yet part of the world.
struct SceneData {
  /// Every object, in scene order.
  std::vector<std::shared_ptr<GameObject>> objects;
  std::vector<GameObject*> roots;
  /// Sky material of the scene ("settings": {"skybox": ...}); empty: none.
  std::string skybox;
  /// Included files left out because they could not be built, each "FILE: reason". The
  /// rest of the scene stands without them: a reference into what they would have held is
  /// empty.
  std::vector<std::string> leftOut;
};

/// Builds the objects of a scene file through the components' field tables. False, with a
/// reason naming the file and the place, on a missing, unreadable or malformed file (a
/// folder where the file should be), an unknown component or field, a bad value (whatever a
/// field's loading throws), a reference that does not resolve or children nested deeper
/// than kMaxSceneDepth; nothing of a failed file is kept.
bool buildScene(World& world, const std::filesystem::path& file, SceneData& out, std::string* why);
/// Same, from a scene file read before (and, when it keeps them, its included files).
bool buildScene(World& world, SceneSource& source, SceneData& out, std::string* why);
/// Same, from an already parsed document; `origin` names it in messages.
bool buildSceneFromJson(World& world, const nlohmann::json& document, const std::string& origin,
                        SceneData& out, std::string* why);
/// The scene names in build order from a build-list file: a JSON array of names (index 0 is
/// the first screen). False with a reason naming the file when it is missing, a folder,
/// unreadable or not such a list.
bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::string* why);
/// Applies the scene-wide settings (sky) of a built scene.
void applySceneSettings(const SceneData& data);
/// A live copy of an object and its children; references inside the copied subtree point
/// at the copies, references outside it stay as they were.
GameObject* cloneObject(World& world, GameObject& original, Transform* parent);

}  // namespace engine
