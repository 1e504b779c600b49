// A recorded run (TInputRecorder's script) played again in the window, on the real clock: each
// timer event when as much time has passed since the first as passed live, the other events in
// their places between, every clock reading the run took given back to the reads it answers. The
// program holds it (a pause) or stops it; the host delivers the events to the form.
#pragma once

#include "platform/controls/input_events.h"
#include "platform/core/values.h"

#include <functional>
#include <string>
#include <vector>

// Where a playback's events go: the host, to the form (and the window, for frames).
class TPlaybackSink {
public:
  virtual ~TPlaybackSink() = default;
  virtual void Timer() = 0;
  virtual void Frame() = 0;
  // name: the key's name (spaces restored); position: its place.
  virtual void Key(const std::string& name, int position, bool down) = 0;
  virtual void MouseDown(TPointerButton button, THeldInputs held, float x, float y) = 0;
  virtual void MouseUp(TPointerButton button, THeldInputs held, float x, float y) = 0;
  virtual void MouseMove(THeldInputs held, float x, float y) = 0;
  virtual void CancelPress(float x, float y) = 0;
  virtual void PadAxis(TGamepadAxis axis, float reading) = 0;
  // The stick as the window last heard it when the run began (past its dead zone), told to no one.
  virtual void PadHeard(TGamepadAxis axis, float value) = 0;
  virtual void PadButton(TGamepadButton button, bool down) = 0;
  virtual void Window(TWindowEvent event) = 0;
  virtual void Resize(float clientWidth, float clientHeight, int outerWidth, int outerHeight) = 0;
};

class TInputPlayback {
public:
  // Reads the script's recorded part (from its `live` line on). False, and nothing to play, when a
  // line there is not one the recorder writes.
  bool Load(const std::string& script);
  bool Active() const { return active_; }
  // Starts: its first event plays at the host's next turn, the others on time from there.
  void Begin();
  // Delivers what is due at now, unless the program holds it; ends after the last event.
  void Run(double now, TPlaybackSink& sink);
  // Delivers everything left at once, and ends.
  void Finish(TPlaybackSink& sink);
  // Ends where it is, delivering nothing more.
  void Abandon();

  // The clock's reading while an event plays: the readings the live run took during it, in order,
  // then the last one again. False when no playback runs.
  bool Reading(double& seconds);

  // Held (a pause), nothing plays and the time held does not count.
  bool Held() const { return heldSince_ >= 0; }
  void Hold(bool held, double now);

  // Live input while it plays, which never reaches the form: a pause key or button holds it or lets
  // it go, a resuming one (or a click) lets a held playback go; any other key, click or button
  // stops it, everything left delivered at once (Finish). A window hidden or unfocused holds it.
  void LiveKey(const TKeyEvent& key, double now, TPlaybackSink& sink);
  void LivePress(double now, TPlaybackSink& sink);
  void LivePadButton(TGamepadButton button, double now, TPlaybackSink& sink);
  void LiveWindow(TWindowEvent event, double now);

  std::function<bool(const TKeyEvent&)> PauseKey, ResumeKey;     // the program's keys
  std::function<bool(TGamepadButton)> PauseButton, ResumeButton; // and buttons
  std::function<void(bool held)> OnHold;
  std::function<void(const std::vector<std::string>&)> OnLine; // a line of the program's own, in words
  std::function<void()> OnEnd;                                 // after the last event, or Finish

private:
  struct TStep {
    std::vector<std::string> Words;
    std::vector<double> Readings;
  };
  void Play(const TStep& step, TPlaybackSink& sink);
  void End();

  std::vector<TStep> steps_;
  std::size_t next_ = 0;
  bool active_ = false;
  bool starting_ = false; // the first turn sets the offset
  double offset_ = 0;     // live time minus recorded time
  double heldSince_ = -1; // while held, when the hold began
  double last_ = 0;       // the last reading given
  const TStep* playing_ = nullptr;
  std::size_t reading_ = 0; // of playing_'s readings, the next to give
  THeldInputs held_ = 0;    // the buttons the recorded presses hold
};
