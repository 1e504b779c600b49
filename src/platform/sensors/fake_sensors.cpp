// The hand-driven sensor backend. Deterministic: nothing changes unless the caller says so.
// Knows nothing of real devices.
#include "platform/sensors/fake_sensors.h"

#include "platform/core/error.h"

#include <cmath>
#include <stdexcept>

// The backend writes readings, state and failure message straight into its one listed device,
// whose queries hand them back. A failure message is checked before anything else, so it wins over
// the state. The setters need an earlier Plug, and Unplug retires the device without destroying
// it, so pointers from Sensors() outlive the removal.
void TFakeSensorDevice::ThrowIfFailing() const {
  if (!failure_.empty()) throw TPlatformError(failure_);
}

TSensorState TFakeSensorDevice::State() const {
  ThrowIfFailing();
  return state_;
}

double TFakeSensorDevice::AccelerationX() {
  ThrowIfFailing();
  return state_ == TSensorState::Removed ? NAN : ax_;
}

double TFakeSensorDevice::AccelerationY() {
  ThrowIfFailing();
  return state_ == TSensorState::Removed ? NAN : ay_;
}

void TFakeSensorDevice::Start() {
  ThrowIfFailing();
  // Reached only when no failure is set: a throwing start leaves the flag and the count as they
  // were.
  running_ = true;
  ++startCount_;
}

void TFakeSensorDevice::Stop() {
  running_ = false;
  ++stopCount_;
}

void TFakeSensorBackend::Start() {
  if (!startFailure_.empty()) throw TPlatformError(startFailure_);
  ++startCount_;
}

std::vector<TSensorDevice*> TFakeSensorBackend::Sensors() const {
  if (!listed_) return {};
  return {listed_.get()};
}

void TFakeSensorBackend::Plug(double ax, double ay, TSensorState state) {
  // A sensor already listed is reused, keeping its failure message, running flag and counts.
  if (!listed_) listed_ = std::make_unique<TFakeSensorDevice>();
  listed_->ax_ = ax;
  listed_->ay_ = ay;
  listed_->state_ = state;
}

TFakeSensorDevice& TFakeSensorBackend::ListedOrThrow() {
  if (!listed_) throw std::logic_error("no fake motion sensor is plugged");
  return *listed_;
}

void TFakeSensorBackend::SetReadings(double ax, double ay) {
  TFakeSensorDevice& sensor = ListedOrThrow();
  sensor.ax_ = ax;
  sensor.ay_ = ay;
}

void TFakeSensorBackend::SetState(TSensorState state) {
  ListedOrThrow().state_ = state;
}

void TFakeSensorBackend::SetServiceFailure(std::string message) {
  ListedOrThrow().failure_ = std::move(message);
}

void TFakeSensorBackend::Unplug() {
  if (!listed_) return;
  listed_->state_ = TSensorState::Removed;
  listed_->running_ = false;
  // Moved before the report, so listed_ is already null and Sensors() empty when the removal is
  // announced.
  unplugged_.push_back(std::move(listed_));
  ReportRemoved(*unplugged_.back());
}
