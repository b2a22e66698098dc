/*
 * Registers the game's modules before running the benchmarks; arguments left unrecognized end it
 * with 1.
 */
#include <benchmark/benchmark.h>

#include "game/GameRegistration.h"

int main(int argc, char** argv) {
  game::registerEveryModule();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
