// The animation clock's rules: the time step, the order of advance, delays, loops and the two stops.
#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>

// Drives timed runs: Tick() measures the time since the last reading and hands it to the Advance()
// of the runs entered. Start() puts a run on the clock, Advance() counts down its delay and then
// its time, and Finish() takes it off, fires OnFinish and buries an AutoFree run. running_ holds
// plain pointers, so a run and its clock each clear the link when destroyed. TFloatAnimation turns
// eased time into a property's value.
TAnimationClock::TAnimationClock(std::function<double()> now, THandlerRunner& handlers)
    : now_(std::move(now)), handlers_(handlers) {}

TAnimationClock::~TAnimationClock() {
  graveyard_.clear();
  // A run that outlives the clock must not call Leave() on it from its own destructor.
  for (TClockedRun* a : running_)
    a->clock_ = nullptr;
}

void TAnimationClock::Tick() {
  // Runs buried since the last tick die here, when none of their methods is still on the stack.
  graveyard_.clear();
  if (running_.empty()) return;
  const double reading = now_();
  const double delta = reading - lastReading_;
  lastReading_ = reading;
  // Written this way round to turn away NaN as well as a zero or backward step.
  if (!(delta > 0)) return;

  // A handler may start or stop animations: the walk runs over a copy, and Leave() blanks leavers in it.
  // A tick is never nested in another, so one buffer serves them all.
  snapshot_.assign(running_.rbegin(), running_.rend());
  currentSnapshot_ = &snapshot_;
  // The newest run goes first; one started during the walk is not in the copy and waits for the
  // next tick.
  for (TClockedRun*& a : snapshot_) {
    if (a) a->Advance(delta);
  }
  currentSnapshot_ = nullptr;
}

void TAnimationClock::Enter(TClockedRun* animation) {
  if (running_.empty()) lastReading_ = now_(); // idle time never counts
  running_.push_back(animation);
  animation->clock_ = this;
}

// Unlike Enter(), leaves lastReading_ alone, so the next step counts from the reading already
// held.
void TAnimationClock::Rejoin(TClockedRun* animation) {
  running_.push_back(animation);
  animation->clock_ = this;
}

void TAnimationClock::Leave(TClockedRun* animation) {
  running_.erase(std::remove(running_.begin(), running_.end(), animation), running_.end());
  if (currentSnapshot_)
    std::replace(currentSnapshot_->begin(), currentSnapshot_->end(), animation,
                 static_cast<TClockedRun*>(nullptr));
  animation->clock_ = nullptr;
}

void TAnimationClock::Bury(std::unique_ptr<TNode> object) {
  graveyard_.push_back(std::move(object));
}

TClockedRun::~TClockedRun() {
  if (clock_) clock_->Leave(this);
}

void TClockedRun::SetEnabled(bool enabled) {
  if (enabled) Start();
}

bool TAnimationClock::Delaying() const {
  return std::any_of(running_.begin(), running_.end(), [](const TClockedRun* animation) {
    return animation->delayLeft_ > 0 && !animation->Pause;
  });
}

void TClockedRun::Start() {
  TTreeRoot* root = Root();
  if (!root) return;
  if (Parent() && !Parent()->OwnVisible()) return;
  if (!Prepare()) return;
  TAnimationClock& clock = root->Clock();

  if (Duration < 0.001) {
    // Too short to animate: the end value at once.
    if (clock_) clock_->Leave(this);
    running_ = false;
    ApplyEnd();
    if (OnProcess) OnProcess(this);
    if (OnFinish) OnFinish(this);
    return;
  }
  time_ = 0;
  delayLeft_ = Delay;
  running_ = true;
  // A restarted run is already on the clock and keeps its place; entering it again would advance
  // it twice a tick.
  if (!clock_) clock.Enter(this);
  if (delayLeft_ > 0) return;
  ApplyStart();
  if (OnProcess) OnProcess(this);
}

// Sets no end value and fires no OnFinish, unlike Stop().
void TClockedRun::Halt() {
  running_ = false;
  if (clock_) clock_->Leave(this);
}

void TClockedRun::Resume(double elapsed) {
  TTreeRoot* root = Root();
  if (!root || !Prepare()) return;
  // Leaving first avoids a second entry in running_.
  if (clock_) clock_->Leave(this);
  time_ = elapsed;
  delayLeft_ = 0;
  running_ = true;
  root->Clock().Rejoin(this);
  ProcessAnimation(Eased());
}

void TClockedRun::StopAtCurrent() {
  if (!running_) return;
  Finish(false);
}

void TClockedRun::Stop() {
  if (!running_) return;
  Finish(true);
}

double TClockedRun::Eased() const {
  const double t = time_ / Duration;
  // A slow start that gathers speed: halfway through, t = 0.5 gives 1 - cos(pi / 4), about 0.29.
  if (Interpolation == TInterpolation::Sinusoidal) return 1 - std::cos(M_PI / 2 * t);
  return t;
}

void TClockedRun::Advance(double delta) {
  if (Pause) return;
  // Kept aside because a handler that stops this run sets clock_ to null.
  TAnimationClock* clock = clock_;
  if (delayLeft_ > 0) {
    delayLeft_ -= delta;
    if (delayLeft_ <= 0) {
      // The overshoot is dropped: with 0.05 s of delay left and a step of 0.08, the run starts at
      // 0, not 0.03.
      time_ = 0;
      ApplyStart();
      clock->handlers_.RunHandler([&] {
        if (OnProcess) OnProcess(this);
      });
    }
    return;
  }
  time_ += delta;
  bool ended = false;
  if (time_ >= Duration) {
    if (Loop) {
      time_ = 0;
    } else {
      time_ = Duration;
      ended = true;
    }
  }
  if (ended) {
    ApplyEnd();
  } else {
    ProcessAnimation(Eased());
  }
  clock->handlers_.RunHandler([&] {
    if (OnProcess) OnProcess(this);
  });
  // The handler may have stopped or restarted this animation; only a run still in progress ends here.
  if (ended && running_ && time_ == Duration) clock->handlers_.RunHandler([&] { Finish(false); });
}

void TClockedRun::Finish(bool setEnd) {
  if (setEnd) ApplyEnd();
  running_ = false;
  // Read before Leave() clears it, as the burial below needs it.
  TAnimationClock* clock = clock_;
  if (clock_) clock_->Leave(this);
  if (OnFinish) OnFinish(this);
  if (AutoFree && Parent()) {
    if (!clock) clock = Root() ? &Root()->Clock() : nullptr;
    if (clock) clock->Bury(Parent()->ReleaseChild(this));
  }
}

bool TFloatAnimation::Prepare() {
  // Looked up afresh at each start; if nothing is found the run still keeps time but writes no
  // value.
  property_ = Parent() ? Parent()->FindFloatProperty(DrivenProperty) : TFloatProperty{};
  if (property_ && StartFromCurrent) StartValue = property_.Get();
  return true;
}

void TFloatAnimation::ProcessAnimation(double normalisedTime) {
  if (!property_) return;
  property_.Set(StartValue + (StopValue - StartValue) * float(normalisedTime));
}

void TFloatAnimation::ApplyEnd() {
  if (property_) property_.Set(StopValue);
}

void AnimateFloat(TNode* target, const std::string& propertyPath, float value, double duration) {
  // Gathered first because Stop() takes an AutoFree run out of the children being walked. It also
  // sets the old run's StopValue, from which the new glide then starts.
  std::vector<TFloatAnimation*> same;
  for (const auto& child : target->Children()) {
    auto* a = dynamic_cast<TFloatAnimation*>(child.get());
    if (a && a->Running() && a->DrivenProperty == propertyPath) same.push_back(a);
  }
  for (TFloatAnimation* a : same)
    a->Stop();

  auto glide = std::make_unique<TFloatAnimation>();
  glide->DrivenProperty = propertyPath;
  glide->StopValue = value;
  glide->StartFromCurrent = true;
  glide->Duration = duration;
  glide->AutoFree = true;
  TFloatAnimation* raw = glide.get();
  // Adopted before Start(), which needs the parent to reach the root's clock and the property.
  target->AdoptChild(std::move(glide));
  raw->Start();
}
