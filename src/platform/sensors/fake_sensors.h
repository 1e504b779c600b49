// A sensor backend driven by hand, for the headless replay tool and the tests: at most one
// Accelerometer3D whose readings and state the caller sets, which the caller can unplug as the system
// would, and a service that can be made to fail. Knows nothing of real devices.
#pragma once

#include "platform/sensors/sensor_service.h"

#include <memory>
#include <string>
#include <vector>

class TFakeSensorDevice final : public TSensorDevice {
public:
  TMotionKind SensorType() const override { return TMotionKind::Accelerometer3D; }
  TSensorState State() const override;
  double AccelerationX() override;
  double AccelerationY() override;
  void Start() override;
  void Stop() override;

  bool Running() const { return running_; }
  int StartCount() const { return startCount_; } // switch-ons seen, restarts included
  int StopCount() const { return stopCount_; }

private:
  friend class TFakeSensorBackend;
  void ThrowIfFailing() const;

  double ax_ = 0, ay_ = 0; // g, taken as given: NaN and infinities included
  TSensorState state_ = TSensorState::Ready;
  std::string failure_; // when set, every query throws TPlatformError with it
  bool running_ = false;
  int startCount_ = 0, stopCount_ = 0;
};

class TFakeSensorBackend final : public TSensorBackend {
public:
  void Start() override;
  std::vector<TSensorDevice*> Sensors() const override;

  // Lists the sensor (a new one when none is listed) with these readings and this state.
  void Plug(double ax, double ay, TSensorState state = TSensorState::Ready);
  // Change the listed sensor; std::logic_error when none is listed.
  void SetReadings(double ax, double ay);
  void SetState(TSensorState state);
  // As the system removing it: the sensor reads Removed and NaN, leaves the listing, and the service
  // reports it gone at once. A later Plug lists a different sensor. Nothing listed: nothing happens.
  void Unplug();
  // Non-empty: every Start() throws TPlatformError(message) until cleared with "".
  void SetStartFailure(std::string message) { startFailure_ = std::move(message); }
  // Non-empty: the listed sensor's State, readings and Start throw TPlatformError(message).
  void SetServiceFailure(std::string message);

  TFakeSensorDevice* Listed() const { return listed_.get(); }
  int StartCount() const { return startCount_; } // successful starts of the backend

private:
  TFakeSensorDevice& ListedOrThrow();

  std::unique_ptr<TFakeSensorDevice> listed_;
  std::vector<std::unique_ptr<TFakeSensorDevice>> unplugged_; // kept alive: see TSensorDevice
  std::string startFailure_;
  int startCount_ = 0;
};
