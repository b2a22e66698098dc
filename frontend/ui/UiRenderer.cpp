#include "frontend/ui/UiRenderer.h"

#include <epoxy/gl.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/imgui.h>
#include <imgui/imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/PointerDispatch.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"
#include "frontend/ui/UiPictures.h"
#include "frontend/ui/UiStyle.h"

namespace frontend {
namespace {

using engine::GameObject;

ImU32 toColour(const std::vector<float>& rgba, float alpha = 1) {
  auto at = [&](size_t i) { return i < rgba.size() ? std::clamp(rgba[i], 0.0f, 1.0f) : 1.0f; };
  return ImGui::ColorConvertFloat4ToU32(ImVec4(at(0), at(1), at(2), at(3) * alpha));
}

/// ImGui names a GL texture by a pointer-sized value.
ImTextureID textureId(unsigned texture) {
  return reinterpret_cast<ImTextureID>(  // NOLINT(performance-no-int-to-ptr)
      static_cast<intptr_t>(texture));
}

ImU32 toColour(const std::array<float, 4>& rgba) {
  return toColour(std::vector<float>(rgba.begin(), rgba.end()));
}

/// A uniform scale about a point and a shift, as pressed buttons shrink what they hold.
struct Squeeze {
  float k = 1;
  ImVec2 t{0, 0};
  ImVec2 apply(ImVec2 p) const { return ImVec2(p.x * k + t.x, p.y * k + t.y); }
  /// This squeeze after `inner`.
  Squeeze after(const Squeeze& inner) const {
    return {k * inner.k, ImVec2(inner.t.x * k + t.x, inner.t.y * k + t.y)};
  }
  static Squeeze about(ImVec2 c, float k) { return {k, ImVec2(c.x * (1 - k), c.y * (1 - k))}; }
};

struct Box {
  ImVec2 min, max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  ImVec2 centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
};

/// The font atlas as one channel of coverage, read as white with that alpha: the same
/// picture the back end draws from its own RGBA texture, in a quarter of the memory (the
/// title font's large glyphs fill a 1024 x 1024 atlas).
unsigned uploadFontAtlas() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* alpha = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&alpha, &width, &height);
  if (!alpha || width <= 0 || height <= 0) return 0;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  io.Fonts->SetTexID(textureId(texture));
  return texture;
}

}  // namespace

struct UiRenderer::Impl {
  UiPictures pictures;
  /// Our font texture, when the back end's was replaced (0: the back end's own).
  unsigned fontTexture = 0;
  ~Impl() {
    if (fontTexture) glDeleteTextures(1, &fontTexture);
  }
  ImDrawList* list = nullptr;
  /// Window pixels per logical unit, and the logical screen height.
  float scale = 1, logicalHeight = 720;
  /// Logical units per own unit of the element being drawn (below 1 in a panel shrunk to
  /// fit the screen): its texts and picture borders shrink with it.
  float unit = 1;
  GameObject* hovered = nullptr;
  GameObject* pressed = nullptr;
  bool watchOnly = false;

  /// The rectangle on the window, pixels from the top-left.
  Box boxOf(const engine::ScreenRect& r, const Squeeze& squeeze) const {
    ImVec2 a(r.left * scale, (logicalHeight - r.top()) * scale);
    ImVec2 b(r.right() * scale, (logicalHeight - r.bottom) * scale);
    return {squeeze.apply(a), squeeze.apply(b)};
  }

  void walk(GameObject& o, const Squeeze& outer);
  void drawImage(const engine::Image& image, Box box, ImU32 tint, float slider);
  void drawPicture(const UiPicture& picture, Box box, ImU32 colour);
  void drawRadial(const UiPicture* picture, Box box, ImU32 colour, float share);
  void drawText(const engine::Text& text, Box box, float alpha);
  void drawGui();
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(const std::filesystem::path& packagedDir, std::string* why) {
  impl_->pictures.setFolder(packagedDir / "pictures");
  if (!ImGui::GetCurrentContext()) {
    if (why) *why = "no ImGui context";
    return false;
  }
  std::string fontWhy;
  if (!UiStyle::loadFonts(packagedDir, &fontWhy)) {
    // The game stays playable with ImGui's own font.
    engine::Log::error("UI: " + fontWhy + "; using the built-in font");
  } else if (ImGui::GetIO().BackendRendererUserData) {
    // The back end made its font texture already: make it again with the new fonts. All of
    // its objects are made afresh, since its first frame makes them (the font texture too)
    // whenever the shaders are missing, and would leave a texture made here behind.
    ImGui_ImplOpenGL3_DestroyDeviceObjects();
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    if (impl_->fontTexture) glDeleteTextures(1, &impl_->fontTexture);
    impl_->fontTexture = uploadFontAtlas();
    if (!impl_->fontTexture) ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  return true;
}

void UiRenderer::draw(engine::World& world, int width, int height, bool watchOnly) {
  Impl& d = *impl_;
  if (width <= 0 || height <= 0) return;
  d.watchOnly = watchOnly;
  d.list = ImGui::GetBackgroundDrawList();
  d.logicalHeight = static_cast<float>(std::max(1, engine::Screen::height()));
  d.scale = static_cast<float>(height) / d.logicalHeight;
  const engine::PointerDispatch* dispatch = engine::PointerDispatch::of(world);
  d.pressed = dispatch ? dispatch->pressed() : nullptr;
  d.hovered = dispatch ? dispatch->hovered() : nullptr;
  for (GameObject* root : world.roots()) d.walk(*root, Squeeze{});
  d.drawGui();
  d.pictures.releaseUnused(std::chrono::steady_clock::now());
}

void UiRenderer::releasePictures() {
  impl_->pictures.releaseAll();
}

void UiRenderer::Impl::walk(GameObject& o, const Squeeze& outer) {
  if (o.isDestroyed() || !o.activeSelf()) return;
  if (watchOnly && (o.getComponent<engine::Button>() || o.compareTag("TouchControl"))) return;
  Squeeze squeeze = outer;
  if (const auto* rect = o.getComponent<engine::RectTransform>()) {
    // The same rectangle the pointer is tested against.
    const engine::Placement at = rect->placement();
    unit = at.scale;
    Box box = boxOf(at.rect, outer);
    ImU32 tint = IM_COL32_WHITE;
    if (const auto* button = o.getComponent<engine::Button>()) {
      if (!button->interactable) {
        tint = IM_COL32(150, 150, 160, 255);
      } else if (&o == pressed && &o == hovered) {
        // Held down on it: darker and a little smaller, with what it holds.
        tint = IM_COL32(200, 200, 200, 255);
        squeeze = Squeeze::about(box.centre(), 0.94f).after(outer);
        box = boxOf(at.rect, squeeze);
      } else if (&o == hovered && !pressed) {
        squeeze = Squeeze::about(box.centre(), 1.04f).after(outer);
        box = boxOf(at.rect, squeeze);
      }
    }
    // The fill of a slider shows its value, from the left end.
    float slider = -1;
    if (o.name() == "Fill")
      if (engine::Transform* parent = o.transform().parent())
        if (const auto* s = parent->gameObject().getComponent<engine::Slider>()) {
          float range = s->maxValue() - s->minValue();
          slider = range > 0 ? (s->value() - s->minValue()) / range : 1;
        }
    if (const auto* image = o.getComponent<engine::Image>(); image && image->enabled())
      drawImage(*image, box, tint, slider);
    if (const auto* text = o.getComponent<engine::Text>(); text && text->enabled())
      drawText(*text, box, 1);
  }
  for (engine::Transform* child : o.transform().children()) walk(child->gameObject(), squeeze);
}

void UiRenderer::Impl::drawImage(const engine::Image& image, Box box, ImU32 tint, float slider) {
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(toColour(image.color));
  ImVec4 t = ImGui::ColorConvertU32ToFloat4(tint);
  ImU32 colour = ImGui::ColorConvertFloat4ToU32(ImVec4(c.x * t.x, c.y * t.y, c.z * t.z, c.w * t.w));
  const UiPicture* picture = image.sprite.empty() ? nullptr : pictures.find(image.sprite);

  if (slider >= 0) {
    if (slider <= 0) return;
    // The bar keeps its rounded ends: it shortens while it is longer than it is tall, and is
    // cut below that.
    float full = box.width(), want = full * std::min(slider, 1.0f);
    box.max.x = box.min.x + std::max(want, std::min(full, box.height()));
    list->PushClipRect(box.min, ImVec2(box.min.x + want, box.max.y), true);
    if (picture)
      drawPicture(*picture, box, colour);
    else
      list->AddRectFilled(box.min, box.max, colour, box.height() / 2);
    list->PopClipRect();
    return;
  }

  float fill = image.fillAmount();
  if (fill <= 0) return;
  if (fill < 1 && image.fillMethod == "radial") {
    drawRadial(picture, box, colour, fill);
    return;
  }
  bool clipped = fill < 1;
  if (clipped) {
    if (image.fillMethod == "vertical")
      list->PushClipRect(ImVec2(box.min.x, box.max.y - box.height() * fill), box.max, true);
    else
      list->PushClipRect(box.min, ImVec2(box.min.x + box.width() * fill, box.max.y), true);
  }
  if (picture)
    drawPicture(*picture, box, colour);
  else if (image.sprite.empty())
    list->AddRectFilled(box.min, box.max, colour);
  else  // a picture that is not there yet: a soft panel in its place, not a hole
    list->AddRectFilled(box.min, box.max, UiStyle::shade(colour, 0.5f),
                        std::min(box.width(), box.height()) * 0.2f);
  if (clipped) list->PopClipRect();
}

void UiRenderer::Impl::drawPicture(const UiPicture& picture, Box box, ImU32 colour) {
  ImTextureID id = textureId(picture.texture);
  if (picture.border <= 0) {
    list->AddImage(id, box.min, box.max, ImVec2(0, 0), ImVec2(1, 1), colour);
    return;
  }
  // Nine slices: the corners keep their size (one picture pixel per logical unit), the edges
  // stretch one way and the middle both ways.
  float b = picture.border * scale * unit;
  b = std::min({b, box.width() / 2, box.height() / 2});
  float u = static_cast<float>(picture.border) / picture.width;
  float v = static_cast<float>(picture.border) / picture.height;
  const float xs[4] = {box.min.x, box.min.x + b, box.max.x - b, box.max.x};
  const float ys[4] = {box.min.y, box.min.y + b, box.max.y - b, box.max.y};
  const float us[4] = {0, u, 1 - u, 1};
  const float vs[4] = {0, v, 1 - v, 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row])
        list->AddImage(id, ImVec2(xs[col], ys[row]), ImVec2(xs[col + 1], ys[row + 1]),
                       ImVec2(us[col], vs[row]), ImVec2(us[col + 1], vs[row + 1]), colour);
}

void UiRenderer::Impl::drawRadial(const UiPicture* picture, Box box, ImU32 colour, float share) {
  // A fan from the centre, clockwise from the top, in steps of at most 6 degrees.
  const int steps = std::max(2, static_cast<int>(std::ceil(share * 60)));
  const ImVec2 c = box.centre();
  const float rx = box.width() / 2, ry = box.height() / 2;
  if (picture) list->PushTextureID(textureId(picture->texture));
  const ImVec2 white = list->_Data->TexUvWhitePixel;
  auto uvOf = [&](float dx, float dy) {
    return picture ? ImVec2(0.5f + dx / 2, 0.5f + dy / 2) : white;
  };
  list->PrimReserve(steps * 3, steps * 3);
  for (int i = 0; i < steps; ++i) {
    float a0 = 2 * std::numbers::pi_v<float> * share * i / steps;
    float a1 = 2 * std::numbers::pi_v<float> * share * (i + 1) / steps;
    // The corners of the square fan reach the picture's corners.
    auto edge = [&](float a) {
      float dx = std::sin(a), dy = -std::cos(a);
      float m = std::max(std::fabs(dx), std::fabs(dy));
      return ImVec2(dx / m, dy / m);
    };
    ImVec2 e0 = edge(a0), e1 = edge(a1);
    list->PrimVtx(c, uvOf(0, 0), colour);
    list->PrimVtx(ImVec2(c.x + e0.x * rx, c.y + e0.y * ry), uvOf(e0.x, e0.y), colour);
    list->PrimVtx(ImVec2(c.x + e1.x * rx, c.y + e1.y * ry), uvOf(e1.x, e1.y), colour);
  }
  if (picture) list->PopTextureID();
}

namespace {

struct Line {
  const char* begin;
  const char* end;
  float width;
};

/// Breaks the text into lines no wider than `wrap` where it can (at spaces and line feeds).
std::vector<Line> wrapLines(ImFont* font, float size, const char* begin, const char* end,
                            float wrap) {
  std::vector<Line> lines;
  const float scale = size / font->FontSize;
  for (const char* p = begin; p < end;) {
    const char* feed = std::find(p, end, '\n');
    const char* stop = font->CalcWordWrapPositionA(scale, p, feed, wrap);
    if (stop == p) stop = std::min(feed, p + 1);  // one glyph wider than the box
    const char* trimmed = stop;
    while (trimmed > p && trimmed[-1] == ' ') --trimmed;
    lines.push_back({p, trimmed, font->CalcTextSizeA(size, FLT_MAX, 0, p, trimmed).x});
    p = stop;
    if (p < end && *p == '\n') ++p;
    while (p < end && *p == ' ' && p != feed) ++p;
  }
  return lines;
}

}  // namespace

void UiRenderer::Impl::drawText(const engine::Text& text, Box box, float alpha) {
  if (text.text.empty() || box.width() <= 0) return;
  float size = static_cast<float>(std::max(1, text.fontSize)) * scale * unit;
  const char* begin = text.text.c_str();
  const char* end = begin + text.text.size();
  // Long texts wrap within their rectangle; what still does not fit gets smaller, rather
  // than spilling over its neighbours.
  ImFont* font = UiStyle::boldFont(size);
  std::vector<Line> lines;
  for (int attempt = 0; attempt < 8; ++attempt, size *= 0.85f) {
    font = UiStyle::boldFont(size);
    lines = wrapLines(font, size, begin, end, box.width());
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    if (widest <= box.width() * 1.02f && lines.size() * size <= box.height() * 1.2f) break;
  }
  const float lineHeight = size;
  float y = box.min.y + (box.height() - lineHeight * lines.size()) / 2;
  const ImU32 colour = toColour(text.color, alpha);
  for (const Line& l : lines) {
    float x = box.min.x + (box.width() - l.width) / 2;
    if (text.alignment == "left") x = box.min.x;
    if (text.alignment == "right") x = box.max.x - l.width;
    UiStyle::drawText(list, font, size, ImVec2(x, y), colour, l.begin, l.end);
    y += lineHeight;
  }
}

void UiRenderer::Impl::drawGui() {
  // Immediate-mode GUI rectangles are logical units from the top-left.
  for (const engine::GuiItem& item : engine::Gui::items()) {
    ImVec2 min(item.x * scale, item.y * scale);
    ImVec2 max((item.x + item.width) * scale, (item.y + item.height) * scale);
    float size = std::max(1, item.fontSize) * scale;
    switch (item.kind) {
      case engine::GuiItem::Kind::Label: {
        ImFont* font = UiStyle::boldFont(size);
        list->AddText(font, size, min, toColour(item.color), item.text.c_str());
        break;
      }
      case engine::GuiItem::Kind::Box: {
        ImFont* font = UiStyle::regularFont();
        list->AddRectFilled(min, max, IM_COL32(10, 14, 28, 170), 4 * scale);
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, item.text.c_str());
        list->AddText(font, size, ImVec2(min.x + (max.x - min.x - extent.x) / 2, min.y + scale),
                      toColour(item.color), item.text.c_str());
        break;
      }
      case engine::GuiItem::Kind::Texture: {
        const UiPicture* picture = pictures.find(item.texture);
        if (!picture) break;
        // Turned about the pivot, positive clockwise on screen (y points down here).
        float a = item.angle * std::numbers::pi_v<float> / 180;
        float cs = std::cos(a), sn = std::sin(a);
        ImVec2 pivot(item.pivotX * scale, item.pivotY * scale);
        auto turn = [&](ImVec2 p) {
          float dx = p.x - pivot.x, dy = p.y - pivot.y;
          return ImVec2(pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs);
        };
        list->AddImageQuad(textureId(picture->texture), turn(min), turn(ImVec2(max.x, min.y)),
                           turn(max), turn(ImVec2(min.x, max.y)), ImVec2(0, 0), ImVec2(1, 0),
                           ImVec2(1, 1), ImVec2(0, 1), toColour(item.color));
        break;
      }
    }
  }
}

}  // namespace frontend
