#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

/// A scene built from its file but not yet part of the world.
struct SceneData {
  std::vector<std::shared_ptr<GameObject>> objects;  // every object, in scene order
  std::vector<GameObject*> roots;
  nlohmann::json settings = nlohmann::json::object();
};

/// Builds the objects of a scene file through the components' field tables. False, with a
/// reason naming the file and the place, on a missing or malformed file, an unknown
/// component or field, a bad value or a reference that does not resolve; nothing of a
/// failed file is kept.
bool buildScene(World& world, const std::filesystem::path& file, SceneData& out, std::string* why);
/// Same, from an already parsed document; `origin` names it in messages.
bool buildSceneFromJson(World& world, const nlohmann::json& document, const std::string& origin,
                        SceneData& out, std::string* why);
/// Applies the scene-wide settings (sky) of a built scene.
void applySceneSettings(const SceneData& data);
/// A live copy of an object and its children; references inside the copied subtree point
/// at the copies, references outside it stay as they were.
GameObject* cloneObject(World& world, GameObject& original, Transform* parent);

}  // namespace engine
