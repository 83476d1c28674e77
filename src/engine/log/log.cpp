/*
 * Sends each log line either to a buffer held by the current thread or to the sinks registered for
 * the process. Log::Write checks the thread's hold first; without one it copies the sink list and
 * echo flag under the registry mutex, then calls the sinks in the order they were added.
 * LogCapture is itself a sink that appends to its own locked state, while LogHold swaps a
 * thread-local pointer, so holds must end in the reverse order they began.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace Engine {
namespace {

struct Registry {
  std::mutex mutex;
  // Shared ownership lets Write keep calling a sink it has already copied even if RemoveSink
  // erases the entry meanwhile.
  std::vector<std::pair<int, std::shared_ptr<Log::Sink>>> sinks;
  int nextId = 1;
  bool echo = true;
};

// The lines of the innermost LogHold of this thread.
thread_local std::vector<LogEntry>* heldLines = nullptr;

// A function-local static is built on first use, and its initialization is thread-safe, so code
// that logs during static initialization finds a ready registry.
Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Info(std::string_view message, std::string_view context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, std::string_view context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, std::string_view context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
  LogEntry entry{level, std::string(message), std::string(context)};
  // A held line skips sinks and echo alike, and needs no lock because the buffer belongs to this
  // thread.
  if (heldLines) {
    heldLines->push_back(std::move(entry));
    return;
  }
  std::vector<std::shared_ptr<Sink>> sinks;
  bool echo;
  {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    sinks.reserve(registry.sinks.size());
    for (auto& [id, sink] : registry.sinks) sinks.push_back(sink);
    echo = registry.echo;
  }
  // Sinks run outside the lock so that a slow sink never blocks other threads' registration.
  for (auto& sink : sinks) (*sink)(entry);
  if (echo) {
    // The precision bounds the print because a string_view need not end in a zero byte. The
    // context goes to sinks only.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  }
}

void Log::WriteAll(const std::vector<LogEntry>& entries) {
  for (const LogEntry& entry : entries) Write(entry.level, entry.message, entry.context);
}

int Log::AddSink(Sink sink) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  int id = registry.nextId++;
  registry.sinks.emplace_back(id, std::make_shared<Sink>(std::move(sink)));
  return id;
}

void Log::RemoveSink(int id) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.sinks, [id](const auto& pair) { return pair.first == id; });
}

void Log::SetEchoToStderr(bool echo) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  registry.echo = echo;
}

LogHold::LogHold() : outer(heldLines) { heldLines = &lines; }

LogHold::~LogHold() { heldLines = outer; }

// The member is emptied but stays in place, so heldLines remains valid and the hold goes on
// collecting. Lines not taken are dropped with the hold.
std::vector<LogEntry> LogHold::Take() { return std::exchange(lines, {}); }

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : state(new State) {
  // The sink captures the state pointer rather than the LogCapture, so the destructor removes the
  // sink before deleting the state.
  State* captured = state;
  sinkId = Log::AddSink([captured](const LogEntry& entry) {
    std::lock_guard lock(captured->mutex);
    captured->entries.push_back(entry);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId);
  delete state;
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(state->mutex);
  return state->entries;
}

std::vector<LogEntry> LogCapture::Entries(LogLevel level) const {
  std::lock_guard lock(state->mutex);
  std::vector<LogEntry> result;
  for (const auto& entry : state->entries)
    if (entry.level == level) result.push_back(entry);
  return result;
}

// The default empty fragment is found in every message, so leaving it out counts all lines of that
// level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(state->mutex);
  int count = 0;
  for (const auto& entry : state->entries)
    if (entry.level == level && entry.message.find(fragment) != std::string::npos) ++count;
  return count;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(state->mutex);
  for (const auto& entry : state->entries)
    if (entry.message.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(state->mutex);
  state->entries.clear();
}

}  // namespace Engine
