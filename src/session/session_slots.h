#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace QuarnHalvane::Session {

template <class T>
class SessionSlot;

// The services that join the session through their wiring alone. Each such wiring defines its
// service's slot (a SessionSlot) and fills it in its construction row, so that a new service adds
// no member to SessionServices and nothing that includes the composition rebuilds for it. A read
// is an index into this table, never a search: screens read their services every frame.
//
// The services held here go before every member of SessionServices, in the reverse of the order
// they were filled; so no service's destructor may reach a service held in a slot.
class SessionSlots {
 public:
  SessionSlots() = default;
  ~SessionSlots();
  SessionSlots(const SessionSlots&) = delete;
  SessionSlots& operator=(const SessionSlots&) = delete;

 private:
  template <class T>
  friend class SessionSlot;

  struct Held {
    void* service = nullptr;
    void (*destroy)(void*) = nullptr;
  };

  // A new slot's place; slots are made as the program starts.
  static size_t NextIndex();
  void* Find(size_t index) const { return index < held.size() ? held[index].service : nullptr; }
  // Takes the service only once nothing can throw, so that a caller still owns it on failure. A
  // service already in the slot goes first, and the new one keeps its place in the order.
  void Fill(size_t index, void* service, void (*destroy)(void*));

  std::vector<Held> held;
  // The slots in the order they were first filled.
  std::vector<size_t> filled;
};

// One service's place among the session's slots, defined once, at namespace scope in the
// service's wiring file, which alone fills and reads it; everything else reaches the service
// through the accessor its wiring declares.
template <class T>
class SessionSlot {
 public:
  SessionSlot() : index(SessionSlots::NextIndex()) {}
  SessionSlot(const SessionSlot&) = delete;
  SessionSlot& operator=(const SessionSlot&) = delete;

  // The service; null until the slot is filled.
  T* Get(const SessionSlots& slots) const { return static_cast<T*>(slots.Find(index)); }
  // The slots own the service from here on.
  T& Fill(SessionSlots& slots, std::unique_ptr<T> service) const {
    slots.Fill(index, service.get(), [](void* held) { delete static_cast<T*>(held); });
    return *service.release();
  }

 private:
  size_t index;
};

}  // namespace QuarnHalvane::Session
