/*
 * Owns services as untyped pointers, each beside the function that deletes it, and destroys them
 * in reverse of their first filling.
 */
#include "session/session_slots.h"

#include <utility>

namespace QuarnHalvane::Session {

SessionSlots::~SessionSlots() {
  for (auto at = filled.rbegin(); at != filled.rend(); ++at) {
    Held& slot = held[*at];
    slot.destroy(std::exchange(slot.service, nullptr));
  }
}

size_t SessionSlots::NextIndex() {
  static size_t next = 0;
  return next++;
}

// Growing either vector may throw, so both come before the slot is written.
void SessionSlots::Fill(size_t index, void* service, void (*destroy)(void*)) {
  if (index >= held.size()) held.resize(index + 1);
  Held& slot = held[index];
  if (slot.service == nullptr) {
    filled.push_back(index);
  } else {
    slot.destroy(std::exchange(slot.service, nullptr));
  }
  slot = {service, destroy};
}

}  // namespace QuarnHalvane::Session
