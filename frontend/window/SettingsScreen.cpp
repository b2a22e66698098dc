/*
 * Draws the settings window with immediate-mode ImGui calls and turns the player's clicks into
 * stored settings, a new window choice or changed bindings. draw() picks one of two pages and
 * leaves the body to drawGeneral() or drawControls(). Volume, quality and the ghost choice are
 * read from StoredSettings again on each draw, so no copy here can go stale. Rebinding spans
 * several frames: startCapture() notes the action, takeCapture() gets the press from outside, and
 * cancelCapture() ends the wait with nothing bound. message_ carries the outcome to the line above
 * the list.
 */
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

// The label is typed by hand, so it must be kept in step with the numbers. A size outside
// StoredSettings' limits would be clamped when stored, and would then come back different from the
// one picked.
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
  // OpenPopup and BeginPopupModal meet through the same string at the same ID level. Renaming one
  // alone, or putting a PushID around one, leaves this button without effect.
  if (ImGui::Button("Withdraw consent##settings", ImVec2(260 * scale, 0)))
    ImGui::OpenPopup("Withdraw consent?");
  ImGui::EndDisabled();
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  // Height 0 lets ImGui fit the popup to its text and buttons.
  ImGui::SetNextWindowSize(ImVec2(520 * scale, 0));
  if (ImGui::BeginPopupModal(
          "Withdraw consent?", nullptr,
          ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextWrapped(
        "Withdraw your advertising consent? The consent screen asks for it again the next "
        "time the game starts.");
    ImGui::Spacing();
    if (UiStyle::gameButton("WITHDRAW##consent", ImVec2(200 * scale, 44 * scale), UiStyle::kRed)) {
      // Nothing is remembered here: the next draw asks consentGiven() again, and the text and the
      // disabled button follow from that.
      AdsConsentFirstController::withdrawConsent();
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (UiStyle::gameButton("KEEP##consent", ImVec2(200 * scale, 44 * scale)))
      ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

void SettingsScreen::drawGeneral(float scale, const ImVec4& gold, WindowChoice& window,
                                 Result& result) {
  ImGui::TextColored(gold, "Sound");
  // Whole percent steps keep the store's writes few while the slider is dragged.
  int percent = static_cast<int>(std::lround(StoredSettings::volume() * 100));
  // Stored only in a frame where the slider moves: a stored 0.456 shows as 46% but stays 0.456
  // until the player drags it.
  if (ImGui::SliderInt("##volume", &percent, 0, 100, percent == 0 ? "Muted" : "Volume %d%%"))
    StoredSettings::setVolume(static_cast<float>(percent) / 100.0f);

  ImGui::Spacing();
  ImGui::TextColored(gold, "Graphics");
  int quality = StoredSettings::quality();
  // Indexed by the quality value itself, so a new level needs its label here too, or the loop
  // reads past the end.
  const char* qualities[] = {"Low", "Medium", "High"};
  for (int q = settings::kQualityLow; q <= settings::kQualityHigh; ++q) {
    if (q > settings::kQualityLow) ImGui::SameLine();
    if (ImGui::RadioButton(qualities[q], quality == q)) StoredSettings::setQuality(q);
  }

  ImGui::Spacing();
  ImGui::TextColored(gold, "Window");
  // The widgets edit a copy, so that everything changed in this frame is compared with the old
  // choice once, below.
  WindowChoice wanted = window;
  ImGui::Checkbox("Full screen (F11)", &wanted.fullscreen);
  ImGui::SameLine();
  ImGui::Checkbox("Wait for the display (vsync)", &wanted.vsync);
  // Room for the longest case: two ints of 11 characters, " x " and the closing zero make 26.
  char current[32];
  std::snprintf(current, sizeof current, "%d x %d", wanted.width, wanted.height);
  ImGui::BeginDisabled(wanted.fullscreen);
  if (ImGui::BeginCombo("##size", current)) {
    for (const WindowSize& s : kSizes) {
      // Both numbers have to match: 1024 is the width of two entries. A size that is not in the
      // list still shows as the current one, with no row selected.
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
    // Must come before the assignment below: keepChanges() stores the differences between the two,
    // and afterwards there would be none.
    StoredSettings::keepChanges(window, wanted);
    window = wanted;
    result.windowChanged = true;
  }

  ImGui::Spacing();
  drawPrivacy(scale, gold);

  // Below the privacy section: the windowed tests click that section where it stands.
  ImGui::Spacing();
  ImGui::TextColored(gold, "Driving");
  bool ghosts = StoredSettings::ghostsShown();
  if (ImGui::Checkbox("Show the ghost of your best run", &ghosts))
    StoredSettings::setGhostsShown(ghosts);
}

SettingsScreen::Result SettingsScreen::draw(float scale, WindowChoice& window) {
  Result result;
  if (!open_) return result;
  const ImGuiIO& io = ImGui::GetIO();
  // A tall window gives the controls' long list the room it has.
  const bool tall = page_ == Page::kControls && io.DisplaySize.y > io.DisplaySize.x;
  // At scale 1, a 1280 x 720 display gives 760 x 620. The controls page on 720 x 1280 gives 680 x
  // 1000: the width is held by the 20 pixel margins, the height by the tall limit.
  const ImVec2 size(std::min(io.DisplaySize.x - 40 * scale, 760 * scale),
                    std::min(io.DisplaySize.y - 40 * scale, (tall ? 1000 : 620) * scale));
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(size);
  // The title bar's cross and the CLOSE button both clear this local flag; open_ follows once the
  // window has been ended.
  bool open = true;
  if (!ImGui::Begin("Settings", &open,
                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) {
    // ImGui wants End() even when Begin() returns false, unlike popups, combos and tables, which
    // are ended only when they opened.
    ImGui::End();
    if (!open) open_ = false;
    return result;
  }
  const ImVec4 gold = ImGui::ColorConvertU32ToFloat4(UiStyle::kGold);
  for (Page page : {Page::kGeneral, Page::kControls}) {
    if (page != Page::kGeneral) ImGui::SameLine();
    const char* label =
        page == Page::kGeneral ? "GENERAL##settings-page" : "CONTROLS##settings-page";
    if (UiStyle::gameButton(
            label, ImVec2(180 * scale, 40 * scale),
            page == page_ ? UiStyle::kOrange : UiStyle::shade(UiStyle::kOrange, 0.5f))) {
      // The body below already draws the new page in this frame, while the window's size was
      // worked out from the old one and follows on the next draw. A wait for a key ends here, as
      // its row may no longer be in view.
      page_ = page;
      cancelCapture();
    }
  }
  // Flattened: the arrows and the pad move straight from the page buttons into the list.
  ImGui::BeginChild("settings-body", ImVec2(0, -(56 * scale)), false,
                    ImGuiWindowFlags_NavFlattened);
  ImGui::PushItemWidth(-1);

  if (page_ == Page::kControls)
    drawControls(scale, gold);
  else
    drawGeneral(scale, gold, window, result);
  ImGui::PopItemWidth();
  ImGui::EndChild();

  // The child above leaves 56 * scale for this row: 44 for the buttons and 12 for spacing. Taller
  // buttons need both numbers changed.
  if (UiStyle::gameButton("HELP##settings", ImVec2(180 * scale, 44 * scale), UiStyle::kBlue))
    result.showHelp = true;
  ImGui::SameLine();
  if (UiStyle::gameButton("CLOSE##settings", ImVec2(180 * scale, 44 * scale))) open = false;
  ImGui::End();
  if (!open) {
    open_ = false;
    // Without this, capturing() would stay true behind a closed screen and the next press would go
    // to a binding instead of the game.
    cancelCapture();
  }
  return result;
}

void SettingsScreen::startCapture(std::size_t index, bool replace) {
  // `index` counts through the whole of inputActions(), not the rows shown. A call during a wait
  // simply moves the wait to the new action.
  if (!bindings_ || index >= inputActions().size()) return;
  capturing_ = true;
  captureIndex_ = index;
  replace_ = replace;
  message_ = std::string("Press the key or controller button for ") + inputActions()[index].label +
             " (Esc cancels)";
}

void SettingsScreen::cancelCapture() {
  // Tabs, page buttons and closing call this whether or not a wait is on; without the check they
  // would replace the last outcome with "Nothing changed".
  if (!capturing_) return;
  capturing_ = false;
  message_ = "Nothing changed";
}

void SettingsScreen::takeCapture(const std::string& input, const std::string& label) {
  if (!capturing_ || !bindings_) return;
  // Tested before bindable(), so these two cancel whatever that says and can never be bound
  // through here.
  if (input == "escape" || input == "pad start") {
    cancelCapture();
    return;
  }
  // The wait stays on after an unusable key, so the player can press another without choosing SET
  // or ADD again.
  if (!InputBindings::bindable(input)) {
    message_ = (label.empty() ? std::string("That key") : label) +
               " is not one the game can use: press another (Esc cancels)";
    return;
  }
  capturing_ = false;
  // The text comes from the first case that fits: bind()'s own message, then a plain change ("Rear
  // brake now on Q"), then an input the action already had.
  const InputBindings::Outcome outcome = bindings_->bind(captureIndex_, input, replace_);
  const InputAction& action = inputActions()[captureIndex_];
  const std::string on = inputLabel(input);
  message_ = !outcome.message.empty() ? outcome.message
             : outcome.changed        ? std::string(action.label) + " now on " + on
                                      : std::string(action.label) + " was already on " + on;
}

void SettingsScreen::drawControls(float scale, const ImVec4& gold) {
  if (!bindings_) return;
  for (InputContext context : {InputContext::kCar, InputContext::kBike}) {
    if (context != InputContext::kCar) ImGui::SameLine();
    const bool shown = context == shownContext_;
    if (UiStyle::gameButton((std::string(contextLabel(context)) + "##bind-tab").c_str(),
                            ImVec2(160 * scale, 36 * scale),
                            shown ? UiStyle::kBlue : UiStyle::shade(UiStyle::kBlue, 0.55f))) {
      // Set before the rows are drawn, so the list switches in this same frame.
      shownContext_ = context;
      cancelCapture();
    }
  }
  // The line that says what happened, a conflict above all, stays in view over the list,
  // and keeps its place when empty so the rows do not jump under the pointer.
  const ImVec4 colour = capturing_ ? gold : ImVec4(0.8f, 0.9f, 1, 1);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  // The message goes through "%s" because it holds key labels: a percent sign in one would
  // otherwise be read as a format.
  ImGui::TextWrapped("%s", message_.empty() ? "Choose SET or ADD, then press the key or button."
                                            : message_.c_str());
  ImGui::PopStyleColor();
  const ImGuiTableFlags flags =
      ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_SizingStretchProp;
  if (ImGui::BeginTable("bindings", 4, flags)) {
    ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 1.6f);
    ImGui::TableSetupColumn("Keys", ImGuiTableColumnFlags_WidthStretch, 1.0f);
    ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthStretch, 1.1f);
    const ImGuiStyle& style = ImGui::GetStyle();
    // CLEAR is the longest of the three labels, so its width serves all of them. If it measures 35
    // with padding 4 at scale 1, a button is 43 wide and the column 3 * 43 + 2 * 4 = 137.
    const float buttonWidth = ImGui::CalcTextSize("CLEAR").x + 2 * style.FramePadding.x;
    const float gap = 4 * scale;
    ImGui::TableSetupColumn("##change", ImGuiTableColumnFlags_WidthFixed,
                            3 * buttonWidth + 2 * gap);
    ImGui::TableHeadersRow();
    const std::vector<InputAction>& actions = inputActions();
    for (std::size_t index = 0; index < actions.size(); ++index) {
      if (actions[index].context != shownContext_) continue;
      // Each row has the same three button labels; the index gives them separate IDs, so a click
      // reaches its own row.
      ImGui::PushID(static_cast<int>(index));
      ImGui::TableNextRow();
      const bool waiting = capturing_ && captureIndex_ == index;
      if (waiting)
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, UiStyle::shade(UiStyle::kOrange, 0.6f));
      ImGui::TableSetColumnIndex(0);
      ImGui::TextWrapped("%s", actions[index].label);
      ImGui::TableSetColumnIndex(1);
      ImGui::TextWrapped("%s", bindings_->keysText(index).c_str());
      ImGui::TableSetColumnIndex(2);
      ImGui::TextWrapped("%s", bindings_->padText(index).c_str());
      ImGui::TableSetColumnIndex(3);
      const ImVec2 small(buttonWidth, 0);
      if (ImGui::Button("SET", small)) startCapture(index, true);
      ImGui::SameLine(0, gap);
      if (ImGui::Button("ADD", small)) startCapture(index, false);
      ImGui::SameLine(0, gap);
      if (ImGui::Button("CLEAR", small)) {
        // Ends a wait on any row, not just this one, so a later press cannot bind an action the
        // player has moved on from.
        capturing_ = false;
        bindings_->clear(index);
        message_ = std::string(actions[index].label) + ": no key or button now";
      }
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  if (ImGui::Button("Restore the default keys and buttons", ImVec2(0, 0))) {
    // The wait is dropped first, so the next press does not alter the restored bindings.
    capturing_ = false;
    bindings_->restoreDefaults();
    message_ = "Every key and button is back as it came";
  }
}

}  // namespace frontend
