// One sensor as the sensor service exposes it: its kind, its state and its readings.
// Backends (IIO, gamepads, the fake) implement TSensorDevice; the game sees only this file and
// TMotionSensor. Knows nothing of SDL, of sysfs or of the game.
#pragma once

#include <string>

enum class TSensorState { Added, Removed, Initializing, Ready, NoData, AccessDenied, Error };

enum class TSensorCategory { Motion };

enum class TMotionKind {
  Accelerometer1D,
  Accelerometer2D,
  Accelerometer3D,
  MotionDetector,
  Gyrometer1D,
  Gyrometer2D,
  Gyrometer3D,
  Speedometer,
  LinearAccelerometer3D,
  GravityAccelerometer3D
};

// The enumerator's own name ("AccessDenied"), for logs, test names and replay transcripts.
const char* SensorStateName(TSensorState state);
// The state of that name into state; false, state untouched, for a name no state has.
bool SensorStateNamed(const std::string& name, TSensorState& state);

// A sensor of the Motion category. Its backend owns it and keeps it alive for the backend's whole life,
// even after the system removed it (it then reads Removed and NaN), so a pointer taken during a tick
// never dangles. UI thread only.
class TSensorDevice {
public:
  virtual ~TSensorDevice() = default;

  virtual TMotionKind SensorType() const = 0;
  // May throw TPlatformError when the service fails.
  virtual TSensorState State() const = 0;
  // Acceleration along the device's axes in g, fetched afresh from the service at each call; NaN when
  // the sensor has no such value (a gyrometer, no data yet, a failed read).
  virtual double AccelerationX() = 0;
  virtual double AccelerationY() = 0;
  // Start may throw TPlatformError when the service refuses to switch the sensor on.
  virtual void Start() = 0;
  virtual void Stop() = 0;
};
