#pragma once

namespace frontend {

/// The bar along the bottom of the window while a replay plays: the replay's time and
/// length, and buttons for the camera, pause, the speed, seeking ten seconds either way and
/// leaving. Two rows on a narrow (portrait) window. Nothing is drawn when no replay plays.
/// True while the mouse is over it, so the scene under it gets no click.
bool drawReplayBar(float scale);

}  // namespace frontend
