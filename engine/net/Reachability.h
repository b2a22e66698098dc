#pragma once

#include <string>

namespace engine {

/// How the device reaches the network, as a phone reports it.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

/// The network reachability query. The "reachability" app setting decides: "carrier",
/// "lan" and "none" force an answer (tests, kiosks, offline builds); "auto" asks the
/// system, which counts any network interface other than loopback that is up as a local
/// area network and a mobile-broadband one (wwan*) as a carrier network.
class Reachability {
 public:
  static NetworkReachability current();
  /// The system's own answer, as "auto" gives it.
  static NetworkReachability fromSystem();
  /// Forgets which unknown settings values were reported: each is reported once a
  /// process, and a test wants the process it starts from fresh.
  static void forgetReports();
};

}  // namespace engine
