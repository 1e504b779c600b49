// The animation clock and float property animations.
// One clock per application: a 10 ms timer event calls Tick(), which advances every running animation
// by the real time elapsed, newest first. Everything runs on the UI thread; no drawing here.
#pragma once

#include "platform/core/node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TClockedRun;

class TAnimationClock {
public:
  static constexpr int TimerPeriodMs = 10;

  // now: a monotonic time in seconds; handlers: where the animations' event handlers run.
  TAnimationClock(std::function<double()> now, THandlerRunner& handlers);
  ~TAnimationClock();

  // One timer event: reads the time, and when it has advanced, advances every running animation once,
  // the one that entered last first. A handler that throws is reported and the others go on.
  void Tick();
  // True while a running animation that is not paused still waits out its delay. A host shows its
  // window once none does, so that the first picture has the start-up animations under way rather
  // than the state they start from.
  bool Delaying() const;
  // The reading the next tick's time step counts from.
  double LastReading() const { return lastReading_; }
  // The running animations in the order they entered (the last one advances first).
  const std::vector<TClockedRun*>& Entered() const { return running_; }

private:
  friend class TClockedRun;
  void Enter(TClockedRun* animation);
  void Rejoin(TClockedRun* animation); // as Enter, the clock not read
  void Leave(TClockedRun* animation);
  void Bury(std::unique_ptr<TNode> object); // deleted at the next timer event

  std::function<double()> now_;
  THandlerRunner& handlers_;
  double lastReading_ = 0;
  std::vector<TClockedRun*> running_;                    // in order of entry
  std::vector<TClockedRun*> snapshot_;                   // kept between ticks: no allocation once grown
  std::vector<TClockedRun*>* currentSnapshot_ = nullptr; // the list Tick() walks, so leavers can be skipped
  std::vector<std::unique_ptr<TNode>> graveyard_;
};

enum class TInterpolation { Linear, Sinusoidal };

// Shared by every animation: timing, delay, loop, pause and the two events.
class TClockedRun : public TNode {
public:
  ~TClockedRun() override;

  double Duration = 0.2; // seconds
  double Delay = 0;      // seconds before the first step
  bool Loop = false;
  bool Pause = false; // frozen while set: no time passes, no delay runs down, no event fires
  TInterpolation Interpolation = TInterpolation::Linear; // easing "In" for Sinusoidal
  bool AutoFree = false;                                 // deletes itself when it finishes (temporary glides)

  THandler OnProcess;
  THandler OnFinish;

  bool Running() const { return running_; }

  // Arms the delay and runs from time 0; restarts a running animation without finishing it.
  // Does nothing at all while the animated object (the parent) has its own visibility off.
  void Start();
  // Stops where it is and fires OnFinish inside the call.
  void StopAtCurrent();
  // Stops with the property set to its end value and fires OnFinish inside the call.
  void Stop();

  // Enabled in a design starts the animation when the design is built.
  void SetEnabled(bool enabled);

  // A recorded state rebuilt (a kept run played again): the time run so far; out of the clock where
  // it stands, with no event; back in as the newest, elapsed seconds into its run, its property set
  // there, with no event and no clock reading.
  double Elapsed() const { return time_; }
  void Halt();
  void Resume(double elapsed);

protected:
  virtual bool Prepare() { return true; } // resolves what it animates; false when it cannot start
  virtual void ProcessAnimation(double normalisedTime) = 0; // 0..1, after easing
  virtual void ApplyEnd() = 0;                              // exactly the end value
  virtual void ApplyStart() { ProcessAnimation(0); }

private:
  friend class TAnimationClock;
  void Advance(double delta);
  void Finish(bool setEnd);
  double Eased() const;

  bool running_ = false;
  double time_ = 0;
  double delayLeft_ = 0;
  TAnimationClock* clock_ = nullptr; // set while entered
};

// Animates one float property of its parent, named by a path such as "Position.X" or "Opacity".
class TFloatAnimation : public TClockedRun {
public:
  std::string DrivenProperty;
  float StartValue = 0;
  float StopValue = 0;
  bool StartFromCurrent = false; // StartValue := the property's value when the animation starts

protected:
  bool Prepare() override;
  void ProcessAnimation(double normalisedTime) override;
  void ApplyEnd() override;

private:
  TFloatProperty property_;
};

// Glides a float property of target to value in duration seconds with a temporary linear animation,
// after stopping (and so completing) any running animation of the same property under target.
void AnimateFloat(TNode* target, const std::string& propertyPath, float value, double duration);
