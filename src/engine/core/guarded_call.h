#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Engine {

// Logs an exception that escaped a game callback as
// "[Owner] What of 'Subject' threw: message" (without " of ..." when there is no subject),
// with the subject as the log context.
void LogEscapedException(std::string_view owner, std::string_view what, std::string_view subject,
                         std::exception_ptr error);

// Calls game code from the engine so that an exception it throws is logged as an error and the
// frame goes on, instead of ending the program. Returns false when it threw. The subject is
// read only after a throw, by reference, since the call may rename it.
template <class F>
bool GuardedCall(std::string_view owner, std::string_view what, const std::string& subject, F&& call) {
  try {
    call();
    return true;
  } catch (...) {
    LogEscapedException(owner, what, subject, std::current_exception());
    return false;
  }
}

}  // namespace Engine
