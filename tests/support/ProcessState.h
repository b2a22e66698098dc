#pragma once

namespace test {

/// Puts every piece of state the process keeps outside a world back as a fresh process has
/// it: input, screen and banner strip, the application's flags, paths and settings, the
/// store (in memory, empty), the log (no file, no echo, nothing recent), analytics events,
/// the listener's volume, the sky, the click observer, the immediate-mode GUI's frame, the
/// registered pictures, the reports made once a process, the ad and messaging services and
/// the car's stop flag; then the statics of the other modules the binary links. A test
/// that leaves any of them changed cannot change the next test's outcome.
///
/// Time scale and held time are not here: they belong to the world, and go with it.
///
/// Every test binary runs it before each test (support/TestMain.cpp); a fixture calls it
/// again where it must start from a clean process part way through.
void resetProcessState();

/// The part of resetProcessState() for the modules above the engine: each test binary
/// defines it beside registerTypes(), for the modules it links.
void resetModuleState();

}  // namespace test
