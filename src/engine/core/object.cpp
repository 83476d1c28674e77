/*
 * Clears the shared alive flag on destruction and forwards non-null destroy requests.
 */
#include "engine/core/object.h"

namespace Engine {

Object::~Object() { anchor->alive = false; }

void Object::Destroy(Object* target) {
  if (target) target->ScheduleDestroy();
}

}  // namespace Engine
