#pragma once

namespace test {

/// Registers the component types of every module the test binary links, as the game does
/// at start-up (each test binary defines it).
void registerTypes();

}  // namespace test
