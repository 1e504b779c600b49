// TMotionSensor: the form's motion-sensor component. It stands between the game and the sensor service,
// switches the service and one attached sensor on and off, and lets go of that sensor when the system
// removes it. Knows nothing of the game or of any backend.
#pragma once

#include "platform/sensors/sensor_service.h"

// Whether a sensor in this state steers: not Removed, AccessDenied or Error.
bool SensorStateWorks(TSensorState state);

class TMotionSensor {
public:
  // The service must outlive the component.
  explicit TMotionSensor(TSensorService& service);
  ~TMotionSensor();
  TMotionSensor(const TMotionSensor&) = delete;
  TMotionSensor& operator=(const TMotionSensor&) = delete;

  // True when the service is started, a sensor is attached and its state is none of Removed,
  // AccessDenied and Error. Queries the sensor's state once; may throw TPlatformError.
  bool Active() const;
  // On: when not already active, starts the service (once for the run; later switch-ons have it look
  // for new devices instead) and, with nothing attached, attaches the first Motion sensor listed; then
  // starts the attached sensor. Off: stops and detaches
  // the attached sensor and never touches the service. Service errors propagate (TPlatformError).
  void SetActive(bool value);
  // The attached sensor, or nullptr.
  TSensorDevice* Sensor() const { return sensor_; }
  // The state the last Active() found: the attached sensor's, Removed when none was attached. What a
  // recorded run writes down without asking the sensor again.
  TSensorState Seen() const { return seen_; }

private:
  void SensorRemoved(TSensorDevice& sensor);

  TSensorService& service_;
  TSensorDevice* sensor_ = nullptr;
  int removalTicket_ = 0;
  mutable TSensorState seen_ = TSensorState::Removed;
};
