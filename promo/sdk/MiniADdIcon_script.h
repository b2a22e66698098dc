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

  /// Rotation is wanted (cleared when the object has no child).
  bool switchadicon = false;
  /// Address of the first icon's picture.
  std::string url;
  /// Store link of the shown icon.
  std::string miniicon_url;
  /// Store package id of the shown icon.
  std::string tempaddpackage;
  /// Mesh used when the object displays through a mesh renderer.
  std::string quadmesh;
  /// Store package id and picture address of the next icon.
  std::string switchtempaddpackage;
  std::string switchurl;
  /// Sprites of the shown and of the next icon.
  std::string tempaddsprite;
  std::string switchtempaddsprite;
  /// The first icon has been chosen and its loading started.
  bool checkurl = false;
  /// Address chosen for the first icon, not yet loading.
  std::string tempurl;
  /// The object has a display (UI image, mesh renderer or sprite renderer).
  bool checkshowadd = false;
  /// The next icon is loaded and ready.
  bool isNicon = false;
  /// A switch is due and waits for the next icon.
  bool isTransicon = false;
  /// The first child, whose UI image shows the next icon.
  engine::Ref<engine::GameObject> child;
  /// Length of the slide, local units (pixels for a UI icon).
  float journeyLength = 0;
  /// Slide speed, local units per second of real time.
  float speed = 200;
  /// Real time at which the current slide began, s.
  float startTime = 0;
  /// Local positions at which a slide starts and ends.
  engine::Vector3 startMarker, endMarker;
  /// A slide is running.
  bool checktransition = false;
  /// Kept from the SDK; not read.
  bool lerpiconcheck = true;
  /// Draws made so far while picking a next icon.
  int recursivecalls = 0;

  void start() override;
  void onEnable() override;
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
  void markReady(const std::string& sprite);
  std::string drawAddress() const;
};
