#pragma once

// The physics world's tables of bodies, colliders and wheels. A destroyed entry's slot is
// handed out again, so a world that keeps loading and unloading scenes stays as small (and its
// per-step walks as short) as the most it ever held at once.
//
// An id is the slot number (1-based, low kSlotBits bits) and the slot's generation (high bits),
// bumped at every reuse: an id kept after its entry was destroyed finds nothing rather than the
// slot's next occupant. Generations wrap after kGenerations reuses of one slot.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics {

inline constexpr int kSlotBits = 20;
inline constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
inline constexpr std::uint32_t kGenerations = 1u << (32 - kSlotBits);

template <class T>
class Slots {
 public:
  T* find(std::uint32_t id) const {
    std::uint32_t slot = id & kSlotMask;
    if (slot == 0 || slot > items_.size()) return nullptr;
    T* item = items_[slot - 1].get();
    return item && item->id == id ? item : nullptr;
  }

  // Stores the entry in a free slot (the most recently freed one first, so the order is the
  // same on every run) and gives it its id. Returns nullptr when every slot is taken.
  T* add(std::unique_ptr<T> item) {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (items_.size() >= kSlotMask) return nullptr;
      items_.emplace_back();
      generations_.push_back(0);
      slot = static_cast<std::uint32_t>(items_.size());
    }
    std::uint32_t& generation = generations_[slot - 1];
    generation = (generation + 1) % kGenerations;
    item->id = slot | generation << kSlotBits;
    items_[slot - 1] = std::move(item);
    ++live_;
    return items_[slot - 1].get();
  }

  void remove(std::uint32_t id) {
    if (!find(id)) return;
    std::uint32_t slot = id & kSlotMask;
    items_[slot - 1].reset();
    free_.push_back(slot);
    --live_;
  }

  // Walks every slot, empty ones as nullptr, in slot order.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  int slotCount() const { return static_cast<int>(items_.size()); }
  int liveCount() const { return live_; }

 private:
  std::vector<std::unique_ptr<T>> items_;
  std::vector<std::uint32_t> generations_;  // of the id last handed out, by slot - 1
  std::vector<std::uint32_t> free_;         // slot numbers ready for reuse
  int live_ = 0;
};

}  // namespace engine::physics
