// A run of the window written down as the replay tool's script while it happens: every input the
// host gives the form, every timer event with the clock readings taken during it, every frame. The
// host reports each event as it hands it over; the program says when to start and to stop.
#pragma once

#include "platform/controls/input_events.h"
#include "platform/core/values.h"
#include "platform/sensors/sensor.h"

#include <string>
#include <vector>

class TInputRecorder {
public:
  // Set by a host whose runs are worth keeping (the real window); the program records only then.
  bool Enabled = false;
  // A run left paused for hours still takes a hundred timer events a second: past this size the
  // recording is given up (Recording() turns false, Stop gives nothing) rather than grow for ever.
  std::size_t MaxBytes = std::size_t(64) << 20;
  bool Recording() const { return recording_; }
  // Starts a script with the program's own first lines (the state the run starts from). Lines that
  // follow, up to the first event, belong to the last of them.
  void Start(const std::vector<std::string>& header);
  // The script written so far, ended with the given lines (empty when given up); recording stops.
  std::string Stop(const std::vector<std::string>& trailer);
  // Recording stops, its memory given back too.
  void Cancel() { recording_ = false, text_ = {}, pending_ = {}, readings_ = {}, sensor_ = {}; }

  // The clock was read during the current event.
  void Reading(double seconds);
  // The program saw the tilt sensor so during the current event: written before the event, and
  // before its clock readings, so that the replay sets the sensor so first.
  void Sensor(double ax, double ay, TSensorState state);

  // What the host hands the form, each reported before the form hears of it.
  void Timer();
  void Frame();
  void KeyDown(const TKeyEvent& key);
  void KeyUp(const TKeyEvent& key);
  void MouseDown(TPointerButton button, float x, float y);
  void MouseUp(TPointerButton button, float x, float y);
  void MouseMove(THeldInputs shift, float x, float y);
  void CancelPress(float x, float y);
  void PadAxis(TGamepadAxis axis, float reading); // the stick's reading, before its dead zone
  void PadButton(TGamepadButton button, bool down);
  void Window(TWindowEvent event);
  void Resize(float clientWidth, float clientHeight, int outerWidth, int outerHeight);

  // The number as the script writes it: the shortest text that reads back as the same double.
  static std::string Exact(double value);

private:
  void Event(std::string line);
  void Flush();

  bool recording_ = false;
  std::string text_;
  std::string pending_;          // the current event's line, written after its readings
  std::vector<double> readings_; // taken during the current event
  std::string sensor_;           // the current event's sensor line, if any
};
