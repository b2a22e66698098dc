#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class World;

/// Turns the pointer (mouse or touch) into presses on the scene's UI, like a touch screen:
/// a press lands on the topmost control under it (a Button or Slider, or a picture or text
/// drawn inside one); a button clicks when the pointer is let go over the same control, a
/// slider follows the pointer while it is held. Clicks go through Button::click, so a press
/// reaches exactly the buttons a scripted click reaches: a button that may not be pressed
/// takes the press and does nothing, while pictures and texts outside any control (panels,
/// veils, dimmers) let it through to what is under them.
///
/// Elements are drawn in scene order (depth-first, parents before children, later roots
/// over earlier ones), so the last one in that order is on top. Only objects active in the
/// hierarchy with a rectangle count. The on-screen driving and motorbike controls read the
/// pointer themselves and carry no Button, so they are not handled twice.
class PointerDispatch : public WorldSystem {
 public:
  /// Joins the world's frame, right after the input is read.
  explicit PointerDispatch(World& world);
  ~PointerDispatch() override;
  PointerDispatch(const PointerDispatch&) = delete;
  PointerDispatch& operator=(const PointerDispatch&) = delete;

  /// The dispatch joined to the world, or nullptr.
  static PointerDispatch* of(const World& world);

  /// The topmost control or picture inside one under a screen point (logical pixels from the
  /// bottom-left), or none.
  static GameObject* elementAt(const World& world, Vector2 point);
  /// The Button or Slider that a press at the point goes to, or none.
  static GameObject* controlAt(const World& world, Vector2 point);

  /// The control under the pointer now (for hover looks), or none.
  GameObject* hovered() const;
  /// The control the held pointer went down on, or none.
  GameObject* pressed() const { return pressed_.get(); }

  void beginFrame(double realSeconds) override;

 private:
  World& world_;
  Ref<GameObject> pressed_;
};

}  // namespace engine
