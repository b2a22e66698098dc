#pragma once

namespace PelloryAdSdk {

/// The kind of configuration being handled: 0 local (the packaged file), 2 account,
/// 1 global. The component that sends the requests owns it as its `xmltype`; the parser,
/// which sits below that component, advances it after each text. Kept down here so that
/// both reach it and neither reaches up.
struct ConfigKind {
  static int xmltype;
};

}  // namespace PelloryAdSdk
