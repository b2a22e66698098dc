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
  void draw(engine::World& world, int width, int height);
  /// Lets go of every picture's texture (they are read again when next drawn): the scene
  /// that drew them is about to be replaced.
  void releasePictures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
