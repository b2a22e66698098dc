#pragma once

#include <string>

#include "engine/core/Component.h"

/// The first screen: asks once for the advertising consent (two panels, unticked and
/// ticked), shows the splash, and opens the main menu 6 s of game time later.
class AdsConsentFirstController : public engine::Component {
  SKYWAY_COMPONENT_DECL(AdsConsentFirstController)

 public:
  // Scene fields: each one's doc and unit are its string in the table in
  // AdsConsentFirstController.cpp.
  engine::Ref<engine::GameObject> consentad_untickpanel;
  engine::Ref<engine::GameObject> consenttad_tickpanel;
  engine::Ref<engine::GameObject> UserSplash;
  std::string imagePath1, imagePath2;
  static int firstcount;

  /// The player has accepted the advertising consent (and not withdrawn it since).
  static bool consentGiven();
  /// Withdraws it: the consent panels ask again at the next start. The settings screen
  /// offers this outside the first scene; `On_withdraw` does the same from a scene button.
  static void withdrawConsent();

  void start() override;
  /// Lets go of the splash and consent pictures: the first screen is the only one that
  /// shows them.
  void onDestroy() override;

  void On_tickbutton();
  void On_Untickbutton();
  void On_consentokbutton();
  void On_withdraw();
  void On_consentokMainbutton();

  /// Loads the splash and the two consent pictures (a first start).
  engine::Routine loadConsentScreen();
  /// Loads the splash (consent given before).
  engine::Routine loadSplash();
  /// Splash, banner, 6 s of game time, then the main menu (build index 1).
  engine::Routine gotoMenu();
};
