// A host without a display: a fake monotonic clock advanced in 10 ms timer events, a hand-driven
// sensor service, an error box that only records, and frames that draw nothing but still fire the
// scene's render events. The replay tool and the tests drive the real game window through it.
#pragma once

#include "platform/application/application.h"
#include "platform/controls/window_root.h"
#include "platform/controls/gamepad_sticks.h"
#include "platform/frame/frame_recorder.h"
#include "platform/scene/viewport3d.h"
#include "platform/sensors/fake_sensors.h"
#include "platform/sensors/sensor_service.h"

#include <deque>
#include <string>
#include <vector>

class THeadlessHost {
public:
  // The host stands for the executable exeName in exeFolder (with or without its trailing '/'):
  // an installed program's settings folder is named after it.
  THeadlessHost(const std::string& exeFolder, std::uint32_t seed, const std::string& exeName = "program");
  THeadlessHost(const THeadlessHost&) = delete;
  THeadlessHost& operator=(const THeadlessHost&) = delete;

  TProgramServices& Application() { return application_; }
  TFakeSensorBackend& Sensor() { return *sensorBackend_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  long long Milliseconds() const { return milliseconds_; }

  // Runs the form's creation handler as the window's creation would, errors reported (the window
  // still opens).
  void Create(TWindowRoot& form);
  // One timer event 10 ms after the last, then a frame if the view asked for one.
  void TimerEvent(TWindowRoot& form);

  // A run recorded live, played again exactly: the clock's readings the live run took, given in
  // order to the reads that follow (the last one given stands once they run out), timer events
  // without a frame, and frames where the live window drew one.
  void QueueReading(double seconds) { readings_.push_back(seconds); }
  void DropReadings() { readings_.clear(); } // what the event before did not read
  void TimerEventOnly(TWindowRoot& form);
  void Frame(TWindowRoot& form);
  // The window's state changed, and no press ends with it (the live run says when one ends).
  void TellWindowState(TWindowRoot& form, TWindowEvent event);
  // Draws a frame when one was asked for: what the real loop does after every event. Before the
  // window is shown the frame is only traversed, as for a hidden window.
  void FrameIfAsked(TWindowRoot& form);
  // Whether the window is on screen: from the creation, or from the timer event after which no
  // animation waits out its delay any more (TAnimationClock::Delaying), as the real host shows it;
  // not while hidden by WindowEvent. The form hears Shown when it first appears.
  bool Shown() const { return shown_ && !hidden_; }
  // The windowing system changed the window's state: the form hears of it as from the real host,
  // which first ends a held press, with the pointer last at (x, y), when the window is hidden or
  // loses the focus. A hidden window's frames are only traversed.
  void WindowEvent(TWindowRoot& form, TWindowEvent event, float x, float y);
  // A gamepad's stick read (in [-1, 1]): the form hears it past the dead zone, when that changed,
  // as from the real host.
  void GamepadAxis(TWindowRoot& form, TGamepadAxis axis, float reading) {
    application_.Recorder.PadAxis(axis, reading);
    sticks_.Read(form, axis, reading);
  }

  // The stick as the form last heard it, set without telling it (a recorded run played again).
  void HeardStick(TGamepadAxis axis, float value) { sticks_.Heard(axis, value); }

  // Set when frames go to a real window: draws the whole form (its 3D view rendered anew when asked).
  std::function<void(TWindowRoot&)> Painter;

private:
  void Appear(TWindowRoot& form); // the window first shown
  double Reading();               // what the clock reads now
  std::deque<double> readings_;   // live readings still to give
  bool exact_ = false;            // a live reading was given: the clock reads the last one
  double last_ = 0;
  TFrameRecorder frames_;
  long long milliseconds_ = 0;
  bool shown_ = false;
  bool hidden_ = false; // by a WindowEvent
  TGamepadSticks sticks_;
  TSensorService sensors_;
  TFakeSensorBackend* sensorBackend_ = nullptr;
  TProgramServices application_;
  std::vector<std::string> errors_;
};
