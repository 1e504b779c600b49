// The motion-sensor component: switching on and off, what Active reads, and detaching a removed sensor.
// Knows only the service's interface, never a backend.
#include "platform/sensors/motion_sensor.h"

#include <utility>

TMotionSensor::TMotionSensor(TSensorService& service) : service_(service) {
  removalTicket_ = service_.AddRemovalHandler([this](TSensorDevice& sensor) { SensorRemoved(sensor); });
}

TMotionSensor::~TMotionSensor() {
  service_.RemoveRemovalHandler(removalTicket_);
}

bool SensorStateWorks(TSensorState state) {
  switch (state) {
  case TSensorState::Removed:
  case TSensorState::AccessDenied:
  case TSensorState::Error:
    return false;
  case TSensorState::Added:
  case TSensorState::Initializing:
  case TSensorState::Ready:
  case TSensorState::NoData:
    return true;
  }
  return false;
}

bool TMotionSensor::Active() const {
  seen_ = TSensorState::Removed;
  if (!service_.Started()) return false;
  // Held locally: the state query itself may find the device gone and detach it under us.
  TSensorDevice* sensor = sensor_;
  if (!sensor) return false;
  seen_ = sensor->State();
  return SensorStateWorks(seen_);
}

void TMotionSensor::SetActive(bool value) {
  if (value) {
    if (!Active()) {
      // A sensor still attached (one in Error, say) is kept and merely restarted.
      if (!service_.Started())
        service_.Start();
      else if (!sensor_)
        service_.Rescan(); // a device unplugged and plugged back since the last look
      if (!sensor_) {
        std::vector<TSensorDevice*> listed = service_.Sensors(TSensorCategory::Motion);
        if (!listed.empty()) sensor_ = listed.front();
      }
    }
    if (sensor_) sensor_->Start();
    return;
  }
  // Detached first, so a Stop that throws still leaves the component switched off.
  if (TSensorDevice* sensor = std::exchange(sensor_, nullptr)) sensor->Stop();
}

void TMotionSensor::SensorRemoved(TSensorDevice& sensor) {
  if (&sensor == sensor_) sensor_ = nullptr;
}
