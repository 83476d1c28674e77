#pragma once

#include <optional>
#include <string>

namespace QuarnHalvane::Testing {

// Sets (or, given nullptr, unsets) one environment variable for the object's life, then puts
// back the value it had.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name;
  std::optional<std::string> previous;
};

}  // namespace QuarnHalvane::Testing
