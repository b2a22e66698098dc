#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace frontend {

/// Draws the scene's UI (rect transforms, images, texts, buttons, sliders) and the
/// components' immediate-mode GUI over the 3D view through Dear ImGui.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Loads the font and the pictures into the current ImGui context; false with a reason.
  bool init(const std::filesystem::path& packagedDir, std::string* why);
  /// Called between ImGui::NewFrame() and ImGui::Render() with the window size in pixels.
  /// With `watchOnly` (a replay plays, which takes no clicks) what a player presses (buttons
  /// and the touch pads) is left out: the readouts and panels show as they were recorded.
  void draw(engine::World& world, int width, int height, bool watchOnly = false);
  /// Lets go of every picture's texture (they are read again when next drawn): the scene
  /// that drew them is about to be replaced.
  void releasePictures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
