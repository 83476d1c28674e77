/*
 * Makes a uniquely named folder and deletes it with its contents at the end.
 */
#include "testing/temp_dir.h"

#include <unistd.h>
#include <atomic>
#include <random>
#include <string>

namespace QuarnHalvane::Testing {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto name =
        "quarn-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(device());
    path = base / name;
    // False means the name is already taken, so another is tried; other failures throw.
    if (std::filesystem::create_directory(path)) break;
  }
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace QuarnHalvane::Testing
