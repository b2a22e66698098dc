/*
 * Draws the help button and, while open_ is set, a centred panel listing the controls. The rows
 * come from the replay keys while a replay plays, then from inputActions() with the texts
 * InputBindings gives for the player's current keys, then from controlBindings(). ImGui keeps no
 * widgets between frames, so draw has to run in each frame, between ImGui's NewFrame and Render.
 */
#include "frontend/window/HelpScreen.h"

#include <imgui/imgui.h>

#include <string>

#include "engine/scene/ui/RectTransform.h"
#include "engine/services/PlaybackPanel.h"
#include "frontend/ui/UiStyle.h"
#include "frontend/window/InputBindings.h"
#include "frontend/window/KeyMapping.h"

namespace frontend {

void HelpScreen::draw(float scale, int controllers, const InputBindings& bindings) {
  const ImGuiIO& io = ImGui::GetIO();
  const ImGuiWindowFlags bare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                ImGuiWindowFlags_NoFocusOnAppearing;
  // The "?" button sits at the top centre, clear of the game's own buttons in the corners.
  const float button = engine::Screen::kHelpButtonSize * scale;
  // The button's left edge is at half of what the display width leaves over: 1280 wide with a 40
  // pixel button gives 620. The window is 4 pixels larger than the button, which sits in its top
  // left corner as the padding is zero.
  ImGui::SetNextWindowPos(
      ImVec2((io.DisplaySize.x - button) / 2, engine::Screen::kHelpButtonGap * scale));
  ImGui::SetNextWindowSize(ImVec2(button + 4, button + 4));
  // Begin reads the padding, so it is pushed before; it is popped ahead of the early return below,
  // which keeps the style stack balanced and the panel's own padding normal.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  if (ImGui::Begin("##help-button", nullptr, bare)) {
    if (UiStyle::gameButton("?##help", ImVec2(button, button), UiStyle::kBlue)) toggle();
  }
  // ImGui wants End after Begin whatever Begin returned.
  ImGui::End();
  ImGui::PopStyleVar();
  // Tested after the button, so the button shows while the panel is closed and a click opens the
  // panel in the same frame.
  if (!open_) return;

  // The list is long: a tall window gives it the room it has.
  const bool tall = io.DisplaySize.y > io.DisplaySize.x;
  // At scale 1, a 1280x720 display gives 980x600, and a 720x1280 one gives 680x1000.
  const ImVec2 size(std::min(io.DisplaySize.x - 40 * scale, 980 * scale),
                    std::min(io.DisplaySize.y - 40 * scale, (tall ? 1000 : 600) * scale));
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(size);
  // Both the title bar's close box and the CLOSE button clear this local, and only a false is
  // copied back to open_ at the end.
  bool open = true;
  if (ImGui::Begin("Controls", &open,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) {
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(UiStyle::kGold), "How to play");
    ImGui::TextWrapped(
        "Drive from the start to the finish without falling off. Press the on-screen "
        "buttons with the mouse, or use the keys and the game controller below (Settings, "
        "Controls changes them).");
    ImGui::TextDisabled(controllers == 0   ? "No game controller plugged in."
                        : controllers == 1 ? "One game controller plugged in."
                                           : "Several game controllers plugged in.");
    ImGui::Spacing();
    // The negative height leaves 52 * scale pixels free under the table for the CLOSE button,
    // which is 42 * scale high.
    if (ImGui::BeginTable("controls", 4,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                              ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingStretchProp,
                          ImVec2(0, -(52 * scale)))) {
      // Has to come before the header row is submitted; it keeps that row in view while the list
      // scrolls.
      ImGui::TableSetupScrollFreeze(0, 1);
      ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 2.2f);
      ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthStretch, 1.4f);
      ImGui::TableSetupColumn("Mouse", ImGuiTableColumnFlags_WidthStretch, 1.1f);
      ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthStretch, 1.6f);
      ImGui::TableHeadersRow();
      auto row = [](const std::string& action, const std::string& keys, const std::string& mouse,
                    const std::string& pad) {
        ImGui::TableNextRow();
        const std::string* cells[] = {&action, &keys, &mouse, &pad};
        for (int column = 0; column < 4; ++column) {
          ImGui::TableSetColumnIndex(column);
          // The text goes through "%s" so that a percent sign in it is not read as a format.
          ImGui::TextWrapped("%s", cells[column]->empty() ? "-" : cells[column]->c_str());
        }
      };
      const ImVec4 gold = ImGui::ColorConvertU32ToFloat4(UiStyle::kGold);
      const std::vector<InputAction>& actions = inputActions();
      // A replay playing: its keys first, as they are the ones that work now.
      if (engine::PlaybackPanel::global().playing()) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextColored(gold, "Replay");
        for (const ControlBinding& binding : replayBindings())
          row(binding.action, binding.keyboard, binding.mouse, binding.controller);
      }
      for (InputContext context : {InputContext::kCar, InputContext::kBike}) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextColored(gold, "%s", contextLabel(context));
        // The index runs over the actions of both vehicles, because keysText and padText take a
        // position in the whole list, not one within the context.
        for (std::size_t index = 0; index < actions.size(); ++index)
          if (actions[index].context == context)
            row(actions[index].label, bindings.keysText(index), actions[index].mouse,
                bindings.padText(index));
      }
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::TextColored(gold, "Everywhere");
      for (const ControlBinding& binding : controlBindings())
        row(binding.action, binding.keyboard, binding.mouse, binding.controller);
      // Unlike End, EndTable may be called only when BeginTable returned true.
      ImGui::EndTable();
    }
    if (UiStyle::gameButton("CLOSE##help", ImVec2(180 * scale, 42 * scale))) open = false;
  }
  ImGui::End();
  if (!open) open_ = false;
}

}  // namespace frontend
