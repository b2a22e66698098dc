// Drawing the UI of one frame at 1280 x 720 through ImGui: the menu's main screen, and the
// gameplay scene's driving controls, coin bar and veil. The time is the CPU's share (walking
// the UI, building ImGui's draw lists, submitting them); the GPU's work is waited for
// outside the timing. On Mesa's software renderer the submission is most of it. The UI
// shares the frame's 2 ms with the 3D scene, so it should stay a small part of that.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/imgui.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/scene/ui/PointerDispatch.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/services/Store.h"
#include "frontend/ui/UiRenderer.h"
#include "frontend/window/OffscreenContext.h"
#include "game/flow/GamePlayHandler.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool loadScreen(engine::World& world, int which, std::string* why) {
  engine::Log::setEchoToStandardError(false);
  world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
  world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  engine::Store::resetMemory();
  engine::Store::setInt("mode", 1);
  engine::Store::setInt("level_number", 0);
  if (!world.loadSceneNow(which == 0 ? "Stunt_MainMenu" : "Stunt_GamePlay", why)) return false;
  world.runFrame(1.0 / 60);
  if (which == 1) {
    GamePlayHandler* handler = GamePlayHandler::inst.get();
    if (!handler) {
      *why = "no gameplay controller";
      return false;
    }
    handler->ModleSelctionBtn();
  }
  for (int i = 0; i < 10; ++i) world.runFrame(1.0 / 60);
  return true;
}

}  // namespace

// Arguments: 0 the menu or 1 driving; 1 to submit the draw lists to GL, 0 to stop after
// building them (the share of our own code, without the driver's).
static void BM_DrawUi(benchmark::State& state) {
  std::string why;
  auto context = frontend::OffscreenContext::create(kWidth, kHeight, &why);
  if (!context) {
    state.SkipWithError(("no off-screen OpenGL context: " + why).c_str());
    return;
  }
  engine::World world;
  engine::PhysicsSystem physics(world);
  engine::PointerDispatch pointer(world);
  engine::Screen::setSize(kWidth, kHeight);
  if (!loadScreen(world, static_cast<int>(state.range(0)), &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplOpenGL3_Init("#version 330 core");
  {
    frontend::UiRenderer ui;
    if (!ui.init(SKYWAY_ASSETS, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    const bool submit = state.range(1) != 0;
    auto frame = [&] {
      ImGuiIO& io = ImGui::GetIO();
      io.DisplaySize = ImVec2(kWidth, kHeight);
      io.DeltaTime = 1.0f / 60;
      ImGui_ImplOpenGL3_NewFrame();
      ImGui::NewFrame();
      ui.draw(world, kWidth, kHeight);
      ImGui::Render();
      if (submit) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    };
    frame();  // the first frame loads the pictures
    glFinish();
    for (auto _ : state) {
      frame();
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
    state.counters["ui_vertices"] = ImGui::GetDrawData()->TotalVtxCount;
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}
BENCHMARK(BM_DrawUi)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);
