// IIO accelerometers through sysfs: listing at start, one file read per value, removal by folder.
// POSIX open/read rather than streams: the errno is what tells a denied device from a broken one.
// Headless: no SDL, nothing of the game.
#include "platform/sensors/iio_sensors.h"

#include "platform/core/error.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

constexpr double StandardGravity = 9.80665; // m/s² in one g
constexpr std::string_view DevicePrefix = "iio:device";

enum class TFileResult { Value, Empty, Missing, Denied, Failed };

struct TFileValue {
  TFileResult Result;
  double Value = 0;
};

bool IsDenied(int error) {
  return error == EACCES || error == EPERM;
}

// One sysfs attribute as a number. from_chars, not strtod: the game switches to the user's locale, and a
// decimal comma must not break "0.009576807".
TFileValue ReadNumber(const std::filesystem::path& file) {
  // O_NONBLOCK: a FIFO or device node where an attribute should be must not hang the UI thread.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {TFileResult::Missing};
    return {IsDenied(errno) ? TFileResult::Denied : TFileResult::Failed};
  }
  char buffer[64];
  ssize_t count;
  do {
    count = ::read(fd, buffer, sizeof buffer);
  } while (count < 0 && errno == EINTR);
  int readError = errno;
  ::close(fd);
  if (count < 0) return {IsDenied(readError) ? TFileResult::Denied : TFileResult::Failed};
  if (count == static_cast<ssize_t>(sizeof buffer)) return {TFileResult::Failed}; // no attribute is that long

  std::string_view text(buffer, static_cast<std::size_t>(count));
  const std::string_view blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {TFileResult::Empty};
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);

  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return {TFileResult::Failed};
  return {TFileResult::Value, value};
}

// Scale or offset: the axis's own file, else the shared one, else the neutral value.
TFileValue ReadCalibration(const std::filesystem::path& folder, char axis, const std::string& what,
                           double neutral) {
  for (const std::string& name :
       {std::string("in_accel_") + axis + "_" + what, std::string("in_accel_") + what}) {
    TFileValue value = ReadNumber(folder / name);
    if (value.Result != TFileResult::Missing) return value;
  }
  return {TFileResult::Value, neutral};
}

int Severity(TSensorState state) {
  switch (state) {
  case TSensorState::AccessDenied:
    return 4;
  case TSensorState::Error:
    return 3;
  case TSensorState::NoData:
    return 2;
  case TSensorState::Initializing:
  case TSensorState::Added:
    return 1;
  default:
    return 0;
  }
}

// iio:device12 -> 12; anything else (iio:trigger0, iio:device, iio:device1a) is not a device folder.
bool DeviceNumber(std::string_view name, unsigned long& number) {
  if (!name.starts_with(DevicePrefix) || name.size() == DevicePrefix.size()) return false;
  const char* begin = name.data() + DevicePrefix.size();
  const char* end = name.data() + name.size();
  auto [stop, error] = std::from_chars(begin, end, number);
  return error == std::errc() && stop == end;
}

} // namespace

TIioAccelerometer::TIioAccelerometer(TIioSensorBackend& owner, std::filesystem::path folder,
                                     unsigned long number, TMotionKind type)
    : owner_(owner), folder_(std::move(folder)), number_(number), type_(type) {}

bool TIioAccelerometer::CheckGone() const {
  if (gone_) return true;
  struct stat info;
  if (::stat(folder_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return false;
  } else if (errno != ENOENT && errno != ENOTDIR) {
    return false; // unsearchable, say: the reads will tell
  }
  gone_ = true;
  owner_.DeviceGone(this);
  return true;
}

TSensorState TIioAccelerometer::State() const {
  if (CheckGone()) return TSensorState::Removed;
  for (TAxis& axis : axes_) {
    if (axis.State != TSensorState::Error) continue;
    ReadAxis(axis, true);
    if (gone_) return TSensorState::Removed;
  }
  TSensorState x = axes_[0].State, y = axes_[1].State;
  return Severity(y) > Severity(x) ? y : x;
}

void TIioAccelerometer::Start() {
  Probe();
}

void TIioAccelerometer::Probe() {
  for (TAxis& axis : axes_)
    ReadAxis(axis, true);
}

double TIioAccelerometer::Fail(TAxis& axis, bool probing) const {
  // A probe is a deliberate look, so one failure is enough; during play a single glitch is forgiven.
  axis.Failures = probing ? FailuresBeforeError : std::min(axis.Failures + 1, FailuresBeforeError);
  if (axis.Failures >= FailuresBeforeError) axis.State = TSensorState::Error;
  return NAN;
}

double TIioAccelerometer::ReadAxis(TAxis& axis, bool probing) const {
  if (CheckGone()) return NAN;
  TFileValue raw = ReadNumber(folder_ / (std::string("in_accel_") + axis.Name + "_raw"));
  switch (raw.Result) {
  case TFileResult::Missing:
    if (CheckGone()) return NAN;
    return Fail(axis, probing);
  case TFileResult::Denied:
    axis.State = TSensorState::AccessDenied;
    axis.Failures = 0;
    return NAN;
  case TFileResult::Empty:
    axis.State = TSensorState::NoData;
    axis.Failures = 0;
    return NAN;
  case TFileResult::Failed:
    return Fail(axis, probing);
  case TFileResult::Value:
    break;
  }

  TFileValue calibration[2] = {ReadCalibration(folder_, axis.Name, "scale", 1),
                               ReadCalibration(folder_, axis.Name, "offset", 0)};
  for (const TFileValue& value : calibration) {
    if (value.Result == TFileResult::Value) continue;
    if (value.Result == TFileResult::Denied) {
      axis.State = TSensorState::AccessDenied;
      axis.Failures = 0;
      return NAN;
    }
    return Fail(axis, probing);
  }

  axis.State = TSensorState::Ready;
  axis.Failures = 0;
  double scale = calibration[0].Value, offset = calibration[1].Value;
  return (raw.Value + offset) * scale / StandardGravity;
}

TIioSensorBackend::TIioSensorBackend(std::filesystem::path root) : root_(std::move(root)) {}

void TIioSensorBackend::Start() {
  if (started_) return;
  List();
  started_ = true;
}

void TIioSensorBackend::Rescan() {
  if (started_) List();
}

void TIioSensorBackend::List() {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator entries(root_, error);
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
    return; // no IIO on this machine: a service with nothing to list

  std::vector<std::pair<unsigned long, fs::path>> found;
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    unsigned long number = 0;
    if (!DeviceNumber(entries->path().filename().native(), number)) continue;
    const fs::path& folder = entries->path();
    std::error_code ignored;
    if (fs::exists(folder / "in_accel_x_raw", ignored) && fs::exists(folder / "in_accel_y_raw", ignored))
      found.emplace_back(number, folder);
  }
  if (error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
      throw TPlatformError("Accès refusé aux capteurs de mouvement (" + root_.string() + ")");
    throw TPlatformError("Lecture impossible des capteurs de mouvement (" + root_.string() + " : " +
                         error.message() + ")");
  }

  Poll(); // a folder listed again must be one whose removal is known, not one still listed
  for (auto& [listedNumber, folder] : found) {
    const unsigned long number = listedNumber;
    auto at = std::partition_point(devices_.begin(), devices_.end(),
                                   [number](const auto& device) { return device->Number() <= number; });
    if (at != devices_.begin() && !(*std::prev(at))->Gone() && (*std::prev(at))->Number() == number) continue;
    std::error_code ignored;
    TMotionKind type = fs::exists(folder / "in_accel_z_raw", ignored) ? TMotionKind::Accelerometer3D
                                                                      : TMotionKind::Accelerometer2D;
    auto device = std::make_unique<TIioAccelerometer>(*this, std::move(folder), number, type);
    device->Probe();
    devices_.insert(at, std::move(device));
  }
}

std::vector<TSensorDevice*> TIioSensorBackend::Sensors() const {
  std::vector<TSensorDevice*> present;
  for (const auto& device : devices_)
    if (!device->Gone()) present.push_back(device.get());
  return present;
}

void TIioSensorBackend::Poll() {
  for (const auto& device : devices_)
    device->CheckGone();
}

void TIioSensorBackend::DeviceGone(const TIioAccelerometer* sensor) {
  for (const auto& device : devices_)
    if (device.get() == sensor) ReportRemoved(*device);
}
