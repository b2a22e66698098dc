#include "engine/ui/SceneComponentRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void registerSceneComponentTypes() {
  RectTransform::staticType();
  Text::staticType();
  Image::staticType();
  Button::staticType();
  Slider::staticType();
  AudioSource::staticType();
  Animator::staticType();
  Camera::staticType();
}

}  // namespace engine
