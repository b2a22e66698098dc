#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The menu scene names engine UI types that no game code mentions. The engine is a static
// library, so their registration would be left out of the link; asking for their tables
// here pulls them in with the game library.
namespace {
[[maybe_unused]] const bool menuSceneTypesLinked =
    (engine::RectTransform::staticType(), engine::Image::staticType(), true);
}  // namespace
