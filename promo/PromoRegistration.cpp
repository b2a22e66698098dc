#include "promo/PromoRegistration.h"

namespace promo {

void registerTypes() {
  // One line per component type of the promotion packages (X::staticType();).
}

}  // namespace promo
