/*
 * Makes the scene components known by asking each class for its static type; the results are
 * dropped, so the calls matter only for their side effect. A new component class that scene files
 * should name through this function needs both its include and its line here.
 */
#include "engine/scene/SceneComponentRegistration.h"

#include "engine/scene/anim/Animator.h"
#include "engine/scene/anim/Oscillator.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/scene/render/ParticleSystem.h"
#include "engine/scene/render/SpriteRenderer.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"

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
  Oscillator::staticType();
  MeshRenderer::staticType();
  ParticleSystem::staticType();
  SpriteRenderer::staticType();
}

}  // namespace engine
