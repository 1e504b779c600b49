// TMotionSensor and the sensor service, driven through fake backends: what Active reads, switching on
// and off, removal of the attached sensor, and service failures.
#include "platform/core/error.h"
#include "platform/sensors/fake_sensors.h"
#include "platform/sensors/motion_sensor.h"
#include "platform/sensors/sensor_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A service of two fake backends, each able to hold one sensor; `first` lists before `second`.
struct TTwoBackends {
  // Declared ahead of the two references because members are initialised in declaration order and
  // Add() already needs a constructed service.
  TSensorService service;
  TFakeSensorBackend& first = Add();
  TFakeSensorBackend& second = Add();

  // The reference is taken before the move, since backend is null afterwards. The object itself
  // stays where it is, so the reference holds for as long as the backend lives.
  TFakeSensorBackend& Add() {
    auto backend = std::make_unique<TFakeSensorBackend>();
    TFakeSensorBackend& kept = *backend;
    service.AddBackend(std::move(backend));
    return kept;
  }
};

// One row of the table below: a sensor state and what Active must read while the attached sensor
// is in it.
struct TActiveCase {
  TSensorState State;
  bool Active;
};
// GoogleTest prints a parameter through this operator, so a failing row shows its state's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TActiveCase& c) {
  return out << SensorStateName(c.State);
}

class MotionSensorActive : public testing::TestWithParam<TActiveCase> {};

// Runs once for each row. For Nodata the readings of Active go true, then true at Ready, false at
// Error, and true again on the return to NoData.
TEST_P(MotionSensorActive, ReadsFromTheAttachedSensorsState) {
  TTwoBackends rig;
  rig.first.Plug(0.1, -0.1, GetParam().State);
  TMotionSensor component(rig.service);

  component.SetActive(true);

  // Whatever the state, the first listed sensor is attached and started; only Active depends on it.
  ASSERT_EQ(component.Sensor(), rig.first.Listed());
  EXPECT_TRUE(rig.first.Listed()->Running());
  EXPECT_EQ(component.Active(), GetParam().Active);

  // The state is read afresh: the sensor recovering or failing later changes Active with it.
  rig.first.SetState(TSensorState::Ready);
  EXPECT_TRUE(component.Active());
  rig.first.SetState(TSensorState::Error);
  EXPECT_FALSE(component.Active());
  // Going back to the row's own state shows that passing through Ready and Error leaves nothing
  // behind in the component.
  rig.first.SetState(GetParam().State);
  EXPECT_EQ(component.Active(), GetParam().Active);
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, MotionSensorActive,
    testing::Values(TActiveCase{TSensorState::Added, true}, TActiveCase{TSensorState::Removed, false},
                    TActiveCase{TSensorState::Initializing, true}, TActiveCase{TSensorState::Ready, true},
                    TActiveCase{TSensorState::NoData, true}, TActiveCase{TSensorState::AccessDenied, false},
                    TActiveCase{TSensorState::Error, false}),
    [](const testing::TestParamInfo<TActiveCase>& tested) {
      // GoogleTest appends this text to the test's name, so each state's name must be unique and
      // made of letters, digits and underscores.
      return std::string(SensorStateName(tested.param.State));
    });

TEST(MotionSensorSwitching, OnWithoutAnySensorStartsTheServiceAndAttachesNothing) {
  TTwoBackends rig;
  TMotionSensor component(rig.service);

  EXPECT_NO_THROW(component.SetActive(true));

  // Starting the service does not depend on there being a sensor to attach.
  EXPECT_TRUE(rig.service.Started());
  EXPECT_EQ(component.Sensor(), nullptr);
  EXPECT_FALSE(component.Active());

  // A sensor that appears afterwards is attached by the next switching on, not by itself.
  rig.second.Plug(0, 0);
  EXPECT_EQ(component.Sensor(), nullptr);
  component.SetActive(true);
  EXPECT_EQ(component.Sensor(), rig.second.Listed());
  EXPECT_TRUE(component.Active());
}

TEST(MotionSensorSwitching, OffBeforeTheServiceEverStartedDoesNothing) {
  TTwoBackends rig;
  // A sensor is plugged in so that a stray start or stop would show up in the counts below.
  rig.first.Plug(0, 0);
  TMotionSensor component(rig.service);

  component.SetActive(false);
  component.SetActive(false);

  EXPECT_FALSE(rig.service.Started());
  EXPECT_EQ(rig.first.StartCount(), 0);
  // The fake lists its device whether or not the service has started, which is why Listed() can be
  // dereferenced here.
  EXPECT_EQ(rig.first.Listed()->StopCount(), 0);
  EXPECT_FALSE(component.Active());
}

TEST(MotionSensorSwitching, OnWhenAlreadyActiveOnlyRestartsTheSensor) {
  TTwoBackends rig;
  rig.second.Plug(0, 0);
  TMotionSensor component(rig.service);
  component.SetActive(true);
  TFakeSensorDevice* attached = rig.second.Listed();
  ASSERT_EQ(component.Sensor(), attached);

  // Now another sensor lists ahead of it: an active component must neither relist nor restart the service.
  rig.first.Plug(0, 0);
  component.SetActive(true);

  EXPECT_EQ(component.Sensor(), attached);
  // One start from attaching and one from the second SetActive(true). Each backend still counts
  // the single start that the first call gave it.
  EXPECT_EQ(attached->StartCount(), 2);
  EXPECT_EQ(rig.first.Listed()->StartCount(), 0);
  EXPECT_EQ(rig.first.StartCount(), 1);
  EXPECT_EQ(rig.second.StartCount(), 1);
}

TEST(MotionSensorSwitching, OnWhenAttachedButNotActiveKeepsAndRestartsTheSameSensor) {
  TTwoBackends rig;
  rig.second.Plug(0, 0);
  TMotionSensor component(rig.service);
  component.SetActive(true);
  // Error makes Active read false while the sensor stays attached, so the next SetActive(true)
  // must not take "not active" to mean "nothing attached".
  rig.second.SetState(TSensorState::Error);
  ASSERT_FALSE(component.Active());

  // A sensor listed ahead of the failed one does not take its place: only switching off lets go of it.
  rig.first.Plug(0, 0);
  component.SetActive(true);

  EXPECT_EQ(component.Sensor(), rig.second.Listed());
  EXPECT_EQ(rig.second.Listed()->StartCount(), 2);
  EXPECT_EQ(rig.first.Listed()->StartCount(), 0);
}

TEST(MotionSensorSwitching, OffStopsAndDetachesButLeavesTheServiceStarted) {
  TTwoBackends rig;
  rig.first.Plug(0.5, 0.25);
  TMotionSensor component(rig.service);
  component.SetActive(true);
  // Kept in a local because component.Sensor() is null after switching off, while the device's
  // counters still have to be read.
  TFakeSensorDevice* sensor = rig.first.Listed();

  component.SetActive(false);

  EXPECT_EQ(component.Sensor(), nullptr);
  EXPECT_FALSE(component.Active());
  EXPECT_FALSE(sensor->Running());
  EXPECT_EQ(sensor->StopCount(), 1);
  EXPECT_TRUE(rig.service.Started());

  component.SetActive(true);
  EXPECT_EQ(component.Sensor(), sensor);
  EXPECT_TRUE(sensor->Running());
  // Still one: the second switching on finds the service started and only attaches and starts the
  // sensor again.
  EXPECT_EQ(rig.first.StartCount(), 1);
}

TEST(MotionSensorSwitching, ReadingsPassThroughUntouched) {
  TTwoBackends rig;
  const double inf = std::numeric_limits<double>::infinity();
  rig.first.Plug(-inf, std::nan(""), TSensorState::Ready);
  TMotionSensor component(rig.service);
  component.SetActive(true);

  EXPECT_EQ(component.Sensor()->AccelerationX(), -inf);
  // NaN is unequal to everything, itself included, so EXPECT_EQ would fail even on the right
  // value.
  EXPECT_TRUE(std::isnan(component.Sensor()->AccelerationY()));
  rig.first.SetReadings(0.2, -3);
  EXPECT_EQ(component.Sensor()->AccelerationX(), 0.2);
  EXPECT_EQ(component.Sensor()->AccelerationY(), -3);
}

TEST(MotionSensorRemoval, DetachesAndTheNextSwitchOnTakesTheFirstSensorStillListed) {
  TTwoBackends rig;
  rig.first.Plug(1, 1);
  rig.second.Plug(2, 2);
  TMotionSensor component(rig.service);
  component.SetActive(true);
  // Fetched while the sensor is still listed. The device is read again after Unplug(), so the fake
  // has to keep it alive past its removal.
  TFakeSensorDevice* removed = rig.first.Listed();
  ASSERT_EQ(component.Sensor(), removed);

  rig.first.Unplug();

  EXPECT_EQ(component.Sensor(), nullptr);
  EXPECT_FALSE(component.Active());
  EXPECT_EQ(removed->State(), TSensorState::Removed);
  EXPECT_TRUE(std::isnan(removed->AccelerationX()));

  // The first backend now lists nothing, which makes the second one's sensor the head of the list;
  // its reading of 2 tells the two apart.
  component.SetActive(true);
  EXPECT_EQ(component.Sensor(), rig.second.Listed());
  EXPECT_EQ(component.Sensor()->AccelerationX(), 2);
  EXPECT_TRUE(component.Active());
}

TEST(MotionSensorRemoval, AnotherSensorGoingLeavesTheAttachedOneAlone) {
  TTwoBackends rig;
  rig.first.Plug(1, 1);
  rig.second.Plug(2, 2);
  TMotionSensor component(rig.service);
  component.SetActive(true);

  // The removal is announced for a sensor the component does not hold. A component that detached
  // on every removal, without comparing devices, would fail here.
  rig.second.Unplug();

  EXPECT_EQ(component.Sensor(), rig.first.Listed());
  EXPECT_TRUE(component.Active());
}

TEST(MotionSensorRemoval, ADestroyedComponentHearsNoMore) {
  TTwoBackends rig;
  rig.first.Plug(1, 1);
  // Proves that the removal was really announced. Without this count the test would also pass if
  // no handler ran at all.
  int heard = 0;
  rig.service.AddRemovalHandler([&heard](TSensorDevice&) { ++heard; });
  // Held by pointer so that it can be destroyed while the service and its backends live on.
  auto component = std::make_unique<TMotionSensor>(rig.service);
  component->SetActive(true);
  component.reset();

  rig.first.Unplug(); // the sanitizer catches a handler left pointing at the freed component

  EXPECT_EQ(heard, 1);
}

TEST(MotionSensorFailure, AStartRefusalPropagatesAndAttachesNothing) {
  TTwoBackends rig;
  rig.first.Plug(1, 1);
  // The second backend refuses, so the first has already been started by the time the failure
  // surfaces.
  rig.second.SetStartFailure("Accès aux capteurs refusé");
  TMotionSensor component(rig.service);

  try {
    component.SetActive(true);
    FAIL() << "switching on should have raised the service's refusal";
  } catch (const TPlatformError& error) {
    EXPECT_STREQ(error.what(), "Accès aux capteurs refusé");
  }
  EXPECT_FALSE(rig.service.Started());
  EXPECT_EQ(component.Sensor(), nullptr);
  EXPECT_FALSE(component.Active());
  // The sensor is attached and started only after the service has come up, so a refusal leaves the
  // device untouched.
  EXPECT_EQ(rig.first.Listed()->StartCount(), 0);

  // Once the refusal is lifted, switching on again starts only the backend that had failed.
  rig.second.SetStartFailure("");
  component.SetActive(true);
  EXPECT_TRUE(component.Active());
  // This one start dates from the refused attempt and was neither undone nor repeated. The refused
  // start of the second backend is not counted, hence one there as well.
  EXPECT_EQ(rig.first.StartCount(), 1);
  EXPECT_EQ(rig.second.StartCount(), 1);
}

TEST(MotionSensorFailure, AServiceFailureWhileReadingActivePropagates) {
  TTwoBackends rig;
  rig.first.Plug(1, 1);
  TMotionSensor component(rig.service);
  component.SetActive(true);

  rig.first.SetServiceFailure("Service des capteurs interrompu");

  // The cast discards the result on purpose: only the exception matters.
  EXPECT_THROW((void)component.Active(), TPlatformError);
  EXPECT_THROW(component.SetActive(true), TPlatformError);
  // Switching off needs no answer from the service.
  EXPECT_NO_THROW(component.SetActive(false));
  EXPECT_EQ(component.Sensor(), nullptr);
}

TEST(SensorService, ListsBackendByBackendAndNothingBeforeStarting) {
  TTwoBackends rig;
  // Plugged in the reverse of the backends' order, to show that the list follows the order of the
  // backends and not that of arrival.
  rig.second.Plug(2, 2);
  rig.first.Plug(1, 1);

  EXPECT_TRUE(rig.service.Sensors(TSensorCategory::Motion).empty());

  rig.service.Start();
  // A second Start() must be harmless: the first backend's count below stays at one.
  rig.service.Start();

  std::vector<TSensorDevice*> expected = {rig.first.Listed(), rig.second.Listed()};
  EXPECT_EQ(rig.service.Sensors(TSensorCategory::Motion), expected);
  EXPECT_EQ(rig.first.StartCount(), 1);
  // The set of backends is closed once the service has started; adding one later is a programming
  // error, reported as std::logic_error.
  EXPECT_THROW(rig.service.AddBackend(std::make_unique<TFakeSensorBackend>()), std::logic_error);
}

} // namespace
