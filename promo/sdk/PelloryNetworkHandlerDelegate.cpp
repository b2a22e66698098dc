/*
 * Registers the delegate as an abstract component type that lists no fields.
 */
#include "promo/sdk/PelloryNetworkHandlerDelegate.h"

namespace PelloryAdSdk {

SKYWAY_ABSTRACT_COMPONENT(PelloryNetworkHandlerDelegate, engine::Component) {}

}  // namespace PelloryAdSdk
