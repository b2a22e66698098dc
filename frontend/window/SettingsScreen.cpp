#include "frontend/window/SettingsScreen.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "frontend/FrontEndSettings.h"
#include "frontend/ui/UiStyle.h"
#include "frontend/window/KeyMapping.h"
#include "promo/sdk/AdsConsentFirstController.h"

namespace frontend {
namespace {

struct WindowSize {
  int width, height;
  const char* label;
};

// The UI fits any shape; a few common ones, portrait included.
const WindowSize kSizes[] = {{720, 1280, "720 x 1280 (portrait)"},
                             {1024, 576, "1024 x 576"},
                             {1024, 768, "1024 x 768"},
                             {1280, 720, "1280 x 720"},
                             {1600, 900, "1600 x 900"},
                             {1920, 1080, "1920 x 1080"},
                             {2560, 1080, "2560 x 1080"},
                             {2560, 1440, "2560 x 1440"}};

}  // namespace

void SettingsScreen::drawPrivacy(float scale, const ImVec4& gold) {
  ImGui::TextColored(gold, "Privacy");
  const bool given = AdsConsentFirstController::consentGiven();
  ImGui::TextWrapped(given ? "Advertising consent: given."
                           : "Advertising consent: not given. The consent screen asks for it "
                             "at the next start.");
  ImGui::BeginDisabled(!given);
  if (ImGui::Button("Withdraw consent##settings", ImVec2(260 * scale, 0)))
    ImGui::OpenPopup("Withdraw consent?");
  ImGui::EndDisabled();
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(520 * scale, 0));
  if (ImGui::BeginPopupModal(
          "Withdraw consent?", nullptr,
          ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextWrapped(
        "Withdraw your advertising consent? The consent screen asks for it again the next "
        "time the game starts.");
    ImGui::Spacing();
    if (UiStyle::gameButton("WITHDRAW##consent", ImVec2(200 * scale, 44 * scale), UiStyle::kRed)) {
      AdsConsentFirstController::withdrawConsent();
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (UiStyle::gameButton("KEEP##consent", ImVec2(200 * scale, 44 * scale)))
      ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

SettingsScreen::Result SettingsScreen::draw(float scale, WindowChoice& window) {
  Result result;
  if (!open_) return result;
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 size(std::min(io.DisplaySize.x - 40 * scale, 760 * scale),
                    std::min(io.DisplaySize.y - 40 * scale, 620 * scale));
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(size);
  bool open = true;
  if (!ImGui::Begin("Settings", &open,
                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) {
    ImGui::End();
    if (!open) open_ = false;
    return result;
  }
  const ImVec4 gold = ImGui::ColorConvertU32ToFloat4(UiStyle::kGold);
  ImGui::BeginChild("settings-body", ImVec2(0, -(56 * scale)));
  ImGui::PushItemWidth(-1);

  ImGui::TextColored(gold, "Sound");
  // Whole percent steps keep the store's writes few while the slider is dragged.
  int percent = static_cast<int>(std::lround(StoredSettings::volume() * 100));
  if (ImGui::SliderInt("##volume", &percent, 0, 100, percent == 0 ? "Muted" : "Volume %d%%"))
    StoredSettings::setVolume(static_cast<float>(percent) / 100.0f);

  ImGui::Spacing();
  ImGui::TextColored(gold, "Graphics");
  int quality = StoredSettings::quality();
  const char* qualities[] = {"Low", "Medium", "High"};
  for (int q = settings::kQualityLow; q <= settings::kQualityHigh; ++q) {
    if (q > settings::kQualityLow) ImGui::SameLine();
    if (ImGui::RadioButton(qualities[q], quality == q)) StoredSettings::setQuality(q);
  }

  ImGui::Spacing();
  ImGui::TextColored(gold, "Window");
  WindowChoice wanted = window;
  ImGui::Checkbox("Full screen (F11)", &wanted.fullscreen);
  ImGui::SameLine();
  ImGui::Checkbox("Wait for the display (vsync)", &wanted.vsync);
  char current[32];
  std::snprintf(current, sizeof current, "%d x %d", wanted.width, wanted.height);
  ImGui::BeginDisabled(wanted.fullscreen);
  if (ImGui::BeginCombo("##size", current)) {
    for (const WindowSize& s : kSizes) {
      const bool selected = s.width == wanted.width && s.height == wanted.height;
      if (ImGui::Selectable(s.label, selected)) {
        wanted.width = s.width;
        wanted.height = s.height;
      }
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  if (!(wanted == window)) {
    StoredSettings::keepChanges(window, wanted);
    window = wanted;
    result.windowChanged = true;
  }

  ImGui::Spacing();
  drawPrivacy(scale, gold);

  ImGui::Spacing();
  ImGui::TextColored(gold, "Driving");
  bool ghosts = StoredSettings::ghostsShown();
  if (ImGui::Checkbox("Show the ghost of your best run", &ghosts))
    StoredSettings::setGhostsShown(ghosts);

  ImGui::Spacing();
  ImGui::TextColored(gold, "Controls");
  if (ImGui::BeginTable("bindings", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH)) {
    for (const ControlBinding& binding : controlBindings()) {
      if (binding.keyboard.empty()) continue;
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::TextUnformatted(binding.action.c_str());
      ImGui::TableSetColumnIndex(1);
      ImGui::TextUnformatted(binding.keyboard.c_str());
    }
    ImGui::EndTable();
  }
  ImGui::PopItemWidth();
  ImGui::EndChild();

  if (UiStyle::gameButton("HELP##settings", ImVec2(180 * scale, 44 * scale), UiStyle::kBlue))
    result.showHelp = true;
  ImGui::SameLine();
  if (UiStyle::gameButton("CLOSE##settings", ImVec2(180 * scale, 44 * scale))) open = false;
  ImGui::End();
  if (!open) open_ = false;
  return result;
}

}  // namespace frontend
