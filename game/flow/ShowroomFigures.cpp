/*
 * Every frame, in the late pass, this looks up the displayed model through the gameplay handler's
 * index, takes its car figures and pushes them into three bars and a label. Nothing is kept
 * between frames, so a changed index needs no notification. A missing handler, model or figures
 * component leaves the pointer null, which gives zeros and an empty word.
 */
#include "game/flow/ShowroomFigures.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"
#include "game/flow/GamePlayHandler.h"
#include "packages/vehicles/CarFigures.h"

namespace {

void show(const engine::Ref<engine::Slider>& bar, float value) {
  if (engine::Slider* s = bar.get()) s->setValue(value);
}

}  // namespace

void ShowroomFigures::lateUpdate() {
  const engine::vehicles::CarFigures* figures = nullptr;
  if (GamePlayHandler* handler = GamePlayHandler::inst.get()) {
    int k = handler->ModleNum;
    // With three models only 0 to 2 pass; other indices count as no model.
    if (k >= 0 && k < static_cast<int>(handler->CarModle.size()))
      if (engine::GameObject* model = handler->CarModle[static_cast<size_t>(k)].get())
        figures = model->getComponent<engine::vehicles::CarFigures>();
  }
  show(speedBar, figures ? figures->speed : 0);
  show(accelerationBar, figures ? figures->acceleration : 0);
  show(gripBar, figures ? figures->grip : 0);
  if (engine::Text* label = classText.get()) {
    std::string word = figures ? figures->carClass : "";
    // std::toupper is undefined for negative values other than EOF, hence the unsigned char step.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label->text = word;
  }
}

SKYWAY_COMPONENT(ShowroomFigures, engine::Component) {
  t.field("speedBar", &ShowroomFigures::speedBar, "bar of the shown model's top speed");
  t.field("accelerationBar", &ShowroomFigures::accelerationBar,
          "bar of the shown model's acceleration");
  t.field("gripBar", &ShowroomFigures::gripBar, "bar of the shown model's grip");
  t.field("classText", &ShowroomFigures::classText, "the shown model's class, in capitals");
}
