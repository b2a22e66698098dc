/*
 * Polls one store key each frame and writes it to the Text beside it, remembering the last value
 * written to skip needless rewrites.
 */
#include "game/flow/StoredIntLabel.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ui/Text.h"
#include "engine/services/Store.h"

void StoredIntLabel::onEnable() {
  // A label switched on again (a panel opening) may have missed changes while it was off.
  refresh(true);
}

void StoredIntLabel::lateUpdate() {
  refresh(false);
}

void StoredIntLabel::refresh(bool force) {
  if (key.empty()) return;
  int value = engine::Store::getInt(key);
  // Without written_, a first value of 0 would match the initial shown_ and never be displayed.
  if (!force && written_ && value == shown_) return;
  auto* label = gameObject().getComponent<engine::Text>();
  // Returning before the value is recorded means the next frame tries again.
  if (!label) return;
  label->text = prefix + engine::mathf::formatInt(value);
  shown_ = value;
  written_ = true;
}

SKYWAY_COMPONENT(StoredIntLabel, engine::Component) {
  t.field("key", &StoredIntLabel::key, "the store key shown (\"cashin\" for the coin balance)");
  t.field("prefix", &StoredIntLabel::prefix,
          "put before the number (the gameplay coin label starts with a space)");
}
