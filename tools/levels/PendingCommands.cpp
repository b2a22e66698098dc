// Stand-ins for the commands still being written: each says so and fails. The real command
// in its own file replaces its stand-in at link time (these are weak definitions).

#include <cstdio>

#include "tools/levels/LevelTool.h"

namespace levels {

namespace {
int notYet(const char* command) {
  std::fprintf(stderr, "skyway-levels: %s is not available yet\n", command);
  return 1;
}
}  // namespace

__attribute__((weak)) int runDraw(Args) {
  return notYet("draw");
}
__attribute__((weak)) int runReport(Args) {
  return notYet("report");
}
__attribute__((weak)) int runProve(Args) {
  return notYet("prove");
}

}  // namespace levels
