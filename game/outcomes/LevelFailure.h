#pragma once

/// Whether the level in play has failed. Every hazard marks it the moment it fails the
/// level, and the finish reads it: a car that rolls on under the fail panel, or is pushed
/// there by the crash, has still failed and is neither paid nor given the completion. A
/// scene load lowers it, so each drive starts unfailed.
namespace level_failure {

/// The level in play has failed.
void mark();
/// Whether a hazard has failed the level in play since the scene was loaded.
bool marked();

}  // namespace level_failure
