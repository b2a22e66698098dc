#include "engine/scene/ui/PointerDispatch.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"

namespace engine {
namespace {

std::vector<PointerDispatch*>& joined() {
  static std::vector<PointerDispatch*> all;
  return all;
}

bool isControl(const GameObject& o) {
  return o.getComponent<Button>() || o.getComponent<Slider>();
}

bool isDrawn(const GameObject& o) {
  const Image* image = o.getComponent<Image>();
  if (image && image->enabled()) return true;
  const Text* text = o.getComponent<Text>();
  return text && text->enabled();
}

/// Depth-first over active objects; the last element hit in drawing order wins. Only a
/// control and what is drawn inside it count: a panel's picture lets the press through to
/// the buttons under it, as a scripted click reaches them.
void findTopmost(GameObject& o, Vector2 point, bool insideControl, GameObject*& found) {
  if (o.isDestroyed() || !o.activeSelf()) return;
  const bool control = isControl(o);
  insideControl = insideControl || control;
  const RectTransform* rect = o.getComponent<RectTransform>();
  if (rect && insideControl && (control || isDrawn(o)) && rect->contains(point)) found = &o;
  for (Transform* child : o.transform().children())
    findTopmost(child->gameObject(), point, insideControl, found);
}

/// Sets the slider from where the pointer is across its rectangle, left end to right end.
void dragSlider(Slider& slider, Vector2 point) {
  const RectTransform* rect = slider.gameObject().getComponent<RectTransform>();
  if (!rect) return;
  const ScreenRect on = rect->screenRect();
  if (on.width <= 0) return;
  float share = std::clamp((point.x - on.left) / on.width, 0.0f, 1.0f);
  slider.setValue(slider.minValue() + share * (slider.maxValue() - slider.minValue()));
}

}  // namespace

PointerDispatch::PointerDispatch(World& world) : world_(world) {
  world_.addSystem(this);
  joined().push_back(this);
}

PointerDispatch::~PointerDispatch() {
  world_.removeSystem(this);
  std::erase(joined(), this);
}

PointerDispatch* PointerDispatch::of(const World& world) {
  for (PointerDispatch* d : joined())
    if (&d->world_ == &world) return d;
  return nullptr;
}

GameObject* PointerDispatch::elementAt(const World& world, Vector2 point) {
  GameObject* found = nullptr;
  for (GameObject* root : world.roots()) findTopmost(*root, point, false, found);
  return found;
}

GameObject* PointerDispatch::controlAt(const World& world, Vector2 point) {
  for (GameObject* o = elementAt(world, point); o;) {
    if (isControl(*o)) return o;
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

GameObject* PointerDispatch::hovered() const {
  return controlAt(world_, Input::pointerPosition());
}

void PointerDispatch::beginFrame(double) {
  const Vector2 at = Input::pointerPosition();
  if (Input::pointerPressed()) {
    GameObject* control = controlAt(world_, at);
    pressed_ = control ? control->ref() : Ref<GameObject>();
  }
  GameObject* pressed = pressed_.get();
  if (!pressed) return;
  if (Slider* slider = pressed->getComponent<Slider>()) {
    if (slider->interactable && pressed->activeInHierarchy() && Input::pointerHeld())
      dragSlider(*slider, at);
  }
  if (Input::pointerHeld()) return;
  // Let go: a button clicks only when the pointer is still over it, so sliding off cancels.
  pressed_ = Ref<GameObject>();
  if (Button* button = pressed->getComponent<Button>())
    if (controlAt(world_, at) == pressed) button->click();
}

}  // namespace engine
