/*
 * Describes the test components' fields and operations by name, and keeps the single journal that
 * Probe objects write to.
 */
#include "support/Probe.h"

namespace testing_support {

// Built on the first call and shared by the whole process, so entries outlive the probes.
std::vector<std::string>& Probe::journal() {
  static std::vector<std::string> j;
  return j;
}

SKYWAY_COMPONENT(Probe, engine::Component) {
  t.field("label", &Probe::label, "journal label");
  t.field("other", &Probe::other, "another object");
  t.field("others", &Probe::others, "more objects");
  t.field("updates", &Probe::updates, "update calls");
  t.field("speed", &Probe::speed, "a number, m/s");
  t.operation("Ping", &Probe::Ping);
}

SKYWAY_COMPONENT(Quiet, engine::Component) {}

}  // namespace testing_support
