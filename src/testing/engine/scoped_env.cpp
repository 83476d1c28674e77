/*
 * Remembers a variable's value before changing it; an empty optional means it was not set, which
 * differs from set but empty.
 */
#include "testing/scoped_env.h"

#include <cstdlib>

namespace QuarnHalvane::Testing {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name(name) {
  // Copied into a string because setenv may invalidate getenv's pointer.
  if (const char* old = std::getenv(name)) previous = old;
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (previous) {
    ::setenv(name.c_str(), previous->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace QuarnHalvane::Testing
