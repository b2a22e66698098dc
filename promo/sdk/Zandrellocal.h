#pragma once

#include <string>

#include "promo/sdk/ConfigKind.h"
#include "promo/sdk/PelloryNetworkHandlerDelegate.h"

/// Drives the ad SDK's configuration sequence once per program run, inside a window of
/// `scenetime` seconds after the first scene starts: the packaged configuration, then the
/// account request, then the global request, then the icon pre-loader. Its `xmltype`, the
/// kind of configuration being handled, comes from ConfigKind.
class Zandrellocal : public PelloryAdSdk::PelloryNetworkHandlerDelegate,
                     public PelloryAdSdk::ConfigKind {
  SKYWAY_COMPONENT_DECL(Zandrellocal)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Zandrellocal.cpp.
  static bool onetimecall;
  static bool onetimetimer;
  /// The live instance (the last one that woke), or null.
  static Zandrellocal* live;

  std::string filePath;
  std::string result;
  bool firstcheck = true;
  bool secondcheck = true;
  bool thirdcheck = true;
  float time = 0;
  float scenetime = 10;
  bool NetConnected = false;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void NetworkCallFailure(const std::string& errorMsg) override;
  void NetworkCallSuccess(const std::string& data) override;
  /// `UR` while the configuration being handled is the global one, `AUR` while it is the
  /// account one.
  std::optional<std::string> nextConfigUrl() const override;
  void setnextscentimer(float settime) { scenetime = settime; }

  /// Back to the values of program start (tests).
  static void resetProgramState();

 private:
  engine::Routine readPackagedFile();
  engine::Routine probeConnectivity();
  void takePackagedText(const std::string& text);
  void configureRequest();
};
