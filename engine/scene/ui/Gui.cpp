/*
 * Keeps one static list of GUI items, stamped with the world and frame number that filled it. The
 * drawing calls build an item and hand it to add(), which restarts the list when the stamp no
 * longer matches; items() checks the same stamp before giving the list out. Nothing here locks, so
 * adding and reading have to happen on one thread.
 */
#include "engine/scene/ui/Gui.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {
namespace {

struct GuiFrame {
  const World* world = nullptr;
  long long frame = -1;
  std::vector<GuiItem> items;
};

GuiFrame& latest() {
  static GuiFrame f;
  return f;
}

bool isLatestFrame() {
  const World* w = World::currentOrNull();
  // With no current world this is false even for items added without one, so those are not
  // returned and each further add starts the list over.
  return w && latest().world == w && latest().frame == w->frameCount();
}

void add(GuiItem item) {
  GuiFrame& f = latest();
  if (!isLatestFrame()) {
    const World* w = World::currentOrNull();
    f.items.clear();
    f.world = w;
    f.frame = w ? w->frameCount() : -1;
  }
  f.items.push_back(std::move(item));
}

GuiItem textItem(GuiItem::Kind kind, float x, float y, float width, float height, std::string text,
                 int fontSize, std::array<float, 4> color) {
  GuiItem item;
  item.kind = kind;
  item.x = x;
  item.y = y;
  item.width = width;
  item.height = height;
  item.text = std::move(text);
  item.fontSize = fontSize;
  item.color = color;
  return item;
}

}  // namespace

void Gui::label(float x, float y, float width, float height, std::string text, int fontSize,
                std::array<float, 4> color) {
  add(textItem(GuiItem::Kind::Label, x, y, width, height, std::move(text), fontSize, color));
}

void Gui::box(float x, float y, float width, float height, std::string text, int fontSize,
              std::array<float, 4> color) {
  add(textItem(GuiItem::Kind::Box, x, y, width, height, std::move(text), fontSize, color));
}

void Gui::drawTexture(float x, float y, float width, float height, std::string texture, float angle,
                      float pivotX, float pivotY, std::array<float, 4> tint) {
  GuiItem item;
  item.kind = GuiItem::Kind::Texture;
  item.x = x;
  item.y = y;
  item.width = width;
  item.height = height;
  item.texture = std::move(texture);
  item.color = tint;
  item.angle = angle;
  item.pivotX = pivotX;
  item.pivotY = pivotY;
  add(std::move(item));
}

const std::vector<GuiItem>& Gui::items() {
  // Static because the function returns a reference, which has to outlive the call.
  static const std::vector<GuiItem> none;
  return isLatestFrame() ? latest().items : none;
}

void Gui::clear() {
  latest() = GuiFrame{};
}

}  // namespace engine
