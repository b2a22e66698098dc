/*
 * Draws the replay bar with ImGui and keeps no state between frames. A call asks the global
 * PlaybackPanel for the replay's state, lays out the texts and buttons from it, and passes a click
 * back through panel.press. It has to run inside an ImGui frame.
 */
#include "frontend/window/ReplayBar.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/services/PlaybackPanel.h"
#include "frontend/ui/UiStyle.h"

namespace frontend {

namespace {

using Control = engine::PlaybackPanel::Control;

// The window sizes itself to its content, so one row or two need no size set by hand.
constexpr ImGuiWindowFlags kBar = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                  ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing |
                                  ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize;

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool drawReplayBar(float scale) {
  engine::PlaybackPanel& panel = engine::PlaybackPanel::global();
  engine::PlaybackPanel::State state;
  // Leaves before ImGui::Begin(), so no End() is owed on this path.
  if (!panel.read || !panel.read(state)) return false;
  const ImGuiIO& io = ImGui::GetIO();
  // Laid out for 1280 wide; a window narrower than the one row needs takes two.
  const float rowWidth = 1000 * scale;
  // At a scale of 1 a window under 1024 wide takes two rows; at 1.5, one under 1536.
  const bool twoRows = io.DisplaySize.x < rowWidth + 24 * scale;
  // The pivot (0.5, 1) puts the bar's bottom middle at this point, so it stays centred and grows
  // upwards whatever its size.
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y - 12 * scale),
                          ImGuiCond_Always, ImVec2(0.5f, 1));
  ImGui::SetNextWindowBgAlpha(0.8f);
  bool hovered = false;
  if (ImGui::Begin("##replay-bar", nullptr, kBar)) {
    const ImVec2 button(110 * scale, 44 * scale), small(60 * scale, 44 * scale);
    ImGui::PushFont(UiStyle::boldFont(26 * scale));
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(UiStyle::kGold), "REPLAY");
    ImGui::SameLine();
    ImGui::Text("%s / %s", state.time.c_str(), state.total.c_str());
    ImGui::SameLine();
    ImGui::Text(" %s", state.speed.c_str());
    ImGui::PopFont();
    if (!twoRows) ImGui::SameLine();
    // Draws one button and keeps the next on its row unless it is the last. With no press handler
    // set, the button still shows but a click does nothing.
    auto control = [&](const char* label, ImVec2 size, Control what, ImU32 colour,
                       bool last = false) {
      if (UiStyle::gameButton(label, size, colour) && panel.press) panel.press(what);
      if (!last) ImGui::SameLine();
    };
    // ImGui shows the text before "##" and uses the rest to tell items apart.
    const std::string camera = upper(state.camera) + "##camera";
    control(camera.c_str(), ImVec2(150 * scale, 44 * scale), Control::Camera, UiStyle::kBlue);
    control("-10s##back", small, Control::Back, UiStyle::kBlue);
    control(state.paused ? "PLAY##pause" : "PAUSE##pause", button, Control::Pause, UiStyle::kGreen);
    control("+10s##forward", small, Control::Forward, UiStyle::kBlue);
    control("SLOW##slower", small, Control::Slower, UiStyle::kOrange);
    control("FAST##faster", small, Control::Faster, UiStyle::kOrange);
    control("MENU##leave", small, Control::Leave, UiStyle::kRed, true);
    // Holding a button down would otherwise block the hover test. The second test keeps the result
    // true when the mouse is dragged off the bar, and it holds for an active item in other ImGui
    // windows too.
    hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) ||
              ImGui::IsAnyItemActive();
  }
  // ImGui needs End() even when Begin() returned false, so it stands outside the if.
  ImGui::End();
  return hovered;
}

}  // namespace frontend
