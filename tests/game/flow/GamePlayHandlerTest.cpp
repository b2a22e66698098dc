#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/vehicles/DrivingButtons.h"
#include "game/flow/GamePlayHandler.h"

TEST(GamePlayHandlerFlags, DrivingButtonsCloseTheSettingsDrawerFlag) {
  engine::World world;
  auto* buttons = world.createObject("Controls")->addComponent<engine::vehicles::DrivingButtons>();
  for (auto change : {&engine::vehicles::DrivingButtons::ChangeCamera,
                      &engine::vehicles::DrivingButtons::ChangeControlType}) {
    GamePlayHandler::tfunction = true;
    (buttons->*change)();
    EXPECT_FALSE(GamePlayHandler::tfunction);
  }
  EXPECT_FALSE(GamePlayHandler::isnextClick);  // false at process start
}
