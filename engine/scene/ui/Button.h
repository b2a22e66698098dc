#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// One operation a button calls when clicked: the named operation of the first component
/// of the named type on the target object, with an optional integer argument.
struct ButtonCall {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  std::optional<int> argument;
};

template <>
struct ValueTraits<ButtonCall> {
  static constexpr ValueKind kind = ValueKind::Struct;
  static void load(ButtonCall& v, const nlohmann::json& j, LoadContext& c);
  static nlohmann::json save(const ButtonCall& v, SaveContext& c);
  static std::string print(const ButtonCall& v);
  static std::string entry(const ButtonCall& v) { return nlohmann::json(print(v)).dump(); }
  static bool parse(ButtonCall&, const std::string&) { return false; }
};

/// A UI button. A click runs its bound operations, then its code listeners, but only while
/// its object is active in the hierarchy and the button is interactable.
class Button : public Component {
  SKYWAY_COMPONENT_DECL(Button)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Button.cpp.
  bool interactable = true;
  std::vector<ButtonCall> onClick;

  /// Listeners added by code (not saved in scenes).
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  /// Presses the button; false when it is hidden or not interactable.
  bool click();

  /// One process-wide watcher told of every accepted click before its operations run
  /// (the front end plays its click sound there). An empty function removes it.
  static void setClickObserver(std::function<void(const Button&)> observer);

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
