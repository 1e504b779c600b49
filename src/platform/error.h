// The platform's one error type: raised by toolkit operations that fail (a file that cannot be
// written, a sensor service that refuses). Whoever dispatched the handler that was running catches
// it, abandons the rest of that handler and shows the message in the error box.
#pragma once

#include <stdexcept>
#include <string>

class TPlatformError : public std::runtime_error {
public:
  explicit TPlatformError(const std::string& message) : std::runtime_error(message) {}
};
