#include "engine/core/SceneLoader.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/SceneIncludes.h"
#include "engine/core/World.h"

namespace engine {

/// The scene loader's pass to the world's lifecycle bookkeeping.
class SceneBuilder {
 public:
  static Lifecycle& lifecycleOf(World& world) { return world.lifecycle({}); }
};

namespace {

using nlohmann::json;

/// Where a built object came from in the file: its parent's entry (-1 for a root) and its
/// position in the parent's "children" (or the file's "objects"). The text naming a place is
/// only put together for an error, so a deep file costs no more than a flat one.
struct Place {
  /// Entry of the parent object, -1 for a root.
  long parent;
  /// Position in the parent's "children", or in "objects" for a root.
  size_t index;
  /// The object built there.
  const GameObject* object;
  /// The file an included object came from (its "$from"), or none.
  const std::string* from = nullptr;
};

/// Path segments shown around the elided middle of a deep place.
constexpr size_t kPlaceEnds = 4;

std::string describePlace(const std::vector<Place>& places, long at) {
  std::vector<std::string> segments;
  for (long i = at; i >= 0; i = places[static_cast<size_t>(i)].parent) {
    const Place& p = places[static_cast<size_t>(i)];
    segments.push_back(std::string(p.parent < 0 ? "objects[" : "children[") +
                       std::to_string(p.index) + "] '" + p.object->name() + "'" +
                       (p.from ? " (from " + *p.from + ")" : std::string()));
  }
  std::string text;
  size_t n = segments.size();
  for (size_t k = 0; k < n; ++k) {
    if (n > 2 * kPlaceEnds && k == kPlaceEnds) {
      text += " > ...";
      k = n - kPlaceEnds - 1;
      continue;
    }
    if (!text.empty()) text += " > ";
    text += segments[n - 1 - k];
  }
  return text;
}

/// A component whose fields load once every object of the file exists.
struct PendingFields {
  /// The component, attached but not yet filled.
  Component* component;
  /// Its entry in the document.
  const json* data;
  /// The object's entry in the places.
  long place;
  /// Position in the object's "components".
  size_t index;
};

/// Runs a load step; whatever it throws becomes a SceneDataError led by the place (a throw
/// that is no standard exception reads "unexpected failure").
template <class Step>
void wrapFailure(const std::function<std::string()>& where, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    throw SceneDataError(where() + ": " + e.what());
  } catch (...) {
    throw SceneDataError(where() + ": unexpected failure");
  }
}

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

/// An included file whose objects are built and whose component fields wait: its parsed
/// text is let go once its objects stand and read again for their fields, so a scene of
/// many level files never holds all their documents at once.
struct IncludedFile {
  /// The include entry in the scene document (which outlives the build).
  const json* entry;
  /// Digest of the file's text at the first read.
  std::size_t digest;
  /// Its components' range in the pending fields.
  size_t begin;
  size_t end;
};

/// Builds the objects of one document; throws SceneDataError naming the place. Includes
/// are read from `packagedFolder`; without one, an include is an error.
class FileBuilder {
 public:
  FileBuilder(World& world, SceneData& out, const std::filesystem::path* packagedFolder)
      : world_(world), out_(out), packagedFolder_(packagedFolder) {}

  void build(const json& document) {
    if (!document.is_object()) throw SceneDataError("the file must hold a JSON object");
    if (!document.contains("objects") || !document["objects"].is_array())
      throw SceneDataError("the file needs an \"objects\" list");
    if (document.contains("settings")) readSettings(document["settings"]);
    buildList(document["objects"], nullptr, -1, 0);
    // Fields load once every object exists, so a reference may point anywhere in the scene.
    SceneContext context(out_.roots);
    size_t next = 0;
    for (const IncludedFile& file : includes_) {
      for (; next < file.begin; ++next) loadFields(pending_[next], context);
      loadIncludedFields(file, context);
      next = file.end;
    }
    for (; next < pending_.size(); ++next) loadFields(pending_[next], context);
  }

 private:
  /// Names the slot an object is read from: "objects[2]" or "<parent> > children[0]".
  std::string slot(long parentPlace, size_t index) const {
    if (parentPlace < 0) return "objects[" + std::to_string(index) + "]";
    return describePlace(places_, parentPlace) + " > children[" + std::to_string(index) + "]";
  }

  void readSettings(const json& settings) {
    if (!settings.is_object()) throw SceneDataError("\"settings\" must be an object");
    auto sky = settings.find("skybox");
    if (sky == settings.end()) return;
    if (!sky->is_string()) throw SceneDataError("\"settings\": \"skybox\" must be a text");
    out_.skybox = sky->get<std::string>();
  }

  /// The entries of an "objects" or "children" list; an include's objects take its place,
  /// numbered on from it.
  void buildList(const json& list, Transform* parent, long parentPlace, int depth) {
    size_t index = 0;
    for (const json& node : list) {
      if (isSceneInclude(node)) {
        buildInclude(node, parent, parentPlace, index, depth);
      } else {
        buildObject(node, parent, parentPlace, index++, depth);
      }
    }
  }

  void buildInclude(const json& entry, Transform* parent, long parentPlace, size_t& index,
                    int depth) {
    std::string here = slot(parentPlace, index);
    if (!packagedFolder_)
      throw SceneDataError(here + ": an include needs the scene to be read from its file");
    IncludedObjects included;
    try {
      included = readIncludedObjects(entry, *packagedFolder_);
    } catch (const std::exception& e) {
      throw SceneDataError(here + ": " + e.what());
    }
    // The entry's own text names the file in error places: the document outlives the build.
    const std::string* name = entry["include"].get_ptr<const std::string*>();
    IncludedFile file{&entry, included.digest, pending_.size(), 0};
    for (const json& node : included.objects)
      buildObject(node, parent, parentPlace, index++, depth, name);
    file.end = pending_.size();
    for (size_t k = file.begin; k < file.end; ++k) pending_[k].data = nullptr;
    includes_.push_back(file);
  }

  /// Reads an included file again and loads its components' fields, in the order they were
  /// added: each object's components, then its children's.
  void loadIncludedFields(const IncludedFile& file, LoadContext& context) {
    const std::string& name = (*file.entry)["include"].get_ref<const std::string&>();
    IncludedObjects again;
    try {
      again = readIncludedObjects(*file.entry, *packagedFolder_);
    } catch (const std::exception& e) {
      throw SceneDataError(name + ": " + e.what());
    }
    std::vector<const json*> components;
    collectComponents(again.objects, components, 0);
    if (again.digest != file.digest || components.size() != file.end - file.begin)
      throw SceneDataError(name + ": the file changed while the scene was loading");
    for (size_t k = 0; k < components.size(); ++k) {
      PendingFields p = pending_[file.begin + k];
      p.data = components[k];
      loadFields(p, context);
    }
  }

  static void collectComponents(const json& list, std::vector<const json*>& out, int depth) {
    if (depth > kMaxSceneDepth) return;
    for (const json& node : list) {
      if (auto comps = node.find("components"); comps != node.end())
        for (const json& c : *comps) out.push_back(&c);
      if (auto children = node.find("children"); children != node.end())
        collectComponents(*children, out, depth + 1);
    }
  }

  void buildObject(const json& node, Transform* parent, long parentPlace, size_t index, int depth,
                   const std::string* from = nullptr) {
    if (depth > kMaxSceneDepth)
      throw SceneDataError(slot(parentPlace, index) + ": children nested deeper than " +
                           std::to_string(kMaxSceneDepth) + " levels");
    if (!node.is_object()) throw SceneDataError(slot(parentPlace, index) + ": expected an object");
    auto name = node.find("name");
    if (name == node.end() || !name->is_string())
      throw SceneDataError(slot(parentPlace, index) + ": an object needs a \"name\" text");
    auto obj = std::make_shared<GameObject>(world_, name->get<std::string>());
    GameObject* raw = obj.get();
    out_.objects.push_back(obj);
    long place = static_cast<long>(places_.size());
    if (auto it = node.find("$from"); !from && it != node.end() && it->is_string())
      from = it->get_ptr<const std::string*>();
    places_.push_back({parentPlace, index, raw, from});
    if (parent) {
      raw->transform().setParentDuringLoad(parent);
    } else {
      out_.roots.push_back(raw);
    }
    auto here = [this, place] { return describePlace(places_, place); };
    wrapFailure(here, [&] { readObjectKeys(node, *raw); });
    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) throw SceneDataError(here() + ": \"components\" must be a list");
      for (size_t i = 0; i < comps->size(); ++i) addComponent((*comps)[i], *raw, place, i);
    }
    if (auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) throw SceneDataError(here() + ": \"children\" must be a list");
      buildList(*children, &raw->transform(), place, depth + 1);
    }
  }

  /// A transform value is three numbers no larger than the limit; checked on the file's own
  /// numbers, before any of them is narrowed to a float.
  static Vector3 readVector(const json& value, const char* key, double limit, const char* unit) {
    bool ok = value.is_array() && value.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i)
      ok = value[i].is_number() && std::fabs(value[i].get<double>()) <= limit;
    if (!ok)
      throw SceneDataError("\"" + std::string(key) + "\" must be three numbers within +-" +
                           std::to_string(static_cast<long long>(limit)) + " " + unit);
    return {static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>()),
            static_cast<float>(value[2].get<double>())};
  }

  static void readObjectKeys(const json& node, GameObject& object) {
    for (const auto& [key, value] : node.items()) {
      if (key == "name" || key == "children" || key == "components" || key[0] == '$') continue;
      if (key == "tag") {
        if (!value.is_string()) throw SceneDataError("\"tag\" must be a text");
        object.setTag(value.get<std::string>());
      } else if (key == "layer") {
        // Layers are 0..31: a wider integer is an error, never a wrapped one.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 31)
          throw SceneDataError("\"layer\" must be an integer from 0 to 31");
        object.setLayer(value.get<int>());
      } else if (key == "static") {
        if (!value.is_boolean()) throw SceneDataError("\"static\" must be true or false");
        object.setStatic(value.get<bool>());
      } else if (key == "active") {
        if (!value.is_boolean()) throw SceneDataError("\"active\" must be true or false");
        object.activeSelfDuringLoad(value.get<bool>());
      } else if (key == "position") {
        object.transform().setLocalPosition(
            readVector(value, "position", kMaxSceneCoordinate, "m"));
      } else if (key == "rotation") {
        object.transform().setLocalEulerAngles(
            readVector(value, "rotation", kMaxSceneAngle, "degrees"));
      } else if (key == "scale") {
        object.transform().setLocalScale(readVector(value, "scale", kMaxSceneScale, "times"));
      } else {
        throw SceneDataError("unknown object key \"" + key + "\"");
      }
    }
  }

  std::string componentPlace(long place, size_t index) const {
    return describePlace(places_, place) + " > components[" + std::to_string(index) + "]";
  }

  void addComponent(const json& cj, GameObject& object, long place, size_t index) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      throw SceneDataError(componentPlace(place, index) + ": a component needs a \"type\" text");
    std::string typeName = cj["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type)
      throw SceneDataError(componentPlace(place, index) + ": unknown component type \"" + typeName +
                           "\"");
    std::shared_ptr<Component> c;
    wrapFailure([&] { return componentPlace(place, index) + " " + typeName; },
                [&] { c = type->create(); });
    if (!c)
      throw SceneDataError(componentPlace(place, index) + ": component type \"" + typeName +
                           "\" is abstract");
    object.adoptComponentDuringLoad(c);
    if (auto enabled = cj.find("enabled"); enabled != cj.end()) {
      if (!enabled->is_boolean())
        throw SceneDataError(componentPlace(place, index) + " " + typeName +
                             ": \"enabled\" must be true or false");
      c->setEnabledDuringLoad(enabled->get<bool>());
    }
    pending_.push_back({c.get(), &cj, place, index});
  }

  void loadFields(const PendingFields& p, LoadContext& context) const {
    const TypeInfo& type = p.component->type();
    auto where = [&] { return componentPlace(p.place, p.index) + " " + type.name(); };
    for (const auto& [key, value] : p.data->items())
      if (!isReservedKey(key) && !type.field(key))
        throw SceneDataError(where() + ": unknown field \"" + key + "\"");
    // Declaration order, so a field whose setter depends on another (a slider's value on
    // its range) sees that one first.
    for (const FieldInfo* f : type.fields()) {
      auto it = p.data->find(f->name());
      if (it == p.data->end()) continue;
      wrapFailure([&] { return where() + ": field \"" + f->name() + "\""; },
                  [&] { f->load(p.component, *it, context); });
    }
  }

  World& world_;
  SceneData& out_;
  const std::filesystem::path* packagedFolder_;
  std::vector<Place> places_;
  std::vector<PendingFields> pending_;
  std::vector<IncludedFile> includes_;
};

/// The whole text of a file; false with a reason naming it when it is missing, a folder or
/// unreadable. `what` says what the file is ("scene file", "build list").
bool readWholeFile(const std::filesystem::path& file, const char* what, std::string& text,
                   std::string* why) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) {
    if (why) *why = std::string(what) + " " + file.string() + " is a folder, not a file";
    return false;
  }
  // A pipe or a device could block the frame or never end.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (why) *why = std::string(what) + " " + file.string() + " is not a plain file";
    return false;
  }
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      if (why) *why = std::string(what) + " " + file.string() + " cannot be read";
      return false;
    }
    // Reading errors throw from the stream buffer itself (a device, a vanished file).
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("read error");
  } catch (const std::exception& e) {
    if (why) *why = std::string(what) + " " + file.string() + " cannot be read: " + e.what();
    return false;
  }
  return true;
}

}  // namespace

namespace {

bool buildFromDocument(World& world, const json& document, const std::string& origin,
                       const std::filesystem::path* packagedFolder, SceneData& out,
                       std::string* why) {
  out = SceneData{};
  std::string failure;
  try {
    FileBuilder(world, out, packagedFolder).build(document);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected failure";
  }
  if (failure.empty()) return true;
  if (why) *why = origin + ": " + failure;
  for (auto& o : out.objects) o->markDestroyedDuringLoad();
  out = SceneData{};
  return false;
}

}  // namespace

bool buildSceneFromJson(World& world, const json& document, const std::string& origin,
                        SceneData& out, std::string* why) {
  return buildFromDocument(world, document, origin, nullptr, out, why);
}

bool buildScene(World& world, const std::filesystem::path& file, SceneData& out, std::string* why) {
  std::string text;
  if (!readWholeFile(file, "scene file", text, why)) return false;
  // Parsing from memory is several times faster than from the stream.
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    // Also a number too large for any type ("1e999"), which is not a syntax error.
    if (why) *why = file.string() + ": malformed JSON: " + e.what();
    return false;
  }
  // Level files and other parts of a big scene live in files of their own beside the
  // scenes folder, in the packaged data folder.
  std::filesystem::path packagedFolder = file.parent_path().parent_path();
  return buildFromDocument(world, document, file.string(), &packagedFolder, out, why);
}

bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::string* why) {
  std::string text;
  if (!readWholeFile(file, "build list", text, why)) return false;
  json list = json::parse(text, nullptr, false);
  bool ok = list.is_array() && !list.empty();
  for (const auto& entry : list) ok = ok && entry.is_string() && !entry.get<std::string>().empty();
  if (!ok) {
    if (why) *why = "build list " + file.string() + " must be a JSON array of scene names";
    return false;
  }
  names = list.get<std::vector<std::string>>();
  return true;
}

void applySceneSettings(const SceneData& data) {
  RenderSettings::setSkybox(data.skybox);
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
  SceneBuilder::lifecycleOf(world).adoptObject(obj);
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
    SceneBuilder::lifecycleOf(world).addRoot(root);
  }
  SceneBuilder::lifecycleOf(world).bringToLife(made);
  return root;
}

}  // namespace engine
