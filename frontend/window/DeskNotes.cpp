#include "frontend/window/DeskNotes.h"

#include <imgui/imgui.h>

#include <algorithm>

namespace frontend::desk_notes {
namespace {

constexpr ImGuiWindowFlags kNote = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_AlwaysAutoResize;

}  // namespace

void drawFrameRate(const std::vector<std::string>& lines, float scale) {
  // At the top centre, under the help button's row: the corners and the edges hold the
  // game's own buttons, the clock, the car arrows and the pedals, which a frame-rate check
  // must never hide.
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, 100 * scale), ImGuiCond_Always,
                          ImVec2(0.5f, 0.0f));
  ImGui::SetNextWindowBgAlpha(0.55f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8 * scale, 6 * scale));
  if (ImGui::Begin("##frame-rate", nullptr, kNote)) {
    ImGui::SetWindowFontScale(0.75f);
    for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str());
  }
  ImGui::End();
  ImGui::PopStyleVar();
}

void drawToast(const std::string& text, float fade, float scale) {
  const ImGuiIO& io = ImGui::GetIO();
  const float alpha = std::clamp(fade, 0.0f, 1.0f);
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y - 24 * scale),
                          ImGuiCond_Always, ImVec2(0.5f, 1.0f));
  ImGui::SetNextWindowBgAlpha(0.7f * alpha);
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14 * scale, 8 * scale));
  // Long folder names wrap rather than run off a narrow window.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(io.DisplaySize.x - 40 * scale, 1e6f));
  if (ImGui::Begin("##toast", nullptr, kNote)) {
    ImGui::SetWindowFontScale(0.8f);
    ImGui::PushTextWrapPos(io.DisplaySize.x - 80 * scale);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace frontend::desk_notes
