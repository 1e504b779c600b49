// Accelerometers of SDL game controllers (gamepads with motion sensors) as a sensor backend.
// The app's event loop forwards controller events to HandleEvent; SDL pumps the readings in the same
// loop. Knows nothing of the game; the only SDL user among the sensor backends.
//
// Axes: SDL gives a controller held in front of you +X to the right, +Y up out of its face and +Z toward
// you, reading +1 g away from the earth at rest. A controller is reported as if it were a tablet lying
// face up with its shoulder buttons as the top edge, like the IIO backend's devices: AccelerationX = X
// (positive when the right grip is raised), AccelerationY = -Z (positive when the far edge, the shoulder
// buttons, is raised). A controller held level thus reads (0, 0) instead of a full g on Y.
#pragma once

#include "platform/sensors/sensor_service.h"

#include <SDL.h>

#include <memory>
#include <vector>

class TSdlGamepadSensorBackend;

class TSdlGamepadAccelerometer final : public TSensorDevice {
public:
  TSdlGamepadAccelerometer(TSdlGamepadSensorBackend& owner, SDL_GameController* controller);

  TMotionKind SensorType() const override { return TMotionKind::Accelerometer3D; }
  // Added while switched off, Ready while switched on, Error when SDL refused to switch it on, Removed
  // once the controller is unplugged.
  TSensorState State() const override;
  // The newest values SDL holds, in g; NaN while switched off (SDL's values would be stale) or gone.
  double AccelerationX() override;
  double AccelerationY() override;
  // Enables the accelerometer in SDL; throws TPlatformError with SDL's message when SDL refuses.
  void Start() override;
  void Stop() override;

  SDL_JoystickID InstanceId() const { return instanceId_; }
  bool Gone() const { return controller_ == nullptr; }

private:
  friend class TSdlGamepadSensorBackend;
  bool CheckGone() const;
  bool Read(float (&values)[3]);
  void Close();

  TSdlGamepadSensorBackend& owner_;
  SDL_GameController* controller_; // closed and cleared once unplugged
  SDL_JoystickID instanceId_;
  bool running_ = false;
  bool refused_ = false;
};

class TSdlGamepadSensorBackend final : public TSensorBackend {
public:
  TSdlGamepadSensorBackend() = default;
  // Closes the controllers and quits the subsystems it initialised. Destroy it before SDL_Quit; after
  // SDL_Quit it leaves everything alone (SDL has already closed the controllers).
  ~TSdlGamepadSensorBackend() override;

  // Initialises SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR (TPlatformError with SDL_GetError() when that
  // fails) and lists every connected controller that has an accelerometer, by device index. Its own
  // hold on a controller is apart from the host's (sdl_gamepads.h), which keeps every controller
  // open as input, an accelerometer or not.
  void Start() override;
  std::vector<TSensorDevice*> Sensors() const override;
  // Notices a controller SDL holds as detached whose removal event has not come through.
  void Poll() override;

  // Called by the app's event loop with every event; acts on SDL_CONTROLLERDEVICEADDED (a new controller
  // with an accelerometer joins the end of the listing) and SDL_CONTROLLERDEVICEREMOVED (its sensor is
  // reported gone). Ignores everything before Start().
  void HandleEvent(const SDL_Event& event);

private:
  friend class TSdlGamepadAccelerometer;
  void Open(int deviceIndex);
  void ControllerGone(const TSdlGamepadAccelerometer* sensor);

  std::vector<std::unique_ptr<TSdlGamepadAccelerometer>> sensors_; // unplugged ones stay, see sensor.h
  bool started_ = false;
};
