#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class GameObject;
class Component;

/// Thrown when code uses a reference that reads as none (never set, or its target was
/// destroyed). The engine catches it around every hook and logs it, so one broken
/// reference costs one callback, not the process.
class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
bool isDestroyed(const GameObject* object);
bool isDestroyed(const Component* component);
}  // namespace detail

/// A reference to a scene object or component that reads as none once the target is
/// destroyed, instead of dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : target_(target), raw_(target.get()) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.target_), raw_(other.raw_) {}
  /// Builds a reference from a raw pointer owned by the engine (nullptr gives none).
  static Ref fromRaw(T* raw);

  /// The target, or nullptr when there is none.
  T* get() const {
    // Alive while anything still owns it: asking that reads one count, where taking a
    // share to look at it writes the count twice, and the game asks on every step.
    if (!raw_ || target_.expired() || detail::isDestroyed(raw_)) return nullptr;
    return raw_;
  }
  /// The target; a reference that reads as none throws NullReferenceError.
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  T* checked() const {
    T* p = get();
    if (!p) throw NullReferenceError("a reference that is not set or whose target was destroyed");
    return p;
  }
  template <class U>
  friend class Ref;
  std::weak_ptr<T> target_;
  T* raw_ = nullptr;  // what target_ points at, read only while it has not expired
};

template <class T>
Ref<T> Ref<T>::fromRaw(T* raw) {
  if (!raw) return {};
  return Ref<T>(std::static_pointer_cast<T>(raw->sharedFromThisBase()));
}

}  // namespace engine
