/*
 * Registers Text's scene fields by name, each tied to its member and description; the component
 * holds data and does no layout or drawing itself.
 */
#include "engine/scene/ui/Text.h"

namespace engine {

SKYWAY_COMPONENT(Text, Component) {
  t.field("text", &Text::text, "the shown text");
  t.field("fontSize", &Text::fontSize, "font size, points");
  t.field("color", &Text::color, "RGBA colour, 0..1 each");
  t.field("alignment", &Text::alignment,
          "where the lines sit across the rectangle: \"left\", \"center\" or \"right\" (anything "
          "else reads as \"center\"); they are always centred from top to bottom");
}

}  // namespace engine
