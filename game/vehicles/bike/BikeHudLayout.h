#pragma once

/// Where the motorbike's immediate-mode dashboard sits, in the 720-high logical screen. The
/// dials and their texts keep to the bottom-right corner, left of the right stick, and the
/// help lines start right of the back button in the top-left corner: laid out together with
/// the touch controls of the riding area's scene (tools/make_bike_scene.py), so that none of
/// them lies over another at 1280 x 720, and each stays by its corner on other shapes.
namespace bike_hud {

/// On a screen narrower than this (portrait, say) the dials no longer fit between the two
/// sticks, so the whole dashboard stands above them, by kNarrowLift.
inline constexpr float kNarrowWidth = 900, kNarrowLift = 250;

/// A rectangle's top-left corner as distances left of the screen's right edge and up from
/// its bottom edge, pixels.
struct FromBottomRight {
  float left, up;
  float x(float screenWidth) const { return screenWidth - left; }
  float y(float screenWidth, float screenHeight) const {
    return screenHeight - up - (screenWidth < kNarrowWidth ? kNarrowLift : 0);
  }
};

inline constexpr FromBottomRight kSpeedText{375, 235};
inline constexpr FromBottomRight kGearText{515, 265};
inline constexpr FromBottomRight kEspText{580, 260};
inline constexpr FromBottomRight kReverseText{580, 220};
inline constexpr FromBottomRight kSpeedDial{400, 150};
inline constexpr FromBottomRight kRevDial{580, 180};

/// Left edge of the help lines, pixels from the screen's left: clear of the back button.
inline constexpr float kHelpLeft = 120;
/// On a narrow screen the help lines would run under the window's help button at the top
/// middle: they move down, under the ESP and REV buttons, to the left edge.
inline constexpr float kNarrowHelpLeft = 20, kNarrowHelpDrop = 290;

}  // namespace bike_hud
