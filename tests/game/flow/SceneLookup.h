#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/World.h"

namespace flow_tests {

/// The object at a path of names from a root object ("Canvas/MainPanel"), active or not.
inline engine::GameObject& objectAt(engine::World& world, const std::string& path) {
  std::string root = path.substr(0, path.find('/'));
  engine::GameObject* top = world.findObject(root, false);
  if (!top) throw std::runtime_error("no root object " + root);
  if (root == path) return *top;
  engine::Transform* t = top->transform().find(path.substr(root.size() + 1));
  if (!t) throw std::runtime_error("no object at " + path);
  return t->gameObject();
}

}  // namespace flow_tests
