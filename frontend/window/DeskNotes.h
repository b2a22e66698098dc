#pragma once

#include <string>
#include <vector>

namespace frontend {

/// The window's title and icon, named once here. The icon is a packaged picture, a path
/// under the packaged data folder.
inline constexpr const char* kWindowTitle = "Skyway Stunts";
inline constexpr const char* kWindowIcon = "icons/skyway-128.png";

/// The small notes the front end puts over the game: the frame-rate overlay at the top centre
/// (under the help button), and a toast along the bottom (where a screenshot went). Both are drawn
/// through ImGui within its frame, sized by `scale` as our other screens are.
namespace desk_notes {

void drawFrameRate(const std::vector<std::string>& lines, float scale);
/// `fade` 0..1: the toast's opacity, so it leaves gently.
void drawToast(const std::string& text, float fade, float scale);

}  // namespace desk_notes
}  // namespace frontend
