#pragma once

#include <imgui/imgui.h>

#include <filesystem>
#include <string>

namespace frontend {

/// The game's look for everything drawn through Dear ImGui: colours, the packaged fonts and
/// a rounded "game button", for the scene's UI and for the front end's own screens (help,
/// settings) alike.
class UiStyle {
 public:
  // Colours (RGBA packed as ImGui wants them).
  static constexpr ImU32 kText = IM_COL32(255, 255, 255, 255);
  static constexpr ImU32 kGold = IM_COL32(255, 214, 51, 255);
  static constexpr ImU32 kPanel = IM_COL32(30, 42, 74, 245);
  static constexpr ImU32 kPanelBorder = IM_COL32(127, 178, 255, 255);
  static constexpr ImU32 kGreen = IM_COL32(64, 178, 52, 255);
  static constexpr ImU32 kBlue = IM_COL32(44, 120, 222, 255);
  static constexpr ImU32 kOrange = IM_COL32(240, 128, 30, 255);
  static constexpr ImU32 kRed = IM_COL32(214, 52, 44, 255);
  static constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 110);

  /// How a button looks now.
  enum class ButtonState { Normal, Hovered, Pressed, Disabled };

  /// Adds the packaged fonts (fonts/DejaVuSans*.ttf under the packaged folder) to the current
  /// ImGui context's atlas; the regular one becomes ImGui's default. False with a reason (ImGui
  /// then keeps its own font). The atlas must be (re)built afterwards.
  static bool loadFonts(const std::filesystem::path& packagedDir, std::string* why);
  /// The bold font that draws best at a pixel size (ImGui's default font before loadFonts).
  static ImFont* boldFont(float pixelSize);
  /// The regular font.
  static ImFont* regularFont();

  /// Rounded, dark-blue windows and widgets with the game's colours for ImGui windows, with
  /// sizes multiplied by `scale` (window height / 720).
  static void applyTheme(float scale);

  /// A game button in the current ImGui window at the cursor; true when clicked.
  static bool gameButton(const char* label, ImVec2 size, ImU32 colour = kGreen);
  /// Draws a button's face: a rounded gradient with a border, a gloss and a drop shadow.
  static void drawButtonFace(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 colour,
                             ButtonState state);
  /// Text with a soft shadow under it.
  static void drawText(ImDrawList* list, ImFont* font, float size, ImVec2 pos, ImU32 colour,
                       const char* text, const char* textEnd = nullptr);
  /// `colour` with each channel multiplied by `factor` (brighter above 1), alpha kept.
  static ImU32 shade(ImU32 colour, float factor);
};

}  // namespace frontend
