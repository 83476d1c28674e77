// Runs one fuzz target over inputs, as libFuzzer runs a crash file: `fuzz_replay <target>
// <file or folder>...`. A target may add seeds of its own (made from the shipped game data)
// when QUARN_FUZZ_SEED_DIR names a folder at its initialisation; they are run too. Exits 1
// when no input was run; a target that finds a fault aborts.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct Target {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
  int (*initialize)(int*, char***);
};

#include "fuzz_replay_targets.inc"

namespace fs = std::filesystem;

// The files of each argument, a folder's in name order.
std::vector<fs::path> InputsOf(const std::vector<fs::path>& arguments) {
  std::vector<fs::path> inputs;
  for (const fs::path& argument : arguments) {
    if (!fs::is_directory(argument)) {
      inputs.push_back(argument);
      continue;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argument))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
    return 2;
  }
  const Target* target = nullptr;
  for (const Target& candidate : Targets)
    if (std::string_view(candidate.name) == argv[1]) target = &candidate;
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target '%s'\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> arguments(argv + 2, argv + argc);

  // The target's own seeds go to a folder of this run, removed at the end.
  std::error_code error;
  const fs::path seeds = fs::temp_directory_path() / ("quarn-fuzz-seeds-" + std::to_string(::getpid()));
  fs::remove_all(seeds, error);
  fs::create_directories(seeds);
  if (target->initialize != nullptr) {
    ::setenv("QUARN_FUZZ_SEED_DIR", seeds.c_str(), 1);
    target->initialize(&argc, &argv);
    arguments.push_back(seeds);
  }

  int ran = 0;
  for (const fs::path& input : InputsOf(arguments)) {
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      fs::remove_all(seeds, error);
      return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "Running: %s (%zu bytes)\n", input.c_str(), bytes.size());
    // A copy of its own, as libFuzzer gives: reading past the input is then a fault ASan sees.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    target->run(data.data(), data.size());
    ++ran;
  }
  fs::remove_all(seeds, error);
  if (ran == 0) {
    std::fprintf(stderr, "no input for '%s'\n", target->name);
    return 1;
  }
  std::fprintf(stderr, "%s: %d inputs ran\n", target->name, ran);
  return 0;
}
