#pragma once

/// The coin balance and the level counters of the store. The store is not validated and a
/// balance can grow without end (every watched video pays), so every change stops at the
/// ends of the 32-bit range instead of wrapping round: a rich player never finds a negative
/// balance, and a level number never jumps from one end of the range to the other.
namespace stored_counters {

/// value + amount, held within the 32-bit signed range.
int addSaturated(int value, int amount);

/// Reads the integer key, adds `amount` without wrapping, writes the sum and returns it.
int addToKey(const char* key, int amount);

}  // namespace stored_counters
