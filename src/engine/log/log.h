#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  // Name of the object the line is about ("GameSession"), empty when none was given.
  std::string context;
};

// The engine log. Lines go to every installed sink; with no sink installed they go to stderr.
// Thread-safe: worker tasks may log too.
class Log {
 public:
  static void Info(std::string_view message, std::string_view context = {});
  static void Warning(std::string_view message, std::string_view context = {});
  static void Error(std::string_view message, std::string_view context = {});
  static void Write(LogLevel level, std::string_view message, std::string_view context = {});
  static void WriteAll(const std::vector<LogEntry>& entries);

  using Sink = std::function<void(const LogEntry&)>;
  // Returns an id for RemoveSink. A sink must not log from inside itself.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // When false (tests), lines reach only the sinks and stderr stays quiet.
  static void SetEchoToStderr(bool echo);
};

// Collects every log line while it lives; used by tests to assert on warnings and errors.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<LogEntry> Entries(LogLevel level) const;
  // Number of lines at that level whose message contains the fragment.
  int Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  struct State;
  State* state;
  int sinkId;
};

// Keeps the lines its own thread writes while it lives from the sinks and stderr: work moved off
// the main thread hands them over (Take) to be written there (Log::WriteAll), in order, as if
// they had been written there.
class LogHold {
 public:
  LogHold();
  ~LogHold();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;

  std::vector<LogEntry> Take();

 private:
  std::vector<LogEntry> lines;
  std::vector<LogEntry>* outer;
};

}  // namespace Engine
