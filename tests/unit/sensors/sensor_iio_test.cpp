// The IIO accelerometer backend against small temporary sysfs trees: which folders are listed, how raw
// values become g, the states a device can be in, denied access and devices that go away.
#include "platform/core/error.h"
#include "platform/sensors/iio_sensors.h"
#include "platform/sensors/motion_sensor.h"
#include "platform/sensors/sensor_service.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A throw-away /sys/bus/iio/devices: one folder per device, one file per attribute.
class TSysfsTree {
public:
  TSysfsTree() {
    std::string pattern = (fs::temp_directory_path() / "rondelo-iio-XXXXXX").string();
    // mkdtemp overwrites the trailing X characters in the string's own buffer, so the pattern has
    // to be a writable string and holds the real folder name only after this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  // Everything here goes through the error_code overloads, because an exception leaving a
  // destructor would end the whole test program.
  ~TSysfsTree() {
    // A test may have taken permissions away; put them back so the tree can go.
    std::error_code ignored;
    // The root has to be opened up first: a test may have closed the root itself, and then the
    // iterator below could not even list it. The add option keeps the bits that are already set.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The loop body runs before the increment descends into an entry, so a closed folder is opened
    // up before it is entered. A range-based for would use the throwing increment instead.
    for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  const fs::path& Root() const { return root_; }
  // Only builds the path; the folder exists once Write has created it.
  fs::path Device(int number) const { return root_ / ("iio:device" + std::to_string(number)); }

  // Writes attributes of a device, creating its folder: {"in_accel_x_raw", "12"}, ...
  void Write(const fs::path& folder, const std::map<std::string, std::string>& attributes) const {
    // Writing to an existing folder is fine: a named file is replaced as a whole, and attributes
    // that are not named keep their content. The tests use this to change one value of a device
    // while it is in use.
    fs::create_directories(folder);
    for (const auto& [name, content] : attributes)
      std::ofstream(folder / name) << content;
  }
  void Write(int device, const std::map<std::string, std::string>& attributes) const {
    Write(Device(device), attributes);
  }

private:
  fs::path root_;
};

// The smallest device with three axes. It has neither scale nor offset, so it reads 0 g on both
// axes the tests look at.
const std::map<std::string, std::string> Plain3D = {
    {"in_accel_x_raw", "0\n"}, {"in_accel_y_raw", "0\n"}, {"in_accel_z_raw", "0\n"}};

// ---------------------------------------------------------------------------------------------------
// Listing

TEST(IioSensorListing, TakesDeviceFoldersWithXAndYInDeviceNumberOrder) {
  TSysfsTree tree;
  tree.Write(10, {{"in_accel_x_raw", "0"}, {"in_accel_y_raw", "0"}}); // no z: a 2D accelerometer
  // Device 2 is written after device 10, and as text "10" would sort before "2". Only a comparison
  // of the numbers gives the order expected below.
  tree.Write(2, Plain3D);
  tree.Write(0, {{"in_accel_x_raw", "0"}, {"in_accel_z_raw", "0"}});     // no y
  tree.Write(3, {{"in_anglvel_x_raw", "0"}, {"in_anglvel_y_raw", "0"}}); // a gyroscope
  // This folder and the next have all three raw files, so nothing but their names can keep them
  // off the list. The entry after them has a fitting name but is a plain file.
  tree.Write(tree.Root() / "iio:trigger0", Plain3D);
  tree.Write(tree.Root() / "iio:device7b", Plain3D);
  std::ofstream(tree.Root() / "iio:device5") << "not a folder";

  TIioSensorBackend backend(tree.Root());
  EXPECT_TRUE(backend.Sensors().empty()) << "nothing is listed before the start";
  backend.Start();

  std::vector<TSensorDevice*> listed = backend.Sensors();
  ASSERT_EQ(listed.size(), 2u);
  // The cast is unchecked. It holds because the list comes straight from a TIioSensorBackend, and
  // the size was asserted before the indexing.
  auto* first = static_cast<TIioAccelerometer*>(listed[0]);
  auto* second = static_cast<TIioAccelerometer*>(listed[1]);
  EXPECT_EQ(first->Folder(), tree.Device(2));
  EXPECT_EQ(first->SensorType(), TMotionKind::Accelerometer3D);
  EXPECT_EQ(second->Folder(), tree.Device(10));
  EXPECT_EQ(second->SensorType(), TMotionKind::Accelerometer2D);
  EXPECT_EQ(first->State(), TSensorState::Ready);
}

TEST(IioSensorListing, AMachineWithoutIioListsNothingAndRaisesNothing) {
  TSysfsTree tree;
  TSensorService service;
  // The "absent" folder is never created, so the backend starts on a path that does not exist.
  service.AddBackend(std::make_unique<TIioSensorBackend>(tree.Root() / "absent"));
  TMotionSensor component(service);

  EXPECT_NO_THROW(component.SetActive(true));
  // The start counts as done although it found no device. The component then simply has no sensor
  // and stays inactive.
  EXPECT_TRUE(service.Started());
  EXPECT_EQ(component.Sensor(), nullptr);
  EXPECT_FALSE(component.Active());
}

// ---------------------------------------------------------------------------------------------------
// Readings

struct TConversionCase {
  // Also used as the test's name suffix, so it may hold only letters, digits and underscores and
  // must differ from the other cases' names.
  const char* Name;
  std::map<std::string, std::string> Attributes;
  double X, Y; // g
};
// GoogleTest finds this operator when it prints the parameter; without it, a failure would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const TConversionCase& c) {
  return out << c.Name;
}

class IioSensorConversion : public testing::TestWithParam<TConversionCase> {};

// The expected values follow (raw + offset) * scale / 9.80665, where an axis's own offset or scale
// file takes the place of the shared one. With raw 15, offset -10 and scale 0.0980665, that is 5 *
// 0.01 = 0.05 g.
TEST_P(IioSensorConversion, GivesGFromRawOffsetAndScale) {
  TSysfsTree tree;
  tree.Write(0, GetParam().Attributes);
  TIioSensorBackend backend(tree.Root());
  backend.Start();
  ASSERT_EQ(backend.Sensors().size(), 1u);
  TSensorDevice& sensor = *backend.Sensors()[0];

  EXPECT_NEAR(sensor.AccelerationX(), GetParam().X, 1e-9);
  EXPECT_NEAR(sensor.AccelerationY(), GetParam().Y, 1e-9);
  EXPECT_EQ(sensor.State(), TSensorState::Ready);
}

// The scales 0.0980665 and 0.980665 make one count worth 0.01 g and 0.1 g. In the axis scale case
// both raw values are 2, so X gives 0.2 by its own scale and Y 0.02 by the shared one. In the axis
// offset case both are 5: X gives (5 + 5) * 0.01 = 0.1, and Y gives (5 - 5) * 0.01 = 0.
INSTANTIATE_TEST_SUITE_P(
    Attributes, IioSensorConversion,
    testing::Values(
        // Without a scale the raw value is taken as m/s².
        TConversionCase{"NoScaleMeansMetresPerSecondSquared",
                        {{"in_accel_x_raw", "98"}, {"in_accel_y_raw", "-9.80665"}},
                        98 / 9.80665,
                        -1},
        // A 10-bit chip at ±2 g: 512 counts of 0.019153613 m/s² are one g.
        TConversionCase{
            "SharedScale",
            {{"in_accel_x_raw", "-512"}, {"in_accel_y_raw", "256"}, {"in_accel_scale", "0.019153613"}},
            -512 * 0.019153613 / 9.80665,
            256 * 0.019153613 / 9.80665},
        TConversionCase{"AxisScaleBeforeSharedScale",
                        {{"in_accel_x_raw", "2"},
                         {"in_accel_y_raw", "2"},
                         {"in_accel_scale", "0.0980665"},
                         {"in_accel_x_scale", "0.980665"}},
                        0.2,
                        0.02},
        TConversionCase{"SharedOffsetBeforeScale",
                        {{"in_accel_x_raw", "15"},
                         {"in_accel_y_raw", "0"},
                         {"in_accel_offset", "-10"},
                         {"in_accel_scale", "0.0980665"}},
                        0.05,
                        -0.1},
        TConversionCase{"AxisOffsetBeforeSharedOffset",
                        {{"in_accel_x_raw", "5"},
                         {"in_accel_y_raw", "5"},
                         {"in_accel_offset", "5"},
                         {"in_accel_y_offset", "-5"},
                         {"in_accel_scale", "0.0980665"}},
                        0.1,
                        0},
        TConversionCase{
            "SysfsLayoutWithNewlines",
            {{"in_accel_x_raw", "  12\n"}, {"in_accel_y_raw", "-3\n"}, {"in_accel_scale", "0.0980665\n"}},
            0.12,
            -0.03}),
    [](const testing::TestParamInfo<TConversionCase>& tested) { return std::string(tested.param.Name); });

// Neither the raw value nor the scale may be kept from the start or from an earlier reading. The
// changes are made one at a time, so each expectation tests one file.
TEST(IioSensorReading, EachReadingGoesBackToTheFiles) {
  TSysfsTree tree;
  tree.Write(0, {{"in_accel_x_raw", "10"}, {"in_accel_y_raw", "0"}, {"in_accel_scale", "0.0980665"}});
  TIioSensorBackend backend(tree.Root());
  backend.Start();
  TSensorDevice& sensor = *backend.Sensors()[0];

  EXPECT_NEAR(sensor.AccelerationX(), 0.1, 1e-12);
  // The scale file stays as it was: -20 * 0.01 = -0.2 g.
  tree.Write(0, {{"in_accel_x_raw", "-20"}});
  EXPECT_NEAR(sensor.AccelerationX(), -0.2, 1e-12);
  // The raw value is still -20, now at 0.1 g a count.
  tree.Write(0, {{"in_accel_scale", "0.980665"}});
  EXPECT_NEAR(sensor.AccelerationX(), -2, 1e-12);
  // This file did not exist when the backend started. It must still be found and win over the
  // shared scale, which brings the result back to -20 * 0.01.
  tree.Write(0, {{"in_accel_x_scale", "0.0980665"}});
  EXPECT_NEAR(sensor.AccelerationX(), -0.2, 1e-12);
}

// ---------------------------------------------------------------------------------------------------
// States

struct TStateCase {
  const char* Name;
  std::string XRaw; // content of in_accel_x_raw; "<dir>" makes it a folder, which no read gets through
  // The state expected right after the start, before any reading has been asked for.
  TSensorState State;
};
std::ostream& operator<<(std::ostream& out, const TStateCase& c) {
  return out << c.Name;
}

class IioSensorStateAtStart : public testing::TestWithParam<TStateCase> {};

void PutRaw(const TSysfsTree& tree, const std::string& content) {
  fs::path raw = tree.Device(0) / "in_accel_x_raw";
  // Needed in both directions: a stream cannot open a path that is a folder, and a folder cannot
  // be created where a file stands. Removing a path that does not exist is no error.
  fs::remove_all(raw);
  if (content == "<dir>")
    fs::create_directories(raw);
  else
    tree.Write(0, {{"in_accel_x_raw", content}});
}

TEST_P(IioSensorStateAtStart, FollowsWhatTheRawFilesGive) {
  TSysfsTree tree;
  tree.Write(0, Plain3D);
  // Done before the start, so the device is already in this condition when the backend first sees
  // it.
  PutRaw(tree, GetParam().XRaw);
  TIioSensorBackend backend(tree.Root());
  backend.Start();
  ASSERT_EQ(backend.Sensors().size(), 1u);
  TSensorDevice& sensor = *backend.Sensors()[0];

  EXPECT_EQ(sensor.State(), GetParam().State);
  // A reading is a number exactly when the state is Ready; NoData and Error both give NaN.
  EXPECT_EQ(std::isnan(sensor.AccelerationX()), GetParam().State != TSensorState::Ready);
  EXPECT_EQ(sensor.AccelerationY(), 0) << "the other axis still reads";

  // A sound file later brings the device back, at the next reading.
  PutRaw(tree, "7");
  // No scale file is present, so the 7 is taken as m/s² and divided by standard gravity.
  EXPECT_EQ(sensor.AccelerationX(), 7 / 9.80665);
  EXPECT_EQ(sensor.State(), TSensorState::Ready);
}

// An empty or blank file means there is no value yet, which is NoData and not a fault. "12abc" is
// an Error: the leading digits are not accepted as 12.
INSTANTIATE_TEST_SUITE_P(RawFiles, IioSensorStateAtStart,
                         testing::Values(TStateCase{"Value", "3\n", TSensorState::Ready},
                                         TStateCase{"Empty", "", TSensorState::NoData},
                                         TStateCase{"Blank", " \n", TSensorState::NoData},
                                         TStateCase{"NotANumber", "12abc\n", TSensorState::Error},
                                         TStateCase{"Unreadable", "<dir>", TSensorState::Error}),
                         [](const testing::TestParamInfo<TStateCase>& tested) {
                           return std::string(tested.param.Name);
                         });

TEST(IioSensorReading, AFailingDeviceTurnsToErrorOnlyWhenItKeepsFailing) {
  TSysfsTree tree;
  tree.Write(0, Plain3D);
  TSensorService service;
  // Locals are destroyed in reverse order, so the component goes before the service, and the
  // service before the tree whose files its devices read.
  service.AddBackend(std::make_unique<TIioSensorBackend>(tree.Root()));
  TMotionSensor component(service);
  component.SetActive(true);
  // Bound once and kept: the later address comparisons show that switching on again reuses this
  // same device object.
  TSensorDevice& sensor = *component.Sensor();

  PutRaw(tree, "<dir>");
  // Stops one short of the limit. If the limit were 5, this would make failures 1 to 4, and the
  // component must stay active after each of them.
  for (int failure = 1; failure < TIioAccelerometer::FailuresBeforeError; ++failure) {
    EXPECT_TRUE(std::isnan(sensor.AccelerationX()));
    EXPECT_TRUE(component.Active()) << "after failure " << failure;
  }
  PutRaw(tree, "1"); // one good reading forgives the failures so far
  EXPECT_FALSE(std::isnan(sensor.AccelerationX()));
  PutRaw(tree, "<dir>");
  // Again one short of the limit. Without the good reading in between, both loops together would
  // have passed it, so being active afterwards shows that the count started again from zero.
  for (int failure = 1; failure < TIioAccelerometer::FailuresBeforeError; ++failure)
    (void)sensor.AccelerationX();
  EXPECT_TRUE(component.Active());
  // This is the failure that reaches the limit. The reading itself gives NaN like those before it;
  // what changes is the state.
  EXPECT_TRUE(std::isnan(sensor.AccelerationX()));
  EXPECT_EQ(sensor.State(), TSensorState::Error);
  EXPECT_FALSE(component.Active());

  // Switching on again keeps the sensor and looks at the device afresh.
  component.SetActive(true);
  // The raw file is still a folder here, so the fresh look fails: the sensor stays attached but
  // the component does not become active.
  EXPECT_EQ(component.Sensor(), &sensor);
  EXPECT_FALSE(component.Active());
  PutRaw(tree, "1");
  component.SetActive(true);
  EXPECT_EQ(component.Sensor(), &sensor);
  EXPECT_TRUE(component.Active());
}

// A glitch that has passed: nobody reads an inactive sensor, so the state query itself must find out.
class IioSensorRecovery : public testing::TestWithParam<const char*> {};

// Once the sensor is in Error, a tick ends at the Active query and reads nothing. Recovery
// therefore cannot depend on a reading and has to come out of that query.
TEST_P(IioSensorRecovery, ASensorInErrorReadsReadyAgainByItselfOnceItsReadsSucceed) {
  TSysfsTree tree;
  tree.Write(0, Plain3D);
  TSensorService service;
  service.AddBackend(std::make_unique<TIioSensorBackend>(tree.Root()));
  TMotionSensor component(service);
  component.SetActive(true);
  TSensorDevice& sensor = *component.Sensor();

  // The game's ticks: Active, then both readings while it reads true.
  auto tick = [&] {
    // Leaving here without a reading is the point of the lambda: it returns true only for a tick
    // that really read both axes.
    if (!component.Active()) return false;
    (void)sensor.AccelerationX();
    (void)sensor.AccelerationY();
    return true;
  };
  const std::string glitch = GetParam();
  // Only the raw file is deleted and the device's folder stays, so this has to count as a failing
  // device and not as a removed one.
  if (glitch == "<missing>")
    fs::remove(tree.Device(0) / "in_accel_x_raw");
  else
    PutRaw(tree, glitch);
  // Sixty ticks have to be enough to reach the failure limit. The Y file stays readable
  // throughout, so the sensor must turn to Error even though a good Y reading follows each failing
  // X reading.
  for (int tick10ms = 0; tick10ms < 60; ++tick10ms)
    (void)tick();
  EXPECT_EQ(sensor.State(), TSensorState::Error);
  EXPECT_FALSE(tick());
  EXPECT_FALSE(tick()) << "still failing: still Error";

  // Half of 9.80665, so the reading at the end is -0.5 g.
  PutRaw(tree, "-4.903325");
  // The first tick after the repair must already succeed, with no switching on in between.
  EXPECT_TRUE(tick());
  EXPECT_EQ(sensor.State(), TSensorState::Ready);
  EXPECT_EQ(component.Sensor(), &sensor);
  EXPECT_DOUBLE_EQ(sensor.AccelerationX(), -0.5);
}

INSTANTIATE_TEST_SUITE_P(Glitches, IioSensorRecovery, testing::Values("12abc\n", "<dir>", "<missing>"),
                         [](const testing::TestParamInfo<const char*>& tested) {
                           // The names go by position because the parameters contain characters
                           // that a test name may not have. The order here must match the order of
                           // the values above.
                           return std::string(tested.index == 0   ? "Garbage"
                                              : tested.index == 1 ? "Unreadable"
                                                                  : "FileMissing");
                         });

// ---------------------------------------------------------------------------------------------------
// Denied access. Root reads through a mode-000 file, and CI runs as root: the check runs in a forked
// child that first gives up the capabilities that override file permissions. Without them, root is
// bound by the owner bits like anyone else.

bool DropFileAccessOverride() {
  // Version 3 of the interface spreads the capability bits over two 32-bit words, hence the array
  // of data structs. A pid of 0 means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  // The current sets are read first, so that writing them back changes just the two capabilities
  // below.
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const unsigned capability = static_cast<unsigned>(cap);
    // The division picks the word and the remainder the bit: capability 2 is bit 2 of word 0.
    data[capability / 32].effective &= ~(1u << (capability % 32));
    // Both sets have to shrink together: the kernel refuses an effective set that is larger than
    // the permitted one. Losing the permitted bit also means that the capability cannot be raised
    // again.
    data[capability / 32].permitted &= ~(1u << (capability % 32));
  }
  // Giving up capabilities needs no privilege, so this also works for an ordinary user, whose bits
  // were already clear.
  return syscall(SYS_capset, &header, data) == 0;
}

// Runs in the child: exits 0 after printing what it saw; exits 2 when it cannot arrange the denial, so
// that the test fails rather than passing on a tree nobody was denied.
[[noreturn]] void ReportInChild(const fs::path& denied, const std::function<std::string()>& look) {
  if (!DropFileAccessOverride()) {
    std::fprintf(stderr, "cannot drop the file-access capabilities: %s\n", std::strerror(errno));
    std::_Exit(2);
  }
  // Tests that the denial is real before anything is looked at. Opening read-only works on folders
  // too, so the same probe serves a raw file and the whole device list.
  int probe = ::open(denied.c_str(), O_RDONLY);
  if (probe >= 0) {
    std::fprintf(stderr, "%s is still readable\n", denied.c_str());
    std::_Exit(2);
  }
  // Runs after the capabilities are gone, so whatever the callback builds and starts meets the
  // denial from its first access on.
  std::string seen = look();
  std::fprintf(stderr, "seen: %s\n", seen.c_str());
  std::fflush(stderr);
  // Ends the child at once, without the exit handlers and static destructors inherited from the
  // test program. The flush comes first because _Exit need not write out buffered streams.
  std::_Exit(0);
}

// The ending DeathTest makes GoogleTest run this suite ahead of the ordinary ones, which is its
// convention for tests that fork.
TEST(IioSensorAccessDeathTest, AnUnreadableRawFileIsAccessDenied) {
  TSysfsTree tree;
  tree.Write(0, Plain3D);
  fs::path raw = tree.Device(0) / "in_accel_x_raw";
  // Closed in the parent before the fork; the tree's destructor gives the permissions back.
  fs::permissions(raw, fs::perms::none);

  EXPECT_EXIT(ReportInChild(raw,
                            [&] {
                              // The service and component are created inside the child. Only its
                              // exit code and stderr text reach the parent, so the findings are
                              // packed into one string.
                              TSensorService service;
                              service.AddBackend(std::make_unique<TIioSensorBackend>(tree.Root()));
                              TMotionSensor component(service);
                              component.SetActive(true);
                              // A denied device is still expected to be listed and attached, with
                              // its state telling why. This text would show that it was left out
                              // instead.
                              if (!component.Sensor()) return std::string("nothing attached");
                              return std::string(SensorStateName(component.Sensor()->State())) +
                                     (component.Active() ? " active" : " inactive") +
                                     (std::isnan(component.Sensor()->AccelerationX()) ? " NaN" : " number");
                            }),
              testing::ExitedWithCode(0), "seen: AccessDenied inactive NaN");
}

TEST(IioSensorAccessDeathTest, AnUnreadableDeviceListRefusesTheStart) {
  TSysfsTree tree;
  tree.Write(0, Plain3D);
  // Closes the list as a whole, unlike the test above, where the folder could be listed and only
  // one file was denied.
  fs::permissions(tree.Root(), fs::perms::none);

  EXPECT_EXIT(ReportInChild(tree.Root(),
                            [&] {
                              TIioSensorBackend backend(tree.Root());
                              // The refusal is an exception, caught here so that the child still
                              // exits with 0 and its message can be compared.
                              try {
                                backend.Start();
                              } catch (const TPlatformError& error) {
                                return std::string("refused: ") + error.what();
                              }
                              return std::string("started");
                            }),
              testing::ExitedWithCode(0), "seen: refused: Accès refusé aux capteurs de mouvement");
}

// ---------------------------------------------------------------------------------------------------
// Removal

enum class TNotice { Poll, State, Reading };

// The parameter says which call is the first to meet the vanished folder; each of them alone must
// bring about the whole removal.
class IioSensorRemoval : public testing::TestWithParam<TNotice> {};

TEST_P(IioSensorRemoval, AVanishedFolderIsRemovedReportedOnceAndDetached) {
  TSysfsTree tree;
  tree.Write(1, Plain3D);
  tree.Write(4, Plain3D);
  TSensorService service;
  service.AddBackend(std::make_unique<TIioSensorBackend>(tree.Root()));
  std::vector<TSensorDevice*> reported;
  // Stores addresses, so the comparison below checks both which device was reported and how often.
  service.AddRemovalHandler([&reported](TSensorDevice& sensor) { reported.push_back(&sensor); });
  TMotionSensor component(service);
  component.SetActive(true);
  // Device 1, the lower number, is the one attached. The pointer is used after the removal as
  // well, so the device object must outlive its place in the list.
  TSensorDevice* gone = component.Sensor();
  ASSERT_NE(gone, nullptr);
  // The second device in number order, which is device 4; at() throws if the list is shorter than
  // expected.
  TSensorDevice* other = service.Sensors(TSensorCategory::Motion).at(1);

  fs::remove_all(tree.Device(1));
  switch (GetParam()) {
  case TNotice::Poll:
    service.Poll();
    break;
  case TNotice::State:
    EXPECT_FALSE(component.Active());
    break;
  case TNotice::Reading:
    EXPECT_TRUE(std::isnan(gone->AccelerationY()));
    break;
  }

  // Comparing whole vectors fails on a missing report, a double one and one for the wrong device.
  EXPECT_EQ(reported, std::vector<TSensorDevice*>{gone});
  EXPECT_EQ(component.Sensor(), nullptr);
  EXPECT_EQ(gone->State(), TSensorState::Removed);
  EXPECT_TRUE(std::isnan(gone->AccelerationX()));
  EXPECT_EQ(service.Sensors(TSensorCategory::Motion), std::vector<TSensorDevice*>{other});
  // The folder is still missing at this second look, which must not count as a new removal.
  service.Poll();
  EXPECT_EQ(reported.size(), 1u) << "reported once only";

  // Nothing moved over to the remaining device by itself; it is taken only at this switching on.
  component.SetActive(true);
  EXPECT_EQ(component.Sensor(), other);
  EXPECT_TRUE(component.Active());
}

TEST(IioSensorRemoval, AFolderThatComesBackIsFoundAgainAtTheNextSwitchingOnOnly) {
  TSysfsTree tree;
  tree.Write(1, Plain3D);
  tree.Write(4, Plain3D);
  TSensorService service;
  service.AddBackend(std::make_unique<TIioSensorBackend>(tree.Root()));
  TMotionSensor component(service);
  component.SetActive(true);
  TSensorDevice* gone = component.Sensor();
  TSensorDevice* other = service.Sensors(TSensorCategory::Motion).at(1);

  fs::remove_all(tree.Device(1));
  service.Poll();
  ASSERT_EQ(component.Sensor(), nullptr);
  // One g on X, unlike the zeros written before, so the reading below shows that the new files are
  // the ones being read.
  tree.Write(1, {{"in_accel_x_raw", "9.80665"}, {"in_accel_y_raw", "0"}, {"in_accel_z_raw", "0"}});
  tree.Write(2, Plain3D); // one that was never there before
  // Both folders are there by now, so this poll has every chance to attach one and must not.
  service.Poll();
  EXPECT_EQ(component.Sensor(), nullptr) << "only switching on attaches a sensor";
  EXPECT_FALSE(component.Active());
  EXPECT_EQ(gone->State(), TSensorState::Removed) << "the removed sensor stays removed";

  component.SetActive(true);
  TSensorDevice* back = component.Sensor();
  ASSERT_NE(back, nullptr);
  // The address comparison means something because the removed object still exists: its state was
  // queried just above. The same folder thus gets a new device object.
  EXPECT_NE(back, gone);
  EXPECT_EQ(static_cast<TIioAccelerometer*>(back)->Folder(), tree.Device(1));
  EXPECT_TRUE(component.Active());
  EXPECT_EQ(back->AccelerationX(), 1);
  // Expected order: the new object for device 1, then device 2, then the untouched object for
  // device 4.
  std::vector<TSensorDevice*> listed = service.Sensors(TSensorCategory::Motion);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], back);
  EXPECT_EQ(static_cast<TIioAccelerometer*>(listed[1])->Folder(), tree.Device(2));
  EXPECT_EQ(listed[2], other) << "device-number order, and a listed device is kept, not listed twice";

  // Gone and back again, and a switching off and on in between.
  component.SetActive(false);
  fs::remove_all(tree.Device(1));
  // This query is what notices the removal. It has to come before the folder is written again, or
  // nothing would have looked while it was gone.
  EXPECT_EQ(back->State(), TSensorState::Removed);
  tree.Write(1, Plain3D);
  component.SetActive(true);
  ASSERT_NE(component.Sensor(), nullptr);
  EXPECT_NE(component.Sensor(), back);
  EXPECT_EQ(static_cast<TIioAccelerometer*>(component.Sensor())->Folder(), tree.Device(1));
  // Still three: the new object takes the place of the removed one and is not listed beside it.
  EXPECT_EQ(service.Sensors(TSensorCategory::Motion).size(), 3u);
}

std::string NoticeName(const testing::TestParamInfo<TNotice>& info) {
  switch (info.param) {
  case TNotice::Poll:
    return "Poll";
  case TNotice::State:
    return "State";
  case TNotice::Reading:
    return "Reading";
  }
  // No enumerator gets here. The line gives the function a return on every path, and GoogleTest
  // would reject "?" as a test name.
  return "?";
}

INSTANTIATE_TEST_SUITE_P(NoticedBy, IioSensorRemoval,
                         testing::Values(TNotice::Poll, TNotice::State, TNotice::Reading), NoticeName);

} // namespace
