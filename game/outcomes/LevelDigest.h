#pragma once

#include <string>

/// The fingerprint of a level's data as the game drives it: lowercase hex SHA-256 over the
/// level's track file (the level object's `levels/<Mode><NN>.json` under the packaged data)
/// and its row of the set-up tables (which track, the finish, the boundary, the sky). Two
/// builds give the same text exactly when the level would be driven on the same ground.
/// `mode` is the stored mode (0 Ramps .. 4 Multi), `level` the zero-based level number; an
/// unknown level or an unreadable file gives an empty text.
std::string levelDigest(int mode, int level);
