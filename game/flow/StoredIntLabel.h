#pragma once

#include <string>

#include "engine/core/Component.h"

/// Shows an integer of the store on the Text of its own object, as the store holds it now.
/// Every payment and purchase writes the store from a different place (the video reward,
/// the finish award, the bonus count, the shop); the label reads the store once a frame,
/// after everything else has run, and rewrites its text only when the value has changed,
/// so no writer has to know which labels show its key.
class StoredIntLabel : public engine::Component {
  SKYWAY_COMPONENT_DECL(StoredIntLabel)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in StoredIntLabel.cpp.
  std::string key;
  std::string prefix;

  void onEnable() override;
  void lateUpdate() override;

 private:
  void refresh(bool force);

  /// The value the text shows; none written yet before the first refresh.
  int shown_ = 0;
  bool written_ = false;
};
