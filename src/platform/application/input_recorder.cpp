// The recorder's lines, in the replay script's words: `clock` readings before the event that took
// them, then the event itself.
#include "platform/application/input_recorder.h"

#include "platform/application/input_words.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Turns live events into script lines that TInputPlayback can load. An event's line waits in
// pending_ until the next event or Stop, because the clock readings its handlers take must be
// written before it and are not known until they have run. The host must therefore record an event
// before delivering it. Flush writes what has gathered, in the order the reader relies on.
const char* ButtonName(TPointerButton button) {
  switch (button) {
  case TPointerButton::Right:
    return "right";
  case TPointerButton::Middle:
    return "middle";
  default:
    return "left";
  }
}

const char* WindowName(TWindowEvent event) {
  switch (event) {
  case TWindowEvent::Hidden:
    return "hidden";
  case TWindowEvent::FocusLost:
    return "focus-lost";
  case TWindowEvent::FocusGained:
    return "focus-gained";
  default:
    return "shown";
  }
}

// A key's name as SDL spells it (some in two words), then its place.
std::string KeyWord(const TKeyEvent& key) {
  // A nameless key still needs a word here, as the reader wants at least a name and a place.
  return (key.Name.empty() ? std::string("Unknown") : key.Name) + " " + std::to_string(key.Position);
}

// A float as 9 significant digits, which always read back as the same float.
std::string Float(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));
  return text;
}

} // namespace

std::string TInputRecorder::Exact(double value) {
  char text[40];
  // Tries more digits until the text reads back as the same number, which 17 do for any finite
  // double. 0.1 stops at 9 digits and is written "0.1"; 12.3456789012 needs 12.
  for (int digits = 9; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

void TInputRecorder::Start(const std::vector<std::string>& header) {
  Cancel();
  recording_ = true;
  for (std::size_t i = 0; i + 1 < header.size(); ++i)
    text_ += header[i] + "\n";
  // The last header line waits like an event, so readings taken before the first event are written
  // ahead of it. When that line is `live`, the reader skips them.
  if (!header.empty()) pending_ = header.back();
}

std::string TInputRecorder::Stop(const std::vector<std::string>& trailer) {
  if (!recording_) return "";
  // Writes the last event, still pending, ahead of the trailer.
  Flush();
  for (const std::string& line : trailer)
    text_ += line + "\n";
  std::string script = std::move(text_);
  Cancel();
  return script;
}

void TInputRecorder::Reading(double seconds) {
  // The clock reports its readings whether or not a run is recorded; without this test they would
  // pile up, since events flush only while recording.
  if (recording_) readings_.push_back(seconds);
}

void TInputRecorder::Sensor(double ax, double ay, TSensorState state) {
  // Only the latest sensor reading between two flushes is kept.
  if (recording_) sensor_ = "sensor " + Exact(ax) + " " + Exact(ay) + " " + SensorStateName(state);
}

void TInputRecorder::Flush() {
  // The sensor line goes before the clock lines: after them, the reader would give the pending
  // event's readings to the sensor step.
  if (!sensor_.empty()) text_ += sensor_ + "\n";
  sensor_.clear();
  for (const double r : readings_)
    text_ += "clock " + Exact(r) + "\n";
  readings_.clear();
  if (!pending_.empty()) text_ += pending_ + "\n";
  pending_.clear();
  if (text_.size() > MaxBytes) Cancel();
}

void TInputRecorder::Event(std::string line) {
  if (!recording_) return;
  Flush();
  pending_ = std::move(line);
}

void TInputRecorder::Timer() {
  Event("timer");
}

void TInputRecorder::Frame() {
  Event("draw");
}

void TInputRecorder::KeyDown(const TKeyEvent& key) {
  Event("keydown " + KeyWord(key));
}

void TInputRecorder::KeyUp(const TKeyEvent& key) {
  Event("keyup " + KeyWord(key));
}

void TInputRecorder::MouseDown(TPointerButton button, float x, float y) {
  Event("press " + Float(x) + " " + Float(y) + " " + ButtonName(button));
}

void TInputRecorder::MouseUp(TPointerButton button, float x, float y) {
  Event("release " + Float(x) + " " + Float(y) + " " + ButtonName(button));
}

void TInputRecorder::MouseMove(THeldInputs shift, float x, float y) {
  // With several buttons held only one is written, left before right before middle: right and
  // middle together give "right".
  const char* held = shift & HeldLeftButton     ? "left"
                     : shift & HeldRightButton  ? "right"
                     : shift & HeldMiddleButton ? "middle"
                                                : "none";
  Event("move " + Float(x) + " " + Float(y) + " " + held);
}

void TInputRecorder::CancelPress(float x, float y) {
  Event("cancel " + Float(x) + " " + Float(y));
}

void TInputRecorder::PadAxis(TGamepadAxis axis, float reading) {
  Event(std::string("pad axis ") + GamepadAxisWord(axis) + " " + Float(reading));
}

void TInputRecorder::PadButton(TGamepadButton button, bool down) {
  // A button without a word in the script is left out, and the event before it stays pending.
  if (const char* name = GamepadButtonWord(button))
    Event(std::string("pad button ") + name + (down ? " down" : " up"));
}

void TInputRecorder::Window(TWindowEvent event) {
  Event(std::string("window ") + WindowName(event));
}

void TInputRecorder::Resize(float clientWidth, float clientHeight, int outerWidth, int outerHeight) {
  Event("resize " + Float(clientWidth) + " " + Float(clientHeight) + " " + std::to_string(outerWidth) + " " +
        std::to_string(outerHeight));
}
