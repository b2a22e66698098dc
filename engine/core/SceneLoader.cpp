#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/SceneIncludes.h"
#include "engine/core/SceneSource.h"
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
  /// The file an included object came from (its include entry's text, or a "$from"), or
  /// empty; a view of the scene document, which outlives the build.
  std::string_view from;
};

/// Path segments shown around the elided middle of a deep place.
constexpr size_t kPlaceEnds = 4;

std::string describePlace(const std::vector<Place>& places, long at) {
  std::vector<std::string> segments;
  for (long i = at; i >= 0; i = places[static_cast<size_t>(i)].parent) {
    const Place& p = places[static_cast<size_t>(i)];
    segments.push_back(std::string(p.parent < 0 ? "objects[" : "children[") +
                       std::to_string(p.index) + "] '" + p.object->name() + "'" +
                       (p.from.empty() ? std::string() : " (from " + std::string(p.from) + ")"));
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

/// A component with a reference among its fields: they load once every object of the
/// scene exists, from copies of their values (an included file's text is gone by then).
struct PendingFields {
  /// The component, attached but not yet filled.
  Component* component;
  /// The object's entry in the places.
  long place;
  /// Position in the object's "components".
  size_t index;
  /// Its fields with their values, in declaration order.
  std::vector<std::pair<const FieldInfo*, json>> values;
};

/// Runs a load step; whatever it throws becomes a SceneDataError led by the place (a throw
/// that is no standard exception reads "unexpected failure").
template <class Where, class Step>
void wrapFailure(const Where& where, Step&& step) {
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
    // What a left-out file would have put there is missing, not wrong.
    for (const std::string& place : leftOutUnder_)
      if (place.empty() || path.rfind(place + "/", 0) == 0) return nullptr;
    throw SceneDataError("no object at path '" + path + "'");
  }

  Component* resolveComponent(const std::string& path, const TypeInfo& type) override {
    GameObject* o = resolveObject(path);
    if (!o) return nullptr;
    Component* c = o->getComponent(type);
    if (!c) throw SceneDataError("object '" + path + "' has no " + type.name());
    return c;
  }

  /// The path of the object a left-out include sat in ("" for the scene's top).
  void leaveOutUnder(std::string parentPath) { leftOutUnder_.push_back(std::move(parentPath)); }

 private:
  const std::vector<GameObject*>& roots_;
  std::vector<std::string> leftOutUnder_;
};

bool isReservedKey(std::string_view k) {
  return k == "type" || k == "enabled" || (!k.empty() && k[0] == '$');
}

/// A field that points at other objects (a reference, or a struct such as a button's call
/// that may hold one) needs the whole scene built before it loads.
bool needsScene(const FieldInfo& f) {
  ValueKind k = f.kind();
  return k == ValueKind::Object || k == ValueKind::ComponentRef || k == ValueKind::Struct;
}

/// Builds the objects of a scene; throws SceneDataError naming the place. Each included
/// file is parsed once, its objects built and its fields loaded or copied out before the
/// next one is read, so a scene of many level files never holds all their texts at once.
class FileBuilder {
 public:
  FileBuilder(World& world, SceneData& out, SceneSource& source)
      : world_(world), out_(out), source_(source), context_(out.roots) {}

  void build(JsonValue document) {
    if (!document.isObject()) throw SceneDataError("the file must hold a JSON object");
    JsonValue objects = document.find("objects");
    if (!objects.isList()) throw SceneDataError("the file needs an \"objects\" list");
    if (JsonValue settings = document.find("settings")) readSettings(settings);
    buildList(objects, nullptr, -1, 0, {});
    // References load once every object exists, so they may point anywhere in the scene.
    for (PendingFields& p : pending_) {
      Include* from = includeOf(p.place);
      if (from && from->failed) continue;
      if (!from) {
        loadFields(p);
        continue;
      }
      try {
        loadFields(p);
      } catch (const SceneDataError& e) {
        from->failed = true;
        from->why = e.what();
      }
    }
    dropFailedIncludes();
  }

 private:
  /// Names the slot an object is read from: "objects[2]" or "<parent> > children[0]".
  std::string slot(long parentPlace, size_t index) const {
    if (parentPlace < 0) return "objects[" + std::to_string(index) + "]";
    return describePlace(places_, parentPlace) + " > children[" + std::to_string(index) + "]";
  }

  void readSettings(JsonValue settings) {
    if (!settings.isObject()) throw SceneDataError("\"settings\" must be an object");
    JsonValue sky = settings.find("skybox");
    if (!sky) return;
    if (!sky.isText()) throw SceneDataError("\"settings\": \"skybox\" must be a text");
    out_.skybox = std::string(sky.text());
  }

  /// The entries of an "objects" or "children" list; an include's objects take its place,
  /// numbered on from it.
  void buildList(JsonValue list, Transform* parent, long parentPlace, int depth,
                 std::string_view from) {
    size_t index = 0;
    for (JsonValue node : list) {
      if (isSceneInclude(node)) {
        buildInclude(node, parent, parentPlace, index, depth);
      } else {
        buildObject(node, parent, parentPlace, index++, depth, from);
      }
    }
  }

  /// An included file's share of the scene: its objects are out_.objects[begin, end)
  /// (places_ runs alongside), and the pending fields of its components.
  struct Include {
    std::string file;
    Transform* parent = nullptr;
    size_t begin = 0, end = 0;
    bool failed = false;
    std::string why;
  };

  /// A file that cannot be built (one level among many) is left out with its reason, and
  /// the scene stands without it; only a fault of the scene file itself fails the scene.
  void buildInclude(JsonValue entry, Transform* parent, long parentPlace, size_t& index,
                    int depth) {
    if (!source_.canInclude())
      throw SceneDataError(slot(parentPlace, index) +
                           ": an include needs the scene to be read from its file");
    try {
      checkIncludeEntry(entry);
    } catch (const std::exception& e) {
      throw SceneDataError(slot(parentPlace, index) + ": " + e.what());
    }
    // The entry's own text names the file in error places: the document outlives the build.
    std::string_view name = entry.find("include").text();
    Include include{std::string(name), parent, out_.objects.size(), 0, false, {}};
    size_t rootsBefore = out_.roots.size(), pendingBefore = pending_.size(), indexBefore = index;
    try {
      std::shared_ptr<const JsonTree> file = source_.included(entry);
      for (JsonValue node : file->root().find("objects"))
        buildObject(node, parent, parentPlace, index++, depth, name);
    } catch (const std::exception& e) {
      std::string why = slot(parentPlace, indexBefore) + ": " + e.what();
      // Taken back as if the file had never been there.
      for (size_t i = include.begin; i < out_.objects.size(); ++i) {
        GameObject& o = *out_.objects[i];
        if (parent && o.transform().parent() == parent) o.transform().setParentDuringLoad(nullptr);
        o.markDestroyedDuringLoad();
      }
      out_.objects.resize(include.begin);
      places_.resize(include.begin);
      out_.roots.resize(rootsBefore);
      pending_.resize(pendingBefore);
      index = indexBefore;
      leaveOut(include, why);
      return;
    }
    include.end = out_.objects.size();
    includes_.push_back(std::move(include));
  }

  void leaveOut(const Include& include, const std::string& why) {
    out_.leftOut.push_back((include.file.empty() ? std::string("an include") : include.file) +
                           ": " + why);
    context_.leaveOutUnder(include.parent ? include.parent->gameObject().path() : std::string());
  }

  Include* includeOf(long place) {
    size_t at = static_cast<size_t>(place);
    for (Include& i : includes_)
      if (at >= i.begin && at < i.end) return &i;
    return nullptr;
  }

  /// Takes out the files whose references did not load, once all references are in.
  void dropFailedIncludes() {
    bool any = false;
    for (const Include& i : includes_) any = any || i.failed;
    if (!any) return;
    std::vector<bool> drop(out_.objects.size(), false);
    for (const Include& i : includes_) {
      if (!i.failed) continue;
      for (size_t k = i.begin; k < i.end; ++k) {
        GameObject& o = *out_.objects[k];
        if (i.parent && o.transform().parent() == i.parent)
          o.transform().setParentDuringLoad(nullptr);
        o.markDestroyedDuringLoad();
        drop[k] = true;
      }
      leaveOut(i, i.why);
    }
    // The roots first, while the dropped objects still stand to be asked.
    std::erase_if(out_.roots, [](GameObject* r) { return r->isDestroyed(); });
    std::vector<std::shared_ptr<GameObject>> kept;
    for (size_t k = 0; k < out_.objects.size(); ++k)
      if (!drop[k]) kept.push_back(std::move(out_.objects[k]));
    out_.objects = std::move(kept);
  }

  void buildObject(JsonValue node, Transform* parent, long parentPlace, size_t index, int depth,
                   std::string_view from) {
    if (depth > kMaxSceneDepth)
      throw SceneDataError(slot(parentPlace, index) + ": children nested deeper than " +
                           std::to_string(kMaxSceneDepth) + " levels");
    if (!node.isObject()) throw SceneDataError(slot(parentPlace, index) + ": expected an object");
    // One walk over the keys finds the ones the build needs first.
    JsonValue name, fromKey, comps, children;
    for (JsonValue member : node) {
      std::string_view key = member.key();
      if (key == "name")
        name = member;
      else if (key == "components")
        comps = member;
      else if (key == "children")
        children = member;
      else if (key == "$from")
        fromKey = member;
    }
    if (!name.isText())
      throw SceneDataError(slot(parentPlace, index) + ": an object needs a \"name\" text");
    auto obj = std::make_shared<GameObject>(world_, std::string(name.text()));
    GameObject* raw = obj.get();
    out_.objects.push_back(std::move(obj));
    long place = static_cast<long>(places_.size());
    if (from.empty() && fromKey.isText()) from = fromKey.text();
    places_.push_back({parentPlace, index, raw, from});
    if (parent) {
      raw->transform().setParentDuringLoad(parent);
    } else {
      out_.roots.push_back(raw);
    }
    auto here = [this, place] { return describePlace(places_, place); };
    wrapFailure(here, [&] { readObjectKeys(node, *raw); });
    if (comps) {
      if (!comps.isList()) throw SceneDataError(here() + ": \"components\" must be a list");
      size_t i = 0;
      for (JsonValue c : comps) addComponent(c, *raw, place, i++);
    }
    if (children) {
      if (!children.isList()) throw SceneDataError(here() + ": \"children\" must be a list");
      buildList(children, &raw->transform(), place, depth + 1, from);
    }
  }

  /// A transform value is three numbers no larger than the limit; checked on the file's own
  /// numbers, before any of them is narrowed to a float.
  static Vector3 readVector(JsonValue value, const char* key, double limit, const char* unit) {
    double v[3] = {0, 0, 0};
    bool ok = value.isList() && value.size() == 3;
    size_t i = 0;
    for (JsonValue e : value) {
      if (!ok) break;
      ok = e.isNumber() && std::fabs(e.number()) <= limit;
      v[i++] = e.number();
    }
    if (!ok)
      throw SceneDataError("\"" + std::string(key) + "\" must be three numbers within +-" +
                           std::to_string(static_cast<long long>(limit)) + " " + unit);
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  }

  static void readObjectKeys(JsonValue node, GameObject& object) {
    for (JsonValue value : node) {
      std::string_view key = value.key();
      if (key == "name" || key == "children" || key == "components" ||
          (!key.empty() && key[0] == '$'))
        continue;
      if (key == "tag") {
        if (!value.isText()) throw SceneDataError("\"tag\" must be a text");
        object.setTag(std::string(value.text()));
      } else if (key == "layer") {
        // Layers are 0..31: a wider integer is an error, never a wrapped one.
        if (!value.isWholeNumber() || value.wholeNumber() < 0 || value.wholeNumber() > 31)
          throw SceneDataError("\"layer\" must be an integer from 0 to 31");
        object.setLayer(static_cast<int>(value.wholeNumber()));
      } else if (key == "static") {
        if (!value.isBoolean()) throw SceneDataError("\"static\" must be true or false");
        object.setStatic(value.boolean());
      } else if (key == "active") {
        if (!value.isBoolean()) throw SceneDataError("\"active\" must be true or false");
        object.activeSelfDuringLoad(value.boolean());
      } else if (key == "position") {
        object.transform().setLocalPosition(
            readVector(value, "position", kMaxSceneCoordinate, "m"));
      } else if (key == "rotation") {
        object.transform().setLocalEulerAngles(
            readVector(value, "rotation", kMaxSceneAngle, "degrees"));
      } else if (key == "scale") {
        object.transform().setLocalScale(readVector(value, "scale", kMaxSceneScale, "times"));
      } else {
        throw SceneDataError("unknown object key \"" + std::string(key) + "\"");
      }
    }
  }

  std::string componentPlace(long place, size_t index) const {
    return describePlace(places_, place) + " > components[" + std::to_string(index) + "]";
  }

  void addComponent(JsonValue cj, GameObject& object, long place, size_t index) {
    JsonValue typeValue, enabled;
    for (JsonValue member : cj) {
      if (member.key() == "type")
        typeValue = member;
      else if (member.key() == "enabled")
        enabled = member;
    }
    if (!typeValue.isText())
      throw SceneDataError(componentPlace(place, index) + ": a component needs a \"type\" text");
    std::string_view typeName = typeValue.text();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type)
      throw SceneDataError(componentPlace(place, index) + ": unknown component type \"" +
                           std::string(typeName) + "\"");
    auto where = [&] { return componentPlace(place, index) + " " + type->name(); };
    std::shared_ptr<Component> c;
    wrapFailure(where, [&] { c = type->create(); });
    if (!c)
      throw SceneDataError(componentPlace(place, index) + ": component type \"" + type->name() +
                           "\" is abstract");
    object.adoptComponentDuringLoad(c);
    if (enabled) {
      if (!enabled.isBoolean())
        throw SceneDataError(where() + ": \"enabled\" must be true or false");
      c->setEnabledDuringLoad(enabled.boolean());
    }
    // Declaration order, so a field whose setter depends on another (a slider's value on
    // its range) sees that one first.
    fields_.clear();
    std::string_view unknown;
    bool deferred = false;
    for (JsonValue value : cj) {
      std::string_view key = value.key();
      if (isReservedKey(key)) continue;
      int at = type->fieldIndex(key);
      if (at < 0) {
        // The first in key order, as a reader sorting the keys would find it.
        if (unknown.empty() || key < unknown) unknown = key;
        continue;
      }
      const FieldInfo* f = type->fields()[static_cast<size_t>(at)];
      deferred = deferred || needsScene(*f);
      fields_.push_back({at, value});
    }
    if (!unknown.empty())
      throw SceneDataError(where() + ": unknown field \"" + std::string(unknown) + "\"");
    std::sort(fields_.begin(), fields_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Plain values touch only their own component, so they load at once; only references
    // wait for the rest of the scene.
    PendingFields pending{c.get(), place, index, {}};
    for (const auto& entry : fields_) {
      const FieldInfo* f = type->fields()[static_cast<size_t>(entry.first)];
      JsonValue value = entry.second;
      auto fieldWhere = [&] { return where() + ": field \"" + f->name() + "\""; };
      if (deferred) {
        wrapFailure(fieldWhere, [&] { pending.values.emplace_back(f, value.toJson()); });
      } else {
        wrapFailure(fieldWhere, [&] { f->load(c.get(), value.toJson(), context_); });
      }
    }
    if (deferred) pending_.push_back(std::move(pending));
  }

  void loadFields(const PendingFields& p) {
    const TypeInfo& type = p.component->type();
    for (const auto& entry : p.values) {
      const FieldInfo* f = entry.first;
      const json& value = entry.second;
      wrapFailure(
          [&] {
            return componentPlace(p.place, p.index) + " " + type.name() + ": field \"" + f->name() +
                   "\"";
          },
          [&] { f->load(p.component, value, context_); });
    }
  }

  World& world_;
  SceneData& out_;
  SceneSource& source_;
  SceneContext context_;
  std::vector<Place> places_;
  std::vector<PendingFields> pending_;
  std::vector<Include> includes_;
  /// The current component's fields: position in the type's fields and value.
  std::vector<std::pair<int, JsonValue>> fields_;
};

}  // namespace

namespace {

bool buildFromSource(World& world, SceneSource& source, SceneData& out, std::string* why) {
  out = SceneData{};
  std::string failure;
  try {
    FileBuilder(world, out, source).build(source.document().root());
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected failure";
  }
  if (failure.empty()) {
    for (const std::string& left : out.leftOut)
      Log::error(source.origin() + ": " + left + " (left out; the rest of the scene loads)");
    return true;
  }
  if (why) *why = source.origin() + ": " + failure;
  for (auto& o : out.objects) o->markDestroyedDuringLoad();
  out = SceneData{};
  return false;
}

}  // namespace

bool buildScene(World& world, SceneSource& source, SceneData& out, std::string* why) {
  return buildFromSource(world, source, out, why);
}

bool buildSceneFromJson(World& world, const json& document, const std::string& origin,
                        SceneData& out, std::string* why) {
  SceneSource source = SceneSource::fromJson(document, origin);
  return buildFromSource(world, source, out, why);
}

bool buildScene(World& world, const std::filesystem::path& file, SceneData& out, std::string* why) {
  SceneSource source;
  if (!source.read(file, why)) return false;
  return buildFromSource(world, source, out, why);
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
