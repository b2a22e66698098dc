#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {

/// One thing the immediate-mode GUI draws this frame.
struct GuiItem {
  enum class Kind { Label, Box, Texture };
  Kind kind = Kind::Label;
  /// Top-left corner and size, logical pixels from the screen's top-left (y down).
  float x = 0, y = 0, width = 0, height = 0;
  /// Shown text (labels and boxes).
  std::string text;
  /// Font size, points (labels and boxes).
  int fontSize = 14;
  /// RGBA, each 0..1: the text colour of labels and boxes, the tint of textures.
  std::array<float, 4> color{1, 1, 1, 1};
  /// Picture name (textures), looked up like an Image's sprite.
  std::string texture;
  /// Turn about the pivot, degrees, positive clockwise on screen (textures).
  float angle = 0;
  /// Point the texture is turned about, logical pixels from the screen's top-left.
  float pivotX = 0, pivotY = 0;
};

/// The immediate-mode GUI: components add labels, boxes and textures during their GUI
/// pass, a front end draws them over the scene's UI. The list belongs to one frame: the
/// first item added in a new frame drops the previous frame's, and a frame that adds
/// nothing shows nothing.
class Gui {
 public:
  static void label(float x, float y, float width, float height, std::string text, int fontSize,
                    std::array<float, 4> color);
  /// A label on a dark, rounded background.
  static void box(float x, float y, float width, float height, std::string text, int fontSize,
                  std::array<float, 4> color);
  /// A picture in the rectangle, turned by `angle` degrees about the pivot.
  static void drawTexture(float x, float y, float width, float height, std::string texture,
                          float angle = 0, float pivotX = 0, float pivotY = 0,
                          std::array<float, 4> tint = {1, 1, 1, 1});
  /// What the current world's latest frame added, in drawing order.
  static const std::vector<GuiItem>& items();
  /// Drops everything (a new world, a test).
  static void clear();
};

}  // namespace engine
