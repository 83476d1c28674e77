/*
 * Composes what() once, in the base initializer; an empty parameter name leaves the message
 * without a suffix.
 */
#include "core/argument_error.h"

namespace QuarnHalvane::Core {

ArgumentError::ArgumentError(const std::string& paramName, const std::string& message)
    : std::invalid_argument(paramName.empty() ? message
                                              : message + " (Parameter '" + paramName + "')"),
      paramName_(paramName),
      message_(message) {}

}  // namespace QuarnHalvane::Core
