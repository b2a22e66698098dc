/*
 * Defines the one shared configuration kind, which starts at 0, local.
 */
#include "promo/sdk/ConfigKind.h"

namespace PelloryAdSdk {

int ConfigKind::xmltype = 0;

}  // namespace PelloryAdSdk
