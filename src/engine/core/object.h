#pragma once

#include <memory>

namespace Engine {

namespace Detail {
// Shared by an object and every handle to it; `alive` turns false when the object is freed.
struct ObjectAnchor {
  bool alive = true;
};
}  // namespace Detail

// Base of game objects and components: gives them handles and the deferred destroy.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Destroys a game object (with its children and components) or a component at the end of
  // the current frame. Null and repeated calls are ignored. Until then the object stays in the
  // tree, but lookups skip it and it gets no more frame calls.
  static void Destroy(Object* target);

  bool IsDestroyPending() const { return destroyPending; }

 protected:
  Object() : anchor(std::make_shared<Detail::ObjectAnchor>()) {}
  virtual void ScheduleDestroy() = 0;

 private:
  template <class T>
  friend class Handle;
  friend class Runtime;

  std::shared_ptr<Detail::ObjectAnchor> anchor;
  bool destroyPending = false;
};

}  // namespace Engine
