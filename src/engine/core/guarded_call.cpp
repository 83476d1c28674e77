/*
 * Turns an escaped exception of any type into one logged error line.
 */
#include "engine/core/guarded_call.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/log/log.h"

namespace Engine {

void LogEscapedException(std::string_view owner, std::string_view what, std::string_view subject,
                         std::exception_ptr error) {
  // Stays as the text when the pointer is null or the thrown object does not derive from
  // std::exception, such as an int.
  std::string message = "unknown exception";
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    message = exception.what();
  } catch (...) {
  }
  if (subject.empty())
    Log::Error(fmt::format("[{}] {} threw: {}", owner, what, message));
  else
    Log::Error(fmt::format("[{}] {} of '{}' threw: {}", owner, what, subject, message), subject);
}

}  // namespace Engine
