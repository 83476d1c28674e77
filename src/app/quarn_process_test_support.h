/*
 * Lets a test run the built program as a separate process and look at what it did. RunQuarn
 * prepares the environment and arguments, sends both output streams to files in a temporary
 * folder, waits for the end and returns the files' contents with the exit code.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

extern char** environ;

namespace QuarnHalvane::App {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string output;
  std::string errors;
};

// Runs the built executable with the arguments. Environment changes: "NAME=value" sets,
// "-NAME" removes.
inline Outcome RunQuarn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
  Testing::TempDir dir;
  const std::string outPath = (dir.Path() / "out").string();
  const std::string errPath = (dir.Path() / "err").string();

  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
  for (const std::string& change : environment) {
    const std::string name = change[0] == '-' ? change.substr(1) : change.substr(0, change.find('='));
    // Setting also removes the old entry first, so no name appears twice. The "=" belongs to the
    // match: "-HOME" removes "HOME=/x" but leaves "HOMEPAGE=y".
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change[0] != '-') env.push_back(change);
  }
  // Every run gets a data folder of its own, so that no test reads or writes the real one.
  std::vector<std::string> argv{QUARN_EXECUTABLE, "--data-dir", (dir.Path() / "data").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The result points into the strings themselves, so the vectors must not change until the
  // process has started. The closing null marks the end of the list.
  auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
  };
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> envPointers = pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  // posix_spawn returns its error number directly. The exit code then stays -1.
  if (spawned != 0) {
    outcome.errors = std::string("could not start: ") + std::strerror(spawned);
    return outcome;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  // Read only after the wait, when the output is complete, and before the temporary folder goes
  // out of scope.
  outcome.output = ReadFile(outPath);
  outcome.errors = ReadFile(errPath);
  return outcome;
}

}  // namespace QuarnHalvane::App
