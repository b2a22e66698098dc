// Commands about the screen's layout: the screen's shape and where the controls lie on it.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/console/AutomationConsole.h"
#include "engine/console/ScriptLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"

namespace engine {
namespace {

/// The largest window side the `screen` command takes.
constexpr int kMaxWindowSide = 16384;

bool isDrawn(const GameObject& o) {
  const Image* image = o.getComponent<Image>();
  if (image && image->enabled()) return true;
  const Text* text = o.getComponent<Text>();
  return text && text->enabled();
}

/// What the pointer can press on the object, or nothing: "button", "slider", "touch" (an
/// area the driving or riding controls read the pointer over), or "bar" (a gauge, not
/// pressed, that nothing may cover either).
const char* controlKind(const GameObject& o) {
  if (o.getComponent<Button>()) return "button";
  if (const Slider* s = o.getComponent<Slider>()) return s->interactable ? "slider" : "bar";
  if (o.compareTag("TouchControl") && isDrawn(o)) return "touch";
  if (o.compareTag("Bar") && isDrawn(o)) return "bar";
  return nullptr;
}

std::string pathOf(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* p = o.transform().parent(); p; p = p->parent())
    path = p->gameObject().name() + "/" + path;
  return path;
}

/// A coordinate to a tenth of a logical unit, so the listing reads and compares cleanly.
double tenth(float v) {
  return std::round(static_cast<double>(v) * 10) / 10;
}

void listControls(const GameObject& o, nlohmann::json& out) {
  if (o.isDestroyed() || !o.activeSelf()) return;
  if (const RectTransform* rect = o.getComponent<RectTransform>())
    if (const char* kind = controlKind(o)) {
      const ScreenRect r = rect->screenRect();
      out.push_back({{"path", pathOf(o)},
                     {"kind", kind},
                     {"rect", {tenth(r.left), tenth(r.bottom), tenth(r.right()), tenth(r.top())}}});
    }
  for (const Transform* child : o.transform().children()) listControls(child->gameObject(), out);
}

}  // namespace

void AutomationConsole::registerLayoutCommands() {
  // `screen` prints the logical screen's size; `screen W H` lays the UI out for a window of
  // W x H pixels (a window run lays it out again for its own window when that changes).
  commands_["screen"] = [this](ScriptLine& line) {
    std::string first = line.optionalWord();
    if (first.empty()) {
      print(mathf::formatInt(Screen::width()) + " " + mathf::formatInt(Screen::height()));
      return;
    }
    const int width = ScriptLine::toInt(first, "window width", 1, kMaxWindowSide);
    const int height =
        ScriptLine::toInt(line.word("window height"), "window height", 1, kMaxWindowSide);
    line.end();
    Screen::fitWindow(width, height);
  };
  // `controls`: every control shown, in drawing order, with its rectangle on the logical
  // screen from the bottom-left; last the place the window's help button takes.
  commands_["controls"] = [this](ScriptLine& line) {
    line.end();
    nlohmann::json list = nlohmann::json::array();
    for (const GameObject* root : world_.roots()) listControls(*root, list);
    const ScreenRect help = Screen::helpButton();
    list.push_back(
        {{"path", "?"},
         {"kind", "help"},
         {"rect", {tenth(help.left), tenth(help.bottom), tenth(help.right()), tenth(help.top())}}});
    print(list.dump());
  };
}

}  // namespace engine
