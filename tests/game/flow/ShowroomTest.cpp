/*
 * Drives the showroom through its handler and checks what the player would see on the canvas
 * together with what ends up in the store. Tests write the store keys first (MNum for the model on
 * display, cashin for the coins, car plus a number for ownership), then load a level and call the
 * handler's button methods directly. Where a test sets ModleNum by hand, CarCheck has to follow
 * before the lock and the label are read. Messages and forward steps finish only as game time
 * passes, so frames must run before their results are checked.
 */
#include "GamePlayFixture.h"
#include "packages/vehicles/CarAIDriver.h"

using namespace engine;
using flow_tests::GamePlayFixture;

namespace {

// One row of the expected price list. Price and label are checked separately and need not agree:
// model 3 takes 2500 coins under the label " 3000". The leading space is part of the text
// compared.
struct ShopEntry {
  int model;
  int price;
  const char* label;
};

// The shop's price list: what a purchase takes, and the fixed label the locked model shows.
const ShopEntry kShop[] = {
    {1, 1500, " 1500"},    {2, 2000, " 2000"},    {3, 2500, " 3000"},   {4, 3000, " 3500"},
    {5, 3500, " 4000"},    {6, 4000, " 4500"},    {7, 4500, " 1500"},   {8, 5000, " 5000"},
    {9, 6000, " 6000"},    {10, 15000, " 7000"},  {11, 15000, " 8500"}, {12, 15000, " 10000"},
    {13, 15000, " 12000"}, {14, 15000, " 14500"}, {15, 15000, "15000"}, {16, 15000, "15000"},
    {17, 15000, "15000"},  {18, 15000, "15000"},  {19, 15000, "15000"}, {20, 15000, "15000"},
    {21, 15000, "15000"},  {22, 15000, "15000"},  {23, 15000, "15000"}, {24, 15000, "15000"},
    {25, 15000, "15000"},  {26, 15000, "15000"},
};

std::string keyOf(int model) {
  return "car" + std::to_string(model);
}

}  // namespace

class Showroom : public GamePlayFixture {
 protected:
  /// Loads a Ramps level with `model` on display.
  void loadWith(int model) {
    // Stored ahead of the load, which picks the model to display from it. Other keys set before
    // this call are kept, so tests can prepare coins and ownership first.
    Store::setInt("MNum", model);
    load(0, 0);
  }

  std::string label() { return handler().CashRequired->text; }
  // Reads the state from the buy button and also checks, on every call, that the Select button
  // shows the opposite and the lock image the same.
  bool locked() {
    bool buy = shown("Canvas/CarSelectionPanel/buybtn");
    EXPECT_EQ(buy, !shown("Canvas/CarSelectionPanel/Selectbtn"));
    EXPECT_EQ(buy, shown("Canvas/CarSelectionPanel/LockImage"));
    return buy;
  }

  /// The models on display, by index.
  std::vector<int> modelsShown(int count = 27) {
    std::vector<int> on;
    for (int i = 0; i < count; ++i)
      if (shown("Showroom/Model" + std::to_string(i))) on.push_back(i);
    return on;
  }
};

TEST_F(Showroom, EveryModelForSaleShowsItsLabelAndSellsAtItsPriceOnly) {
  loadWith(0);
  GamePlayHandler& shop = handler();
  for (const ShopEntry& e : kShop) {
    std::string what = "model " + std::to_string(e.model);
    // Jumps straight to the model without stepping through the list, so no wait is involved;
    // CarCheck then brings the lock and the label up to date.
    shop.ModleNum = e.model;
    shop.CarCheck();
    EXPECT_TRUE(locked()) << what;
    EXPECT_EQ(label(), e.label) << what;

    // One coin short, 1499 for model 1, must leave both the coins and the ownership key as they
    // were. This half comes first because the purchase below unlocks the model.
    Store::setInt("cashin", e.price - 1);
    shop.buyCars();
    EXPECT_TRUE(shown("Canvas/LowCashText")) << what;
    EXPECT_FALSE(shown("Canvas/PurchasedText")) << what;
    EXPECT_EQ(Store::getInt("cashin"), e.price - 1) << what;
    EXPECT_EQ(Store::getInt(keyOf(e.model)), 0) << what;
    EXPECT_TRUE(locked()) << what;
    // Runs just past the three seconds a message stays, so that it is gone before the next attempt
    // is judged.
    runSeconds(3.1);
    EXPECT_FALSE(shown("Canvas/LowCashText")) << what;

    Store::setInt("cashin", e.price);
    // Having exactly the price is enough: the coins drop to 0, the key becomes 1 and the lock
    // opens without another CarCheck.
    shop.buyCars();
    EXPECT_EQ(Store::getInt("cashin"), 0) << what;
    EXPECT_EQ(Store::getInt(keyOf(e.model)), 1) << what;
    EXPECT_EQ(shop.cash->text, " 0") << what;
    EXPECT_TRUE(shown("Canvas/PurchasedText")) << what;
    EXPECT_FALSE(locked()) << what;
    runSeconds(3.1);
    EXPECT_FALSE(shown("Canvas/PurchasedText")) << what;
  }
}

TEST_F(Showroom, TheMessagesStayThreeSecondsOfGameTime) {
  Store::setInt("cashin", 100);
  loadWith(0);
  handler().ModleNum = 1;
  handler().buyCars();
  runSeconds(2.9);
  EXPECT_TRUE(shown("Canvas/LowCashText"));
  Time::setTimeScale(0);
  runSeconds(5);
  EXPECT_TRUE(shown("Canvas/LowCashText")) << "the wait stands still while the game is paused";
  Time::setTimeScale(1);
  // Together with the 2.9 seconds before the pause this makes 3.1, so the message ends only if the
  // paused time was not counted.
  runSeconds(0.2);
  EXPECT_FALSE(shown("Canvas/LowCashText"));
}

TEST_F(Showroom, TheFreeModelAndModelsPastThePriceListAreNotSold) {
  flow_tests::SceneShape shape;
  // Gives the scene an index 27, one past the last entry of the price list. The scene has to be
  // written before it is loaded.
  shape.models = 28;
  writeScene(shape);
  Store::setInt("cashin", 100000);
  loadWith(0);
  GamePlayHandler& shop = handler();
  shop.buyCars();  // model 0: always owned, never for sale
  EXPECT_TRUE(shown("Canvas/LowCashText"));
  EXPECT_FALSE(locked());
  EXPECT_EQ(Store::getInt("cashin"), 100000);

  shop.ModleNum = 27;  // past the price list: no key, not owned, label left as it was
  shop.CarCheck();
  EXPECT_TRUE(locked());
  EXPECT_EQ(label(), "price");
  shop.buyCars();
  EXPECT_EQ(Store::getInt("cashin"), 100000);
  EXPECT_TRUE(locked());
  EXPECT_EQ(Store::getInt("car27"), 0);
}

TEST_F(Showroom, OnlyAKeyOfExactlyOneOwnsAModel) {
  loadWith(0);
  // Neither another positive number nor a negative one counts as owned; 0 is also what a key never
  // written reads as.
  for (int value : {2, -1, 0}) {
    Store::setInt("car3", value);
    handler().ModleNum = 3;
    handler().CarCheck();
    EXPECT_TRUE(locked()) << value;
  }
  Store::setInt("car3", 1);
  handler().CarCheck();
  EXPECT_FALSE(locked());
}

TEST_F(Showroom, SteppingForwardKeepsTheOldModelUntilTheWaitEndsBackHidesItAtOnce) {
  loadWith(0);
  GamePlayHandler& shop = handler();
  // Forward leaves the old model up until the next frame, whereas back, further down, leaves the
  // stand empty for that frame.
  shop.NextModleBtn();
  EXPECT_EQ(modelsShown(), std::vector<int>{0});
  frame();
  EXPECT_EQ(modelsShown(), std::vector<int>{1});
  EXPECT_EQ(shop.ModleNum, 1);
  EXPECT_TRUE(locked()) << "model 1 is not owned";

  shop.PreviousModleBtn();
  EXPECT_TRUE(modelsShown().empty());
  frame();
  EXPECT_EQ(modelsShown(), std::vector<int>{0});
  EXPECT_EQ(shop.ModleNum, 0);
  EXPECT_FALSE(locked());
}

TEST_F(Showroom, SteppingPastEitherEndWrapsAtOnce) {
  loadWith(0);
  GamePlayHandler& shop = handler();
  // No frame runs after either press: crossing an end of the list changes the model, the index and
  // the lock within the call itself.
  shop.PreviousModleBtn();
  EXPECT_EQ(modelsShown(), std::vector<int>{26});
  EXPECT_EQ(shop.ModleNum, 26);
  EXPECT_TRUE(locked());
  EXPECT_EQ(label(), "15000");
  shop.NextModleBtn();
  EXPECT_EQ(modelsShown(), std::vector<int>{0});
  EXPECT_EQ(shop.ModleNum, 0);
  EXPECT_FALSE(locked());
}

TEST_F(Showroom, QuickSecondStepsNeverLeaveTheList) {
  struct Case {
    int from;
    bool forward;
    int presses;
  };
  for (Case c : {Case{25, true, 2}, Case{24, true, 5}, Case{1, false, 2}, Case{2, false, 4}}) {
    std::string what = "from " + std::to_string(c.from) + (c.forward ? " forward x" : " back x") +
                       std::to_string(c.presses);
    loadWith(c.from);
    GamePlayHandler& shop = handler();
    // No frame runs between the presses, so a later one can arrive while an earlier step is still
    // waiting. The cases start close enough to an end for the presses to cross it.
    for (int i = 0; i < c.presses; ++i) c.forward ? shop.NextModleBtn() : shop.PreviousModleBtn();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_GE(shop.ModleNum, 0) << what;
    EXPECT_LT(shop.ModleNum, 27) << what;
    // The index and the model on display must agree once the waits are over, with exactly one
    // model visible.
    EXPECT_EQ(modelsShown(), std::vector<int>{shop.ModleNum}) << what;
    // Searching backwards from position 0 can match only at the start, so this rejects lines that
    // begin with "error:" and ignores the word elsewhere.
    for (const std::string& line : logLines()) EXPECT_NE(line.rfind("error:", 0), 0u) << line;
  }
}

TEST_F(Showroom, SelectingStoresTheModelStartsTheDriveAndTheRivals) {
  for (bool multi : {false, true}) {
    Store::setInt("car5", 1);
    loadWith(0);
    handler().ModleNum = 5;
    MainMenuHandler::ismultiplayer = multi;
    handler().ModleSelctionBtn();
    EXPECT_EQ(Store::getInt("MNum"), 5);
    EXPECT_FALSE(shown("Canvas/CarSelectionPanel"));
    EXPECT_TRUE(shown("Canvas/RcPanel"));
    EXPECT_TRUE(shown("rccam"));
    EXPECT_FALSE(shown("carscam"));
    EXPECT_TRUE(shown("Rivals/Car0"));
    for (int i = 0; i < 12; ++i) {
      std::string car = "Rivals/Car" + std::to_string(i);
      // Car0 is driven only in Multi, while the other eleven have their drivers switched on in
      // both modes, although their objects are still inactive.
      EXPECT_EQ(at(car).getComponent<vehicles::CarAIDriver>()->enabled(), i > 0 || multi)
          << car << (multi ? " in Multi" : "");
      if (i > 0) {
        EXPECT_FALSE(shown(car)) << car << " stays off until a marker brings it in";
      }
    }
    // Loads again without touching MNum, so model 5 appears only if the selection was stored.
    load();  // the next load shows the selected model
    EXPECT_EQ(modelsShown(), std::vector<int>{5});
  }
}
