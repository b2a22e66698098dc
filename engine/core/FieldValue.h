/*
 * Converts reflected field values between C++ types, scene-file JSON and text. ValueTraits picks
 * the conversion for one type at compile time, and FieldOps builds on it so that a field may hold
 * a single value or a vector of them. Loading reports JSON of the wrong shape as SceneDataError,
 * and references pass through the LoadContext and SaveContext. Text goes out through print for a
 * value alone or entry for one inside a list, and comes in through parse, which returns false
 * where a type cannot be set from text.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Component;
class TypeInfo;

/// What kind of value a reflected field holds.
enum class ValueKind { Int, Float, Bool, Text, Vector, Rotation, Object, ComponentRef, Struct };

/// A scene-file value that cannot be used; carries the place it was found.
class SceneDataError : public std::runtime_error {
 public:
  explicit SceneDataError(const std::string& what) : std::runtime_error(what) {}
};

/// Resolves object paths while a scene file (or a copy of objects) is loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// The object at a path from the scene root ("Canvas/MainPanel"); throws SceneDataError.
  virtual GameObject* resolveObject(const std::string& path) = 0;
  /// The component of the type on the object at the path; throws SceneDataError.
  virtual Component* resolveComponent(const std::string& path, const TypeInfo& type) = 0;
};

/// Writes object references as paths when a scene is saved or objects are copied.
class SaveContext {
 public:
  virtual ~SaveContext() = default;
  virtual nlohmann::json pathOf(const GameObject* object) = 0;
};

namespace detail {
// Free functions, because GameObject and Component are only declared at this point. Those taking
// an object or component dereference it, so callers rule out null first.
const TypeInfo& typeOfComponent(const Component* c);
GameObject* objectOfComponent(const Component* c);
std::string nameOfObject(const GameObject* o);
nlohmann::json componentPath(const Component* c, SaveContext& context);
bool parseFloat(const std::string& text, float* out);
bool parseInt(const std::string& text, int* out);
}  // namespace detail

// Left without a body, so a field of an unsupported type fails to compile. The second parameter
// serves the specialisations chosen by a condition: component references, enumerations and
// structs.
template <class T, class = void>
struct ValueTraits;

template <>
struct ValueTraits<int> {
  static constexpr ValueKind kind = ValueKind::Int;
  static void load(int& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) throw SceneDataError("expected an integer");
    // Checked before converting: out of range, a float's conversion is undefined and a wide
    // integer's wraps.
    const double wide = j.get<double>();
    // Negated so that a NaN, for which both comparisons are false, is refused too. With a 32-bit
    // int, 2147483647 passes and 2147483648 does not; a double holds both exactly.
    if (!(wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()))
      throw SceneDataError("integer out of range");
    // A fractional number is cut toward zero, so 3.9 loads as 3 and -3.9 as -3.
    v = j.is_number_integer() ? static_cast<int>(j.get<std::int64_t>()) : static_cast<int>(wide);
  }
  static nlohmann::json save(const int& v, SaveContext&) { return v; }
  static std::string print(const int& v) { return mathf::formatInt(v); }
  static std::string entry(const int& v) { return print(v); }
  static bool parse(int& v, const std::string& t) { return detail::parseInt(t, &v); }
};

template <>
struct ValueTraits<float> {
  static constexpr ValueKind kind = ValueKind::Float;
  static void load(float& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) throw SceneDataError("expected a number");
    v = j.get<float>();
  }
  static nlohmann::json save(const float& v, SaveContext&) { return v; }
  static std::string print(const float& v) { return mathf::formatFloat(v); }
  static std::string entry(const float& v) { return print(v); }
  static bool parse(float& v, const std::string& t) { return detail::parseFloat(t, &v); }
};

template <>
struct ValueTraits<bool> {
  static constexpr ValueKind kind = ValueKind::Bool;
  static void load(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throw SceneDataError("expected true or false");
    v = j.get<bool>();
  }
  static nlohmann::json save(const bool& v, SaveContext&) { return v; }
  static std::string print(const bool& v) { return v ? "true" : "false"; }
  static std::string entry(const bool& v) { return print(v); }
  // Accepts these four exact spellings; "True" or "yes" returns false and leaves v as it was.
  static bool parse(bool& v, const std::string& t) {
    if (t == "true" || t == "1")
      v = true;
    else if (t == "false" || t == "0")
      v = false;
    else
      return false;
    return true;
  }
};

template <>
struct ValueTraits<std::string> {
  static constexpr ValueKind kind = ValueKind::Text;
  static void load(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw SceneDataError("expected a text");
    v = j.get<std::string>();
  }
  static nlohmann::json save(const std::string& v, SaveContext&) { return v; }
  static std::string print(const std::string& v) { return v; }
  // Quoted and escaped as JSON, so a comma or bracket inside a text cannot be taken for list
  // punctuation: the text a,b appears as "a,b" in a list, while print gives it bare.
  static std::string entry(const std::string& v) { return nlohmann::json(v).dump(); }
  static bool parse(std::string& v, const std::string& t) {
    v = t;
    return true;
  }
};

template <>
struct ValueTraits<Vector3> {
  static constexpr ValueKind kind = ValueKind::Vector;
  static void load(Vector3& v, const nlohmann::json& j, LoadContext&) {
    // The size is checked before the elements are indexed, and v is assigned last, so a refused
    // value leaves it unchanged.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
      throw SceneDataError("expected [x, y, z]");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  }
  static nlohmann::json save(const Vector3& v, SaveContext&) { return {v.x, v.y, v.z}; }
  static std::string print(const Vector3& v) {
    return mathf::formatFloat(v.x) + " " + mathf::formatFloat(v.y) + " " + mathf::formatFloat(v.z);
  }
  static std::string entry(const Vector3& v) {
    return "[" + mathf::formatFloat(v.x) + "," + mathf::formatFloat(v.y) + "," +
           mathf::formatFloat(v.z) + "]";
  }
  static bool parse(Vector3&, const std::string&) { return false; }
};

template <>
struct ValueTraits<Vector2> {
  static constexpr ValueKind kind = ValueKind::Vector;
  static void load(Vector2& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      throw SceneDataError("expected [x, y]");
    v = {j[0].get<float>(), j[1].get<float>()};
  }
  static nlohmann::json save(const Vector2& v, SaveContext&) { return {v.x, v.y}; }
  static std::string print(const Vector2& v) {
    return mathf::formatFloat(v.x) + " " + mathf::formatFloat(v.y);
  }
  static std::string entry(const Vector2& v) {
    return "[" + mathf::formatFloat(v.x) + "," + mathf::formatFloat(v.y) + "]";
  }
  static bool parse(Vector2&, const std::string&) { return false; }
};

/// Rotations are written in scene files as Euler angles in degrees.
template <>
struct ValueTraits<Quaternion> {
  static constexpr ValueKind kind = ValueKind::Rotation;
  static void load(Quaternion& v, const nlohmann::json& j, LoadContext& c) {
    Vector3 e;
    // The angles go through the Vector3 traits, so a wrong shape gives the same [x, y, z] message
    // and leaves v untouched.
    ValueTraits<Vector3>::load(e, j, c);
    v = Quaternion::euler(e);
  }
  static nlohmann::json save(const Quaternion& v, SaveContext& c) {
    return ValueTraits<Vector3>::save(v.eulerAngles(), c);
  }
  static std::string print(const Quaternion& v) {
    return ValueTraits<Vector3>::print(v.eulerAngles());
  }
  static std::string entry(const Quaternion& v) {
    return ValueTraits<Vector3>::entry(v.eulerAngles());
  }
  static bool parse(Quaternion&, const std::string&) { return false; }
};

template <>
struct ValueTraits<Ref<GameObject>> {
  static constexpr ValueKind kind = ValueKind::Object;
  static void load(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& c);
  static nlohmann::json save(const Ref<GameObject>& v, SaveContext& c);
  static std::string print(const Ref<GameObject>& v) {
    return v.get() ? detail::nameOfObject(v.get()) : "null";
  }
  static std::string entry(const Ref<GameObject>& v) {
    return v.get() ? nlohmann::json(detail::nameOfObject(v.get())).dump() : "null";
  }
  static bool parse(Ref<GameObject>&, const std::string&) { return false; }
  static GameObject* object(const Ref<GameObject>& v) { return v.get(); }
};

/// References to components: written as the path of the object that carries it.
template <class T>
struct ValueTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr ValueKind kind = ValueKind::ComponentRef;
  static void load(Ref<T>& v, const nlohmann::json& j, LoadContext& c) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) throw SceneDataError("expected an object path or null");
    // static_cast does no run-time check and relies on resolveComponent returning the type it was
    // asked for. The file holds only the object's path; T decides which component is meant.
    v = Ref<T>::fromRaw(static_cast<T*>(c.resolveComponent(j.get<std::string>(), T::staticType())));
  }
  static nlohmann::json save(const Ref<T>& v, SaveContext& c) {
    return v.get() ? detail::componentPath(v.get(), c) : nlohmann::json();
  }
  static std::string print(const Ref<T>& v) {
    return v.get() ? detail::nameOfObject(detail::objectOfComponent(v.get())) : "null";
  }
  static std::string entry(const Ref<T>& v) {
    return v.get() ? nlohmann::json(print(v)).dump() : "null";
  }
  static bool parse(Ref<T>&, const std::string&) { return false; }
  static Component* component(const Ref<T>& v) { return v.get(); }
};

/// Enumerations are stored as their integer value.
template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr ValueKind kind = ValueKind::Int;
  static void load(E& v, const nlohmann::json& j, LoadContext& c) {
    int i = 0;
    // Goes through the int traits, so enumerations get the same number and range checks, and v is
    // not written if they throw.
    ValueTraits<int>::load(i, j, c);
    v = static_cast<E>(i);
  }
  static nlohmann::json save(const E& v, SaveContext&) { return static_cast<int>(v); }
  static std::string print(const E& v) { return mathf::formatInt(static_cast<int>(v)); }
  static std::string entry(const E& v) { return print(v); }
  static bool parse(E& v, const std::string& t) {
    int i = 0;
    if (!detail::parseInt(t, &i)) return false;
    v = static_cast<E>(i);
    return true;
  }
};

/// A plain struct with its own toJson()/fromJson(): a nested JSON object in scene files.
template <class S>
struct ValueTraits<S, std::void_t<decltype(std::declval<const S&>().toJson())>> {
  // Selected by a const toJson() alone; fromJson() is not part of the test, so a type that lacks
  // it fails to compile where load is used.
  static constexpr ValueKind kind = ValueKind::Struct;
  static void load(S& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_object()) throw SceneDataError("expected an object of fields");
    // fromJson gets no LoadContext, so a struct is given no means here to resolve object paths.
    v.fromJson(j);
  }
  static nlohmann::json save(const S& v, SaveContext&) { return v.toJson(); }
  static std::string print(const S& v) { return v.toJson().dump(); }
  static std::string entry(const S& v) { return v.toJson().dump(); }
  static bool parse(S&, const std::string&) { return false; }
};

namespace detail {
// Tells FieldOps whether a field is a list and what one element is: a vector of int gives true and
// int. Only one level is unwrapped, so a vector of vectors finds no traits.
template <class T>
struct IsVector : std::false_type {
  using Element = T;
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

// T is an element type, not a list. The branches must be if constexpr, because only the reference
// traits have the functions used in them.
template <class T>
GameObject* objectOf(const T& v) {
  if constexpr (ValueTraits<T>::kind == ValueKind::Object)
    return ValueTraits<T>::object(v);
  else if constexpr (ValueTraits<T>::kind == ValueKind::ComponentRef)
    return v.get() ? objectOfComponent(v.get()) : nullptr;
  else
    return nullptr;
}
template <class T>
Component* componentOf(const T& v) {
  if constexpr (ValueTraits<T>::kind == ValueKind::ComponentRef)
    return ValueTraits<T>::component(v);
  else
    return nullptr;
}

/// Field behaviour shared by member, property and static fields: T may be a list.
template <class T>
struct FieldOps {
  static constexpr bool list = IsVector<T>::value;
  using Element = typename IsVector<T>::Element;

  // Reports the element's kind, so an int field and a list of int are both Int; the list flag
  // tells them apart.
  static ValueKind kind() { return ValueTraits<Element>::kind; }
  static void load(T& v, const nlohmann::json& j, LoadContext& c) {
    if constexpr (list) {
      if (!j.is_array()) throw SceneDataError("expected a list");
      // Filled apart from v, so a bad entry leaves the old list whole. Elements must be default
      // constructible, since they are made first and loaded afterwards.
      T out(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        try {
          ValueTraits<Element>::load(out[i], j[i], c);
        } catch (const SceneDataError& e) {
          // Adds the position to the message: loading [1, "x"] into a list of int fails with
          // "entry 1: expected an integer".
          throw SceneDataError("entry " + std::to_string(i) + ": " + e.what());
        }
      }
      v = std::move(out);
    } else {
      ValueTraits<T>::load(v, j, c);
    }
  }
  static nlohmann::json save(const T& v, SaveContext& c) {
    if constexpr (list) {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& e : v) a.push_back(ValueTraits<Element>::save(e, c));
      return a;
    } else {
      return ValueTraits<T>::save(v, c);
    }
  }
  // An index is required for a list and refused for a single value; either mismatch, or an index
  // past the end, gives null. The pointer refers into the vector and lasts until its storage
  // changes.
  static const Element* at(const T& v, std::optional<size_t> index) {
    if constexpr (list) {
      if (!index || *index >= v.size()) return nullptr;
      return &v[*index];
    } else {
      return index ? nullptr : &v;
    }
  }
  static Element* at(T& v, std::optional<size_t> index) {
    // The cast to const selects the other overload, without which this would call itself without
    // end. Removing const afterwards is legal because v itself is not const.
    return const_cast<Element*>(at(static_cast<const T&>(v), index));
  }
  static std::string print(const T& v, std::optional<size_t> index) {
    if constexpr (list) {
      // Without an index the whole list is written, [] when empty. A list of texts gives ["a","b"]
      // as a whole, but a bare a for index 0.
      if (!index) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
          if (i) s += ",";
          s += ValueTraits<Element>::entry(v[i]);
        }
        return s + "]";
      }
    }
    const Element* e = at(v, index);
    if (!e) throw std::out_of_range("index out of range");
    return ValueTraits<Element>::print(*e);
  }
  // Changes one element or a single value, never a whole list. Failure returns false, and the
  // reason is written only if why is not null.
  static bool setText(T& v, const std::string& text, std::optional<size_t> index,
                      std::string* why) {
    Element* e = at(v, index);
    if (!e) {
      if (why) *why = list && !index ? "a list needs an index" : "index out of range";
      return false;
    }
    if (!ValueTraits<Element>::parse(*e, text)) {
      if (why) *why = "cannot set this field from '" + text + "'";
      return false;
    }
    return true;
  }
  // An empty list gives 0. A single value counts as 1 although at refuses index 0 for it: it is
  // addressed without an index.
  static size_t length(const T& v) {
    if constexpr (list)
      return v.size();
    else
      return 1;
  }
};
}  // namespace detail

}  // namespace engine
