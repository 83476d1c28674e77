#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace Engine {

// A weak reference to a game object or component that turns null once the target is freed
// (at the end of the frame in which it was destroyed, or when its scene is unloaded).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target(target) {
    static_assert(std::is_base_of_v<Object, T>, "Handle targets must be engine objects");
    if (target) anchor = static_cast<const Object*>(target)->anchor;
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : target(other.target), anchor(other.anchor) {}

  T* Get() const { return anchor && anchor->alive ? target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // True when the handle was given an object that has been freed since.
  bool IsDestroyed() const { return anchor && !anchor->alive; }

  template <class U>
  bool operator==(const Handle<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Handle;

  T* target = nullptr;
  std::shared_ptr<Detail::ObjectAnchor> anchor;
};

}  // namespace Engine
