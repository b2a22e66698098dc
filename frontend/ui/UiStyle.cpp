/*
 * Gives ImGui windows and hand-drawn buttons one shared look. loadFonts stores the font pointers
 * in one static record, and boldFont and regularFont read them back only after checking that they
 * belong to the current context's atlas, falling back to ImGui's current font otherwise.
 * applyTheme replaces the context's whole style. gameButton lets an invisible ImGui item handle
 * the input, then paints it with drawButtonFace and drawText. An ImGui context must be current
 * before loadFonts or applyTheme runs.
 */
#include "frontend/ui/UiStyle.h"

#include <imgui/imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace frontend {
namespace {

// The atlas owns the fonts; these are borrowed pointers that mean nothing once that atlas is gone.
struct Fonts {
  ImFontAtlas* atlas = nullptr;  // the atlas they belong to
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
  ImFont* boldLarge = nullptr;
};

Fonts& fonts() {
  static Fonts f;
  return f;
}

/// The loaded fonts, when they belong to the current context's atlas.
const Fonts* currentFonts() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  const Fonts& f = fonts();
  // The atlas comparison rejects pointers left from another context, and the test of bold rejects
  // a record that was never filled.
  return f.atlas == ImGui::GetIO().Fonts && f.bold ? &f : nullptr;
}

// Scales only the opacity. The conversion back saturates, so a product above 1 becomes fully
// opaque instead of wrapping.
ImU32 withAlpha(ImU32 colour, float factor) {
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
  c.w *= factor;
  return ImGui::ColorConvertFloat4ToU32(c);
}

}  // namespace

bool UiStyle::loadFonts(const std::filesystem::path& packagedDir, std::string* why) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  const std::filesystem::path regular = packagedDir / "fonts" / "DejaVuSans.ttf";
  const std::filesystem::path bold = packagedDir / "fonts" / "DejaVuSans-Bold.ttf";
  // With an error code the file test reports a failure as "not a regular file" instead of
  // throwing. Testing first matters because ImGui's own loader asserts on a file it cannot open.
  std::error_code ec;
  for (const auto& file : {regular, bold}) {
    if (!std::filesystem::is_regular_file(file, ec)) {
      if (why) *why = "missing font " + file.string();
      return false;
    }
  }
  // Latin-1 covers the game's texts; the large size (countdown, titles) needs ASCII only.
  static const ImWchar latin[] = {0x0020, 0x00FF, 0};
  // Both range tables are static because the atlas keeps the pointer and reads it when it is
  // built, after this function has returned.
  static const ImWchar ascii[] = {0x0020, 0x007E, 0};
  ImFontConfig config;
  config.OversampleH = 2;
  Fonts& f = fonts();
  f.atlas = atlas;
  f.regular = atlas->AddFontFromFileTTF(regular.c_str(), 20, &config, latin);
  f.bold = atlas->AddFontFromFileTTF(bold.c_str(), 36, &config, latin);
  // One sample across is enough at 96 pixels, and it halves the atlas width these big glyphs would
  // take at 2.
  ImFontConfig large;
  large.OversampleH = 1;
  f.boldLarge = atlas->AddFontFromFileTTF(bold.c_str(), 96, &large, ascii);
  if (!f.regular || !f.bold || !f.boldLarge) {
    // One failure clears all three pointers, so currentFonts reports none and callers never get a
    // partly loaded set.
    f = Fonts{};
    if (why) *why = "cannot read the packaged fonts";
    return false;
  }
  ImGui::GetIO().FontDefault = f.regular;
  return true;
}

ImFont* UiStyle::boldFont(float pixelSize) {
  const Fonts* f = currentFonts();
  if (!f) return ImGui::GetFont();
  // Up to 44 pixels the 36-pixel font is enlarged by at most about 1.2 times; above that the
  // 96-pixel one is shrunk. The large font holds ASCII only, so an accented letter at 45 pixels or
  // more has no glyph of its own.
  return pixelSize > 44 ? f->boldLarge : f->bold;
}

ImFont* UiStyle::regularFont() {
  const Fonts* f = currentFonts();
  return f ? f->regular : ImGui::GetFont();
}

ImU32 UiStyle::shade(ImU32 colour, float factor) {
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
  // Clamping keeps bright colours in range: kBlue (44, 120, 222) at 1.2 becomes about (53, 144,
  // 255), its blue stopping at the limit.
  c.x = std::clamp(c.x * factor, 0.0f, 1.0f);
  c.y = std::clamp(c.y * factor, 0.0f, 1.0f);
  c.z = std::clamp(c.z * factor, 0.0f, 1.0f);
  return ImGui::ColorConvertFloat4ToU32(c);
}

void UiStyle::applyTheme(float scale) {
  // Starting from a fresh style makes repeated calls harmless: scaling the current style again
  // would multiply sizes that were already scaled.
  ImGuiStyle style;
  ImGui::StyleColorsDark(&style);
  style.WindowRounding = 14;
  style.FrameRounding = 10;
  style.GrabRounding = 10;
  style.ChildRounding = 10;
  style.PopupRounding = 10;
  style.WindowBorderSize = 2;
  style.FrameBorderSize = 0;
  style.WindowPadding = ImVec2(18, 16);
  style.FramePadding = ImVec2(12, 8);
  style.ItemSpacing = ImVec2(12, 10);
  style.GrabMinSize = 18;
  ImVec4* c = style.Colors;
  c[ImGuiCol_WindowBg] = ImGui::ColorConvertU32ToFloat4(kPanel);
  c[ImGuiCol_Border] = ImGui::ColorConvertU32ToFloat4(kPanelBorder);
  c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = ImVec4(0.09f, 0.14f, 0.30f, 1);
  c[ImGuiCol_FrameBg] = ImVec4(0.05f, 0.07f, 0.14f, 1);
  c[ImGuiCol_FrameBgHovered] = ImVec4(0.10f, 0.14f, 0.26f, 1);
  c[ImGuiCol_FrameBgActive] = ImVec4(0.12f, 0.18f, 0.32f, 1);
  c[ImGuiCol_SliderGrab] = c[ImGuiCol_CheckMark] = ImVec4(1.0f, 0.84f, 0.2f, 1);
  c[ImGuiCol_SliderGrabActive] = ImVec4(1.0f, 0.92f, 0.5f, 1);
  c[ImGuiCol_Button] = ImGui::ColorConvertU32ToFloat4(kBlue);
  c[ImGuiCol_ButtonHovered] = ImGui::ColorConvertU32ToFloat4(shade(kBlue, 1.2f));
  c[ImGuiCol_ButtonActive] = ImGui::ColorConvertU32ToFloat4(shade(kBlue, 0.8f));
  c[ImGuiCol_Header] = ImVec4(0.17f, 0.47f, 0.87f, 0.6f);
  c[ImGuiCol_HeaderHovered] = ImVec4(0.17f, 0.47f, 0.87f, 0.8f);
  c[ImGuiCol_HeaderActive] = ImVec4(0.17f, 0.47f, 0.87f, 1);
  // The keyboard's and the pad's focus, gold: ImGui's own blue vanishes on our buttons.
  c[ImGuiCol_NavHighlight] = ImGui::ColorConvertU32ToFloat4(kGold);
  // Must follow the sizes set above, since it multiplies what is there now. At a scale of 1.5 the
  // window rounding of 14 becomes 21.
  style.ScaleAllSizes(scale);
  ImGui::GetStyle() = style;
}

void UiStyle::drawButtonFace(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 colour,
                             ButtonState state) {
  float factor = state == ButtonState::Hovered   ? 1.15f
                 : state == ButtonState::Pressed ? 0.8f
                                                 : 1.0f;
  // A disabled button ignores its own colour and takes a fixed grey.
  ImU32 base =
      state == ButtonState::Disabled ? IM_COL32(110, 116, 128, 255) : shade(colour, factor);
  float h = max.y - min.y;
  float rounding = std::min(h, max.x - min.x) * 0.3f;
  // The proportions follow the height, with floors of 2 pixels for small buttons: at a height of
  // 60 the drop is 3.6 and the inset 2.4.
  float drop = std::max(2.0f, h * 0.06f);
  if (state == ButtonState::Pressed) {  // pushed in: sits lower, without its shadow
    min.y += drop * 0.6f;
    max.y += drop * 0.6f;
  } else {
    list->AddRectFilled(ImVec2(min.x, min.y + drop), ImVec2(max.x, max.y + drop), kShadow,
                        rounding);
  }
  // The darker shape fills the whole area first; the smaller face drawn over it leaves its rim
  // visible as the border. Taking the inset off the inner radius keeps both corners concentric.
  list->AddRectFilled(min, max, shade(base, 0.55f), rounding);
  float inset = std::max(2.0f, h * 0.04f);
  ImVec2 imin(min.x + inset, min.y + inset), imax(max.x - inset, max.y - inset);
  list->AddRectFilled(imin, imax, base, rounding - inset);
  // Gloss over the upper half.
  list->AddRectFilled(imin, ImVec2(imax.x, imin.y + (imax.y - imin.y) * 0.45f),
                      IM_COL32(255, 255, 255, 60), rounding - inset, ImDrawFlags_RoundCornersTop);
}

void UiStyle::drawText(ImDrawList* list, ImFont* font, float size, ImVec2 pos, ImU32 colour,
                       const char* text, const char* textEnd) {
  // The shadow's opacity follows the text's, so fading text does not leave a dark ghost: opaque
  // text gets a shadow alpha of 165, half-transparent text about 83.
  float drop = std::max(1.0f, size * 0.05f);
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
  list->AddText(font, size, ImVec2(pos.x, pos.y + drop), withAlpha(kShadow, c.w * 1.5f), text,
                textEnd);
  list->AddText(font, size, pos, colour, text, textEnd);
}

bool UiStyle::gameButton(const char* label, ImVec2 size, ImU32 colour) {
  // Read before the button is submitted, because that moves the cursor on to the next item.
  ImVec2 min = ImGui::GetCursorScreenPos();
  // ImGui asserts on a zero width or height here, so both must be nonzero.
  bool clicked = ImGui::InvisibleButton(label, size);
  // Active is tested first because a button being held is normally hovered as well.
  ButtonState state = ImGui::IsItemActive()    ? ButtonState::Pressed
                      : ImGui::IsItemHovered() ? ButtonState::Hovered
                                               : ButtonState::Normal;
  ImVec2 max(min.x + size.x, min.y + size.y);
  ImDrawList* list = ImGui::GetWindowDrawList();
  drawButtonFace(list, min, max, colour, state);
  // The drawn text stops at "##" while the whole label still forms the ImGui ID, so "Play##menu"
  // shows "Play" and two buttons can share a caption.
  const char* end = ImGui::FindRenderedTextEnd(label);
  float fontSize = size.y * 0.45f;
  ImFont* font = boldFont(fontSize);
  ImVec2 textSize = font->CalcTextSizeA(fontSize, FLT_MAX, 0, label, end);
  // The same offset drawButtonFace applies to a pressed face, so the caption sinks with it; change
  // the two together.
  float lift = state == ButtonState::Pressed ? std::max(2.0f, size.y * 0.06f) * 0.6f : 0;
  drawText(list, font, fontSize,
           ImVec2(min.x + (size.x - textSize.x) / 2, min.y + (size.y - textSize.y) / 2 + lift),
           kText, label, end);
  return clicked;
}

}  // namespace frontend
