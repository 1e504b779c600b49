// Accelerometers of the Linux IIO subsystem, read through sysfs (/sys/bus/iio/devices/iio:deviceN/).
// Raw reads are synchronous and uncached, one file per value; nothing here keeps a descriptor open, so a
// vanished device shows up as a vanished folder. Headless: knows no SDL and nothing of the game.
//
// Axes are the device's own, as the kernel's IIO convention defines them for a phone or tablet: +X toward
// its right edge, +Y toward its top edge, +Z out of the screen, and the reading at rest points away from
// the earth (+1 g on Z lying flat, screen up). So AccelerationX is positive when the right edge is raised
// (the device rolled to its left), AccelerationY when the top edge is raised. The chip's mount matrix is
// not applied: a chip soldered askew reports its own axes.
#pragma once

#include "platform/sensors/sensor_service.h"

#include <filesystem>
#include <memory>
#include <vector>

class TIioSensorBackend;

class TIioAccelerometer final : public TSensorDevice {
public:
  // Consecutive failed reads of one axis (other than denied, empty or gone) that turn the state to Error;
  // fewer count as a glitch and only give NaN.
  static constexpr int FailuresBeforeError = 3;

  TIioAccelerometer(TIioSensorBackend& owner, std::filesystem::path folder, unsigned long number,
                    TMotionKind type);

  TMotionKind SensorType() const override { return type_; }
  // Removed once the folder has gone; otherwise what the most recent read of each axis found (the worse
  // of the two). Costs one stat and no raw read, except for an axis in Error: nobody reads an inactive
  // sensor, so the state query reads that axis again, and a glitch that has passed gives Ready back.
  TSensorState State() const override;
  // (raw + offset) * scale in m/s², converted to g; scale and offset are the axis's own files when
  // present, else the shared in_accel_scale / in_accel_offset, else 1 and 0.
  double AccelerationX() override { return ReadAxis(axes_[0], false); }
  double AccelerationY() override { return ReadAxis(axes_[1], false); }
  // Reads both axes once so that the state is fresh: switching on again is how a denied or failing
  // device gets a second chance. Reads work started or not: IIO raw values need no enabling.
  void Start() override;
  void Stop() override {}

  const std::filesystem::path& Folder() const { return folder_; }
  unsigned long Number() const { return number_; } // N of iio:deviceN
  bool Gone() const { return gone_; }

private:
  friend class TIioSensorBackend;
  struct TAxis {
    char Name;
    TSensorState State = TSensorState::Initializing;
    int Failures = 0;
  };

  double ReadAxis(TAxis& axis, bool probing) const;
  double Fail(TAxis& axis, bool probing) const;
  bool CheckGone() const; // marks and reports the removal the first time the folder is found missing
  void Probe();

  TIioSensorBackend& owner_;
  std::filesystem::path folder_;
  unsigned long number_;
  TMotionKind type_;
  mutable TAxis axes_[2] = {{'x'}, {'y'}}; // the state query may read a failing axis again
  mutable bool gone_ = false;
};

class TIioSensorBackend final : public TSensorBackend {
public:
  explicit TIioSensorBackend(std::filesystem::path root = "/sys/bus/iio/devices");

  // Lists every iio:deviceN folder holding in_accel_x_raw and in_accel_y_raw, by device number: an
  // Accelerometer3D with in_accel_z_raw, else an Accelerometer2D. A missing root lists nothing (no IIO
  // on this machine); a root that cannot be read throws TPlatformError.
  void Start() override;
  std::vector<TSensorDevice*> Sensors() const override;
  // Looks for device folders that have gone (one stat per listed device).
  void Poll() override;
  // Lists the device folders that have appeared since, or come back after they were removed (as a new
  // sensor: the removed one stays Removed). Throws as Start() does.
  void Rescan() override;

private:
  friend class TIioAccelerometer;
  void DeviceGone(const TIioAccelerometer* sensor);
  void List();

  std::filesystem::path root_;
  bool started_ = false;
  std::vector<std::unique_ptr<TIioAccelerometer>> devices_; // by number; gone ones stay, see TSensorDevice
};
