#pragma once

namespace promo {

/// Registers the promotion packages' component types, so scene files can name them
/// (idempotent). The analytics door has none yet.
void registerTypes();

}  // namespace promo
