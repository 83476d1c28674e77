/*
 * Builds the what() text once, at construction, while the bare name and message are kept
 * separately for callers.
 */
#include "engine/core/argument_error.h"

namespace Engine {

namespace {
std::string Describe(const std::string& paramName, const std::string& message, ParamNameNote note) {
  if (paramName.empty()) return message;
  switch (note) {
    case ParamNameNote::Parameter:
      return message + " (Parameter '" + paramName + "')";
    case ParamNameNote::Bare:
      return message + " (" + paramName + ")";
    case ParamNameNote::None:
      break;
  }
  return message;
}
}  // namespace

// Describe reads the arguments, not the members, because the base class is built before them.
ArgumentError::ArgumentError(const std::string& paramName, const std::string& message, ParamNameNote note)
    : std::invalid_argument(Describe(paramName, message, note)), paramName_(paramName), message_(message) {}

// None avoids naming the parameter twice, as in "clock must not be null (Parameter 'clock')".
ArgumentNullError::ArgumentNullError(const std::string& paramName)
    : ArgumentError(paramName, paramName + " must not be null", ParamNameNote::None) {}

}  // namespace Engine
