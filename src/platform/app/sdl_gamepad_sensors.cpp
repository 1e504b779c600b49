// Gamepad accelerometers through SDL's game-controller API: open, enable while switched on, read,
// close on unplug. Everything on the UI thread, inside the event loop that pumps SDL.
#include "platform/app/sdl_gamepad_sensors.h"

#include "platform/core/error.h"

#include <cmath>
#include <string>

namespace {
// One mask for starting and quitting, so that SDL's count for each subsystem balances.
constexpr Uint32 Subsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
}

// The instance id is read while the controller is open and kept afterwards, because removal events
// name the controller by it.
TSdlGamepadAccelerometer::TSdlGamepadAccelerometer(TSdlGamepadSensorBackend& owner,
                                                   SDL_GameController* controller)
    : owner_(owner), controller_(controller),
      instanceId_(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {}

// A null controller_ is the mark of a sensor that is gone; the object itself stays in the
// backend's list. A second call does nothing.
void TSdlGamepadAccelerometer::Close() {
  if (!controller_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  running_ = false;
}

// More than a query, although const: on finding the controller detached it has the owner close
// this sensor and report it, which clears controller_. Callers must not use controller_ once this
// returns true.
bool TSdlGamepadAccelerometer::CheckGone() const {
  if (!controller_) return true;
  if (SDL_GameControllerGetAttached(controller_)) return false;
  owner_.ControllerGone(this);
  return true;
}

// Removal outranks a refusal, and a refusal outranks the running state.
TSensorState TSdlGamepadAccelerometer::State() const {
  if (CheckGone()) return TSensorState::Removed;
  if (refused_) return TSensorState::Error;
  return running_ ? TSensorState::Ready : TSensorState::Added;
}

bool TSdlGamepadAccelerometer::Read(float (&values)[3]) {
  if (!running_ || CheckGone()) return false;
  return SDL_GameControllerGetSensorData(controller_, SDL_SENSOR_ACCEL, values, 3) == 0;
}

double TSdlGamepadAccelerometer::AccelerationX() {
  float values[3];
  if (!Read(values)) return NAN;
  // SDL reports metres per second squared, so a reading of 4.903325 becomes 0.5 g.
  return static_cast<double>(values[0]) / SDL_STANDARD_GRAVITY;
}

double TSdlGamepadAccelerometer::AccelerationY() {
  float values[3];
  if (!Read(values)) return NAN;
  // Z points toward the player, hence the sign: -4.903325 on Z becomes +0.5 g.
  return -static_cast<double>(values[2]) / SDL_STANDARD_GRAVITY;
}

void TSdlGamepadAccelerometer::Start() {
  if (CheckGone()) return;
  if (SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE) != 0) {
    // Recorded before the throw, so State() answers Error afterwards. A later Start() may try
    // again, and success clears the mark.
    refused_ = true;
    running_ = false;
    throw TPlatformError(std::string("Impossible d'activer l'accéléromètre de la manette : ") +
                         SDL_GetError());
  }
  refused_ = false;
  running_ = true;
}

void TSdlGamepadAccelerometer::Stop() {
  // Disabled when not in use: some controllers stream motion reports only while asked to.
  if (running_ && controller_) SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_FALSE);
  running_ = false;
}

TSdlGamepadSensorBackend::~TSdlGamepadSensorBackend() {
  if (!started_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (auto& sensor : sensors_) {
    // Stop() comes first because it needs the controller still open to switch the accelerometer
    // off.
    sensor->Stop();
    sensor->Close();
  }
  SDL_QuitSubSystem(Subsystems);
}

void TSdlGamepadSensorBackend::Start() {
  if (started_) return;
  if (SDL_InitSubSystem(Subsystems) != 0)
    throw TPlatformError(std::string("Impossible d'initialiser les manettes : ") + SDL_GetError());
  // Set only after success, so a Start() that threw can be called again.
  started_ = true;
  for (int index = 0; index < SDL_NumJoysticks(); ++index)
    Open(index);
}

void TSdlGamepadSensorBackend::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL also announces with an ADDED event the controllers that Start() has already listed.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // Sensors that are gone do not count as duplicates, so a controller plugged in again gets a new
  // sensor at the end of the list.
  for (const auto& sensor : sensors_)
    if (!sensor->Gone() && sensor->InstanceId() == id) return;

  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return; // unplugged between the event and now
  if (!SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL)) {
    SDL_GameControllerClose(controller);
    return;
  }
  sensors_.push_back(std::make_unique<TSdlGamepadAccelerometer>(*this, controller));
}

// The pointers remain the backend's. Entries are not erased when unplugged, so a pointer handed
// out earlier stays valid as long as the backend lives.
std::vector<TSensorDevice*> TSdlGamepadSensorBackend::Sensors() const {
  std::vector<TSensorDevice*> present;
  for (const auto& sensor : sensors_)
    if (!sensor->Gone()) present.push_back(sensor.get());
  return present;
}

void TSdlGamepadSensorBackend::Poll() {
  for (const auto& sensor : sensors_)
    sensor->CheckGone();
}

void TSdlGamepadSensorBackend::HandleEvent(const SDL_Event& event) {
  if (!started_) return;
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    Open(event.cdevice.which); // a device index here
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Here cdevice.which is an instance id, not the device index of the ADDED event.
    for (const auto& sensor : sensors_)
      if (!sensor->Gone() && sensor->InstanceId() == event.cdevice.which) ControllerGone(sensor.get());
  }
}

void TSdlGamepadSensorBackend::ControllerGone(const TSdlGamepadAccelerometer* gone) {
  for (const auto& sensor : sensors_) {
    // Polling, a state query and the removal event can each notice the same unplugging; skipping a
    // sensor already gone keeps it to one report.
    if (sensor.get() != gone || sensor->Gone()) continue;
    // Closed before the report, so a listener that asks for State() gets Removed and does not come
    // back here.
    sensor->Close();
    ReportRemoved(*sensor);
  }
}
