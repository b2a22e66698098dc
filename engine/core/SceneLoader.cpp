#include "engine/core/SceneLoader.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using nlohmann::json;

struct PendingFields {
  Component* component;
  const json* data;
  std::string where;
};

class SceneContext : public LoadContext {
 public:
  explicit SceneContext(const std::vector<GameObject*>& roots) : roots_(roots) {}

  GameObject* resolveObject(const std::string& path) override {
    if (path.empty()) throw SceneDataError("empty object path");
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots_) {
      if (r->name() != first) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    throw SceneDataError("no object at path '" + path + "'");
  }

  Component* resolveComponent(const std::string& path, const TypeInfo& type) override {
    GameObject* o = resolveObject(path);
    Component* c = o->getComponent(type);
    if (!c) throw SceneDataError("object '" + path + "' has no " + type.name());
    return c;
  }

 private:
  const std::vector<GameObject*>& roots_;
};

bool isReservedKey(const std::string& k) {
  return k == "type" || k == "enabled" || (!k.empty() && k[0] == '$');
}

void buildObject(World& world, const json& node, Transform* parent, const std::string& where,
                 SceneData& out, std::vector<PendingFields>& pending) {
  if (!node.is_object()) throw SceneDataError(where + ": expected an object");
  if (!node.contains("name") || !node["name"].is_string())
    throw SceneDataError(where + ": an object needs a \"name\" text");
  auto obj = std::make_shared<GameObject>(world, node["name"].get<std::string>());
  std::string here = where + " '" + obj->name() + "'";
  GameObject* raw = obj.get();
  out.objects.push_back(obj);
  if (parent) {
    raw->transform().setParentDuringLoad(parent);
  } else {
    out.roots.push_back(raw);
  }
  SceneContext noRefs(out.roots);
  try {
    for (const auto& [key, value] : node.items()) {
      if (key == "name" || key == "children" || key == "components" || key[0] == '$') continue;
      if (key == "tag") {
        if (!value.is_string()) throw SceneDataError("\"tag\" must be a text");
        raw->setTag(value.get<std::string>());
      } else if (key == "layer") {
        if (!value.is_number_integer()) throw SceneDataError("\"layer\" must be an integer");
        raw->setLayer(value.get<int>());
      } else if (key == "static") {
        if (!value.is_boolean()) throw SceneDataError("\"static\" must be true or false");
        raw->setStatic(value.get<bool>());
      } else if (key == "active") {
        if (!value.is_boolean()) throw SceneDataError("\"active\" must be true or false");
        raw->activeSelfDuringLoad(value.get<bool>());
      } else if (key == "position") {
        Vector3 v;
        ValueTraits<Vector3>::load(v, value, noRefs);
        raw->transform().setLocalPosition(v);
      } else if (key == "rotation") {
        Quaternion q;
        ValueTraits<Quaternion>::load(q, value, noRefs);
        raw->transform().setLocalRotation(q);
      } else if (key == "scale") {
        Vector3 v;
        ValueTraits<Vector3>::load(v, value, noRefs);
        raw->transform().setLocalScale(v);
      } else {
        throw SceneDataError("unknown object key \"" + key + "\"");
      }
    }
  } catch (const SceneDataError& e) {
    throw SceneDataError(here + ": " + e.what());
  } catch (const json::exception& e) {
    throw SceneDataError(here + ": " + e.what());
  }
  if (node.contains("components")) {
    const json& comps = node["components"];
    if (!comps.is_array()) throw SceneDataError(here + ": \"components\" must be a list");
    for (size_t i = 0; i < comps.size(); ++i) {
      const json& cj = comps[i];
      std::string cwhere = here + " > components[" + std::to_string(i) + "]";
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw SceneDataError(cwhere + ": a component needs a \"type\" text");
      std::string typeName = cj["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::instance().find(typeName);
      if (!type) throw SceneDataError(cwhere + ": unknown component type \"" + typeName + "\"");
      std::shared_ptr<Component> c = type->create();
      if (!c) throw SceneDataError(cwhere + ": component type \"" + typeName + "\" is abstract");
      raw->adoptComponentDuringLoad(c);
      if (cj.contains("enabled")) {
        if (!cj["enabled"].is_boolean())
          throw SceneDataError(cwhere + " " + typeName + ": \"enabled\" must be true or false");
        c->setEnabledDuringLoad(cj["enabled"].get<bool>());
      }
      pending.push_back({c.get(), &cj, cwhere + " " + typeName});
    }
  }
  if (node.contains("children")) {
    const json& ch = node["children"];
    if (!ch.is_array()) throw SceneDataError(here + ": \"children\" must be a list");
    for (size_t i = 0; i < ch.size(); ++i)
      buildObject(world, ch[i], &raw->transform(), here + " > children[" + std::to_string(i) + "]",
                  out, pending);
  }
}

void loadFields(const PendingFields& p, LoadContext& context) {
  const TypeInfo& type = p.component->type();
  for (const auto& [key, value] : p.data->items())
    if (!isReservedKey(key) && !type.field(key))
      throw SceneDataError(p.where + ": unknown field \"" + key + "\"");
  // Declaration order, so a field whose setter depends on another (a slider's value on
  // its range) sees that one first.
  for (const FieldInfo* f : type.fields()) {
    auto it = p.data->find(f->name());
    if (it == p.data->end()) continue;
    try {
      f->load(p.component, *it, context);
    } catch (const SceneDataError& e) {
      throw SceneDataError(p.where + ": field \"" + f->name() + "\": " + e.what());
    } catch (const json::exception& e) {
      throw SceneDataError(p.where + ": field \"" + f->name() + "\": " + e.what());
    }
  }
}

}  // namespace

bool buildSceneFromJson(World& world, const json& document, const std::string& origin,
                        SceneData& out, std::string* why) {
  out = SceneData{};
  try {
    if (!document.is_object()) throw SceneDataError("the file must hold a JSON object");
    if (!document.contains("objects") || !document["objects"].is_array())
      throw SceneDataError("the file needs an \"objects\" list");
    if (document.contains("settings")) {
      if (!document["settings"].is_object()) throw SceneDataError("\"settings\" must be an object");
      out.settings = document["settings"];
    }
    std::vector<PendingFields> pending;
    const json& objects = document["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
      buildObject(world, objects[i], nullptr, "objects[" + std::to_string(i) + "]", out, pending);
    SceneContext context(out.roots);
    for (const PendingFields& p : pending) loadFields(p, context);
  } catch (const std::exception& e) {
    if (why) *why = origin + ": " + e.what();
    for (auto& o : out.objects) o->markDestroyedDuringLoad();
    out = SceneData{};
    return false;
  }
  return true;
}

bool buildScene(World& world, const std::filesystem::path& file, SceneData& out, std::string* why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (why) *why = "scene file " + file.string() + " cannot be read";
    return false;
  }
  // Parsing from memory is several times faster than from the stream.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    // Not only syntax: a number too large for a double is an out_of_range error.
    if (why) *why = file.string() + ": malformed JSON: " + e.what();
    return false;
  }
  return buildSceneFromJson(world, document, file.string(), out, why);
}

void applySceneSettings(const SceneData& data) {
  RenderSettings::setSkybox(data.settings.value("skybox", std::string()));
}

namespace {

class CloneSave : public SaveContext {
 public:
  json pathOf(const GameObject* object) override { return "#id:" + std::to_string(object->id()); }
};

class CloneLoad : public LoadContext {
 public:
  CloneLoad(World& world, const std::unordered_map<std::uint64_t, GameObject*>& copies)
      : world_(world), copies_(copies) {}
  GameObject* resolveObject(const std::string& path) override {
    if (path.rfind("#id:", 0) != 0) throw SceneDataError("bad copy reference " + path);
    std::uint64_t id = std::stoull(path.substr(4));
    auto it = copies_.find(id);
    if (it != copies_.end()) return it->second;
    return world_.findObjectById(id);
  }
  Component* resolveComponent(const std::string& path, const TypeInfo& type) override {
    GameObject* o = resolveObject(path);
    return o ? o->getComponent(type) : nullptr;
  }

 private:
  World& world_;
  const std::unordered_map<std::uint64_t, GameObject*>& copies_;
};

GameObject* copyStructure(World& world, GameObject& from, Transform* parent,
                          std::unordered_map<std::uint64_t, GameObject*>& copies,
                          std::vector<std::pair<Component*, Component*>>& pairs,
                          std::vector<GameObject*>& made) {
  auto obj = std::make_shared<GameObject>(world, from.name());
  GameObject* raw = obj.get();
  world.adoptObject(obj);
  made.push_back(raw);
  copies[from.id()] = raw;
  raw->setTag(from.tag());
  raw->setLayer(from.layer());
  raw->setStatic(from.isStatic());
  raw->activeSelfDuringLoad(from.activeSelf());
  if (parent) raw->transform().setParentDuringLoad(parent);
  raw->transform().setLocalPosition(from.transform().localPosition());
  raw->transform().setLocalRotation(from.transform().localRotation());
  raw->transform().setLocalScale(from.transform().localScale());
  for (const auto& c : from.components()) {
    if (c->isDestroyed()) continue;
    std::shared_ptr<Component> copy = c->type().create();
    if (!copy) continue;
    raw->adoptComponentDuringLoad(copy);
    copy->setEnabledDuringLoad(c->enabled());
    pairs.push_back({c.get(), copy.get()});
  }
  for (Transform* child : from.transform().children())
    copyStructure(world, child->gameObject(), &raw->transform(), copies, pairs, made);
  return raw;
}

}  // namespace

GameObject* cloneObject(World& world, GameObject& original, Transform* parent) {
  std::unordered_map<std::uint64_t, GameObject*> copies;
  std::vector<std::pair<Component*, Component*>> pairs;
  std::vector<GameObject*> made;
  GameObject* root = copyStructure(world, original, nullptr, copies, pairs, made);
  root->setName(original.name() + "(Clone)");
  if (!parent) {
    root->transform().setLocalPosition(original.transform().position());
    root->transform().setLocalRotation(original.transform().rotation());
  }
  CloneSave save;
  CloneLoad load(world, copies);
  for (auto& [from, to] : pairs) {
    for (const FieldInfo* f : from->type().fields()) {
      try {
        f->load(to, f->save(from, save), load);
      } catch (const std::exception& e) {
        Log::error("copy of " + from->type().name() + "." + f->name() + " failed: " + e.what());
      }
    }
  }
  if (parent) {
    root->transform().setParentDuringLoad(parent);
  } else {
    world.addRoot(root);
  }
  world.bringToLife(made);
  return root;
}

}  // namespace engine
