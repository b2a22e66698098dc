/*
 * Asks each scene component for its static type, which puts it in the type registry under its
 * name. Run this before loading scenes: the loader of button calls, for one, looks component names
 * up there and refuses a name it does not find.
 */
#include "engine/ui/SceneComponentRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Oscillator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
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
  Oscillator::staticType();
  MeshRenderer::staticType();
  ParticleSystem::staticType();
  SpriteRenderer::staticType();
}

}  // namespace engine
