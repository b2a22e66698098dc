/*
 * Keeps the one shared panel, built on the first global() call.
 */
#include "engine/services/PlaybackPanel.h"

namespace engine {

PlaybackPanel& PlaybackPanel::global() {
  static PlaybackPanel panel;
  return panel;
}

}  // namespace engine
