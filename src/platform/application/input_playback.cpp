// The recorded run's lines read back into events, and played on time.
#include "platform/application/input_playback.h"

#include "platform/application/input_words.h"

#include <cstdlib>
#include <sstream>

namespace {

// Reads a recorded script into steps, each an event's words with the clock readings written before
// it, and plays them into a sink. Load comes first, then Begin; the first Run or Hold after that
// fixes the offset between live and recorded time. Run then delivers steps until it meets a timer
// that is not yet due. While a step plays, Reading gives out that step's own readings, so the
// handlers see the recorded times. Live input does not join the run: it holds it, resumes it or
// finishes it.
float Number(const std::string& s) {
  return std::strtof(s.c_str(), nullptr);
}

TPointerButton ButtonNamed(const std::string& name) {
  return name == "right"    ? TPointerButton::Right
         : name == "middle" ? TPointerButton::Middle
                            : TPointerButton::Left;
}

bool AxisNamed(const std::string& name, TGamepadAxis& axis) {
  const auto a = GamepadAxisOfWord(name);
  if (a) axis = *a;
  return a.has_value();
}

bool PadButtonNamed(const std::string& name, TGamepadButton& button) {
  const auto b = GamepadButtonOfWord(name);
  if (b) button = *b;
  return b.has_value();
}

TWindowEvent WindowNamed(const std::string& name) {
  if (name == "hidden") return TWindowEvent::Hidden;
  if (name == "focus-lost") return TWindowEvent::FocusLost;
  if (name == "focus-gained") return TWindowEvent::FocusGained;
  return TWindowEvent::Shown;
}

// The words the recorder writes, with their counts.
bool Known(const std::vector<std::string>& w) {
  // The line must have at least one word; Load skips blank ones before asking.
  const std::string& v = w[0];
  const std::size_t n = w.size() - 1;
  TGamepadAxis axis;
  TGamepadButton button;
  if (v == "timer" || v == "draw" || v == "dump") return n == 0;
  // A name in two words gives three: "keydown Left Shift 225" has n = 3.
  if (v == "keydown" || v == "keyup") return n >= 2; // the name (maybe two words), the place
  if (v == "press" || v == "release" || v == "move") return n == 3;
  if (v == "cancel") return n == 2;
  if (v == "pad")
    return n == 3 && (((w[1] == "axis" || w[1] == "heard") && AxisNamed(w[2], axis)) ||
                      (w[1] == "button" && PadButtonNamed(w[2], button)));
  if (v == "window") return n == 1;
  if (v == "resize") return n == 4;
  if (v == "sensor") return n == 3; // the program's own from here on
  // These are accepted with whatever words follow, since Play hands them on unread to OnLine.
  return v == "match" || v == "running" || v == "run-up" || v == "panel";
}

} // namespace

bool TInputPlayback::Load(const std::string& script) {
  Abandon();
  steps_.clear();
  std::istringstream in(script);
  std::string line;
  bool live = false;
  std::vector<double> readings;
  while (std::getline(in, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;)
      w.push_back(word);
    if (w.empty()) continue;
    if (!live) {
      // Everything up to and including the `live` line is skipped, so the lines before it are not
      // checked.
      live = w[0] == "live";
      continue;
    }
    if (w[0] == "clock" && w.size() == 2) {
      readings.push_back(std::strtod(w[1].c_str(), nullptr));
      continue;
    }
    if (!Known(w)) {
      // One unknown line drops the whole script rather than playing part of a run.
      steps_.clear();
      return false;
    }
    steps_.push_back({std::move(w), std::move(readings)});
    // A moved-from vector has no promised content, so it is cleared before it gathers the next
    // event's readings.
    readings.clear();
  }
  return live && !steps_.empty();
}

void TInputPlayback::Begin() {
  if (steps_.empty()) return;
  next_ = 0;
  held_ = 0;
  heldSince_ = -1;
  last_ = 0;
  // The run's first reading is the origin of recorded time. If it is 12.5 and the first turn comes
  // at 100, the offset is 87.5, and a timer recorded at 12.51 is due at 100.01.
  for (const TStep& s : steps_)
    if (!s.Readings.empty()) {
      last_ = s.Readings.front();
      break;
    }
  active_ = starting_ = true;
}

void TInputPlayback::Run(double now, TPlaybackSink& sink) {
  if (!active_ || Held()) return;
  if (starting_) offset_ = now - last_;
  starting_ = false;
  while (active_ && next_ < steps_.size()) {
    const TStep& step = steps_[next_];
    // Only timers wait. Any other event plays as soon as the steps before it have, which keeps the
    // recorded order, and a timer without readings has no time to wait for.
    if (step.Words[0] == "timer" && !step.Readings.empty() && step.Readings.front() + offset_ > now) return;
    // Advanced before playing, so that a Finish called from within the event goes on with the next
    // step instead of repeating this one.
    ++next_;
    Play(step, sink);
  }
  End();
}

void TInputPlayback::Hold(bool held, double now) {
  // Asking for the state already in force changes nothing: a window that loses the focus and is
  // then hidden keeps the first moment as the start of the hold.
  if (!active_ || held == Held()) return;
  // A hold may come before the first Run; the offset must be set now, or the time held would be
  // added to one not yet worked out.
  if (starting_) offset_ = now - last_, starting_ = false;
  if (held) {
    heldSince_ = now;
  } else {
    // Held from 103 to 108, the offset grows by 5 and each remaining timer falls due 5 seconds
    // later.
    offset_ += now - heldSince_; // the time held does not count
    heldSince_ = -1;
  }
  if (OnHold) OnHold(held);
}

void TInputPlayback::LiveKey(const TKeyEvent& key, double now, TPlaybackSink& sink) {
  // The pause key is tried first and works both ways; the resuming key counts only during a hold,
  // and otherwise finishes the run like any other key.
  if (PauseKey && PauseKey(key))
    Hold(!Held(), now);
  else if (Held() && ResumeKey && ResumeKey(key))
    Hold(false, now);
  else
    Finish(sink);
}

void TInputPlayback::LivePress(double now, TPlaybackSink& sink) {
  if (Held())
    Hold(false, now);
  else
    Finish(sink);
}

void TInputPlayback::LivePadButton(TGamepadButton button, double now, TPlaybackSink& sink) {
  if (PauseButton && PauseButton(button))
    Hold(!Held(), now);
  else if (Held() && ResumeButton && ResumeButton(button))
    Hold(false, now);
  else
    Finish(sink);
}

void TInputPlayback::LiveWindow(TWindowEvent event, double now) {
  if (event == TWindowEvent::Hidden || event == TWindowEvent::FocusLost) Hold(true, now);
}

void TInputPlayback::Finish(TPlaybackSink& sink) {
  heldSince_ = -1;
  // The clock is not consulted here, but each step still gives its recorded readings. An Abandon
  // from within an event stops the loop.
  while (active_ && next_ < steps_.size())
    Play(steps_[next_++], sink);
  End();
}

void TInputPlayback::Abandon() {
  active_ = false;
  playing_ = nullptr;
  heldSince_ = -1;
}

void TInputPlayback::End() {
  // After an Abandon during the last event the run is already over, and OnEnd is not called.
  if (!active_) return;
  Abandon();
  if (OnEnd) OnEnd();
}

bool TInputPlayback::Reading(double& seconds) {
  if (!active_) return false;
  // Once the step's readings are used up, or between steps, the last one given is repeated, so the
  // clock does not jump to live time.
  if (playing_ && reading_ < playing_->Readings.size()) last_ = playing_->Readings[reading_++];
  seconds = last_;
  return true;
}

void TInputPlayback::Play(const TStep& step, TPlaybackSink& sink) {
  playing_ = &step;
  reading_ = 0;
  const auto& w = step.Words;
  const std::string& v = w[0];
  if (v == "timer") {
    sink.Timer();
  } else if (v == "draw") {
    sink.Frame();
  } else if (v == "keydown" || v == "keyup") {
    std::string name = w[1];
    // The words between the first and the last are joined again: "keydown Left Shift 225" gives
    // the name "Left Shift" and the place 225.
    for (std::size_t i = 2; i + 1 < w.size(); ++i)
      name += " " + w[i];
    sink.Key(name, std::atoi(w.back().c_str()), v == "keydown");
  } else if (v == "press") {
    // The button is added before the press is told and removed before the release is, so held_
    // includes a button at its press but not at its release.
    held_ |= ButtonFlag(ButtonNamed(w[3]));
    sink.MouseDown(ButtonNamed(w[3]), held_, Number(w[1]), Number(w[2]));
  } else if (v == "release") {
    held_ &= ~ButtonFlag(ButtonNamed(w[3]));
    sink.MouseUp(ButtonNamed(w[3]), held_, Number(w[1]), Number(w[2]));
  } else if (v == "move") {
    // The line names one button at most, so the move carries that one and not held_.
    sink.MouseMove(w[3] == "none" ? 0 : ButtonFlag(ButtonNamed(w[3])), Number(w[1]), Number(w[2]));
  } else if (v == "cancel") {
    held_ = 0;
    sink.CancelPress(Number(w[1]), Number(w[2]));
  } else if (v == "pad") {
    TGamepadAxis axis;
    TGamepadButton button;
    if (w[1] == "axis" && AxisNamed(w[2], axis)) sink.PadAxis(axis, Number(w[3]));
    if (w[1] == "heard" && AxisNamed(w[2], axis)) sink.PadHeard(axis, Number(w[3]));
    if (w[1] == "button" && PadButtonNamed(w[2], button)) sink.PadButton(button, w[3] == "down");
  } else if (v == "window") {
    sink.Window(WindowNamed(w[1]));
  } else if (v == "resize") {
    sink.Resize(Number(w[1]), Number(w[2]), std::atoi(w[3].c_str()), std::atoi(w[4].c_str()));
  } else if (v != "dump" && OnLine) {
    OnLine(w);
  }
  playing_ = nullptr;
}
