// Names of sensor states, for logs, test names and replay transcripts.
// Knows nothing of any backend.
#include "platform/sensors/sensor.h"

// Turns a sensor state into its text and back. The reverse lookup compares against the switch's
// own output, so each spelling exists once and the two directions agree.
const char* SensorStateName(TSensorState state) {
  switch (state) {
  case TSensorState::Added:
    return "Added";
  case TSensorState::Removed:
    return "Removed";
  case TSensorState::Initializing:
    return "Initializing";
  case TSensorState::Ready:
    return "Ready";
  case TSensorState::NoData:
    return "NoData";
  case TSensorState::AccessDenied:
    return "AccessDenied";
  case TSensorState::Error:
    return "Error";
  }
  // Only for values outside the enumeration; SensorStateNamed rejects this text.
  return "?";
}

bool SensorStateNamed(const std::string& name, TSensorState& state) {
  // A new state must join this list too, or its name prints but is not recognised.
  for (const TSensorState s :
       {TSensorState::Added, TSensorState::Removed, TSensorState::Initializing, TSensorState::Ready,
        TSensorState::NoData, TSensorState::AccessDenied, TSensorState::Error})
    if (name == SensorStateName(s)) {
      state = s;
      return true;
    }
  return false;
}
