#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

/// The cross-promotion icon: shows one of the promoted apps (from ZandrelAds.arlist),
/// rotates to others with a slide in real time, opens the shown app's store page on a tap
/// and hides for 11 s of game time on its close button. Icons come from the icon cache,
/// or are downloaded once and cached.
class MiniADdIcon_script : public engine::Component {
  SKYWAY_COMPONENT_DECL(MiniADdIcon_script)

 public:
  /// Largest number of draws when picking a next icon; the last is taken even if it
  /// repeats the shown one.
  static constexpr int kMaxDraws = 13;
  /// Game seconds the icon stays hidden after its close button.
  static constexpr float kHideSeconds = 11;

  // Scene fields: each one's doc, unit included, is its string in the table in
  // MiniADdIcon_script.cpp.
  bool switchadicon = false;
  std::string url;
  std::string miniicon_url;
  std::string tempaddpackage;
  std::string quadmesh;
  std::string switchtempaddpackage;
  std::string switchurl;
  std::string tempaddsprite;
  std::string switchtempaddsprite;
  bool checkurl = false;
  std::string tempurl;
  bool checkshowadd = false;
  bool isNicon = false;
  bool isTransicon = false;
  engine::Ref<engine::GameObject> child;
  float journeyLength = 0;
  float speed = 200;
  float startTime = 0;
  engine::Vector3 startMarker, endMarker;
  bool checktransition = false;
  bool lerpiconcheck = true;
  int recursivecalls = 0;

  void start() override;
  void onEnable() override;
  void onDestroy() override;
  void onGUI() override;

  void OnMiniaddicon();
  void OnCrossbtn();
  void OnthisObject();

  engine::Routine CallManageRoutine(float sec);
  engine::Routine CallswitchRoutine(float sec);
  void ManageswitchController();
  void switchicontransitionmanager();
  void do_transition();
  void rearrangethings();

  /// Loads and shows the first icon.
  engine::Routine GetAddPackage();
  /// Loads the next icon into the child.
  engine::Routine temporaryload_icon();

  /// The store package id of an icon address: its last part without the extension.
  static std::string GetProductName(const std::string& getstringname);

 private:
  engine::Vector3 localPosition() const;
  void setLocalPosition(engine::Vector3 p);
  void show(const std::string& sprite);
  /// Makes `sprite` the shown icon's, holding its picture and letting the last one's go.
  void holdShown(const std::string& sprite);
  void markReady(const std::string& sprite);
  std::string drawAddress() const;
};
