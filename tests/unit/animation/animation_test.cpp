// The animation clock's rules: the time step, newest first, delays, loops, pause, the two stops,
// starts on hidden objects, and temporary glides.
#include "platform/animation/animation.h"
#include "platform/application/application.h"
#include "platform/controls/window_root.h"

#include "platform/core/error.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

struct ClockFixture : ::testing::Test {
  long long ms = 0;
  TProgramServices app{[this] { return double(ms) / 1000.0; }};
  TWindowRoot form{app.Clock, app};
  TLayout* target = form.Add<TLayout>("target");
  std::vector<std::string> log;

  void Event(int step = 10) {
    ms += step;
    app.Clock.Tick();
  }
  TFloatAnimation* Animation(const char* name, double duration, float from, float to) {
    auto* a = target->Add<TFloatAnimation>(name);
    a->DrivenProperty = "Position.X";
    a->Duration = duration;
    a->StartValue = from;
    a->StopValue = to;
    a->OnProcess = [this, name](TNode*) { log.push_back(std::string(name) + ".process"); };
    a->OnFinish = [this, name](TNode*) { log.push_back(std::string(name) + ".finish"); };
    return a;
  }
};

} // namespace

TEST_F(ClockFixture, StartWithoutDelaySetsStartValueAndProcessesInsideTheCall) {
  TFloatAnimation* a = Animation("a", 0.5, 3, 7);
  a->Start();
  EXPECT_EQ(target->X(), 3);
  EXPECT_EQ(log, std::vector<std::string>{"a.process"});
}

TEST_F(ClockFixture, DelayRunsDownThenOneEventSetsTheStartValueAndNothingMore) {
  TFloatAnimation* a = Animation("a", 0.1, 0, 1);
  a->Delay = 0.05;
  target->SetX(42);
  a->Start();
  EXPECT_TRUE(log.empty());
  // Four events use up 40 ms of the 50 ms delay, so the 42 set by hand must still stand.
  for (int i = 0; i < 4; ++i)
    Event();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(target->X(), 42);
  Event(); // the delay reaches 0 here: time 0, start value, one process
  EXPECT_EQ(log, std::vector<std::string>{"a.process"});
  EXPECT_EQ(target->X(), 0);
  Event(); // now time runs
  EXPECT_FLOAT_EQ(target->X(), 0.1f);
}

TEST_F(ClockFixture, NewestEnteredIsAdvancedFirst) {
  TFloatAnimation* a = Animation("a", 1, 0, 1);
  TFloatAnimation* b = Animation("b", 1, 0, 1);
  a->Start();
  b->Start();
  // Drops the two entries logged inside the Start calls, leaving the order of the event alone to
  // be compared.
  log.clear();
  Event();
  EXPECT_EQ(log, (std::vector<std::string>{"b.process", "a.process"}));
}

TEST_F(ClockFixture, LoopResetsTimeToExactlyZeroAndNeverFinishes) {
  TFloatAnimation* a = Animation("a", 0.05, 10, 20);
  a->Loop = true;
  a->Start();
  for (int i = 0; i < 4; ++i)
    Event();
  EXPECT_GT(target->X(), 10);
  Event(); // time reaches the duration: back to exactly 0, the start value
  EXPECT_EQ(target->X(), 10);
  // A hundred more events are 1 s, twenty further rounds of 0.05 s, and none of them may finish.
  for (int i = 0; i < 100; ++i)
    Event();
  EXPECT_TRUE(a->Running());
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.finish"), 0);
}

TEST_F(ClockFixture, EndingSetsTheExactStopValueProcessesThenFinishesInTheSameEvent) {
  TFloatAnimation* a = Animation("a", 0.03, -321, 110);
  a->Start();
  Event();
  Event();
  // Two events reach 0.02 s of 0.03; clearing here leaves just what the third and last one logs.
  log.clear();
  Event();
  EXPECT_EQ(target->X(), 110);
  EXPECT_EQ(log, (std::vector<std::string>{"a.process", "a.finish"}));
  EXPECT_FALSE(a->Running());
}

TEST_F(ClockFixture, StopAtCurrentKeepsTheValueAndFinishesInsideTheCall) {
  TFloatAnimation* a = Animation("a", 1, 0, 100);
  a->Start();
  Event();
  Event();
  // Read rather than worked out, so that the comparison after the stop can be exact.
  const float reached = target->X();
  log.clear();
  a->StopAtCurrent();
  EXPECT_EQ(log, std::vector<std::string>{"a.finish"});
  EXPECT_EQ(target->X(), reached);
  EXPECT_FALSE(a->Running());
  a->StopAtCurrent(); // not running: nothing
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ClockFixture, PauseFreezesTimeAndDelay) {
  TFloatAnimation* a = Animation("a", 1, 0, 100);
  a->Delay = 0.02;
  a->Start();
  a->Pause = true;
  // 500 ms pass while paused, far more than the 20 ms delay; an empty log shows that none of it
  // was taken off.
  for (int i = 0; i < 50; ++i)
    Event();
  EXPECT_TRUE(log.empty());
  a->Pause = false;
  Event();
  EXPECT_TRUE(log.empty()); // half the delay left
  Event();
  EXPECT_EQ(log, std::vector<std::string>{"a.process"});
  a->Pause = true;
  Event();
  EXPECT_EQ(target->X(), 0);
  a->Pause = false;
  // The first 10 ms that count: a hundredth of the 1 s duration, so 1 on the way from 0 to 100.
  Event();
  EXPECT_FLOAT_EQ(target->X(), 1);
}

TEST_F(ClockFixture, StartOnAHiddenObjectDoesNothingAtAll) {
  TFloatAnimation* a = Animation("a", 0.5, 5, 6);
  target->SetVisible(false);
  a->Start();
  EXPECT_FALSE(a->Running());
  EXPECT_TRUE(log.empty());
  // X keeps its initial 0; a start value written before the visibility check would have left 5.
  EXPECT_EQ(target->X(), 0);
}

TEST_F(ClockFixture, RestartOnARunningAnimationArmsTheDelayAgainWithoutFinishing) {
  TFloatAnimation* a = Animation("a", 1, 0, 100);
  a->Delay = 0.02;
  a->Start();
  // Two events use up the delay and three more run time to 0.03 s, so the restart interrupts a run
  // that has left its start value.
  for (int i = 0; i < 5; ++i)
    Event();
  log.clear();
  a->Start();
  Event();
  EXPECT_TRUE(log.empty()); // delay pending again, no finish for the interrupted run
  Event();
  EXPECT_EQ(log, std::vector<std::string>{"a.process"});
  EXPECT_EQ(target->X(), 0);
}

TEST_F(ClockFixture, IdleTimeIsNotCounted) {
  TFloatAnimation* a = Animation("a", 1, 0, 100);
  // The clock moves without a tick. Had the 5 s been counted, the 1 s animation would already be
  // at 100 instead of 1.
  ms += 5000; // nothing running for 5 s
  a->Start();
  Event();
  EXPECT_FLOAT_EQ(target->X(), 1);
}

TEST_F(ClockFixture, ATimeStepThatIsNotPositiveAdvancesNothing) {
  TFloatAnimation* a = Animation("a", 1, 0, 100);
  a->Start();
  // Clears the entry from Start, so that an empty log means the tick itself processed nothing.
  log.clear();
  Event(0);
  EXPECT_TRUE(log.empty());
}

TEST_F(ClockFixture, AnimateFloatCompletesTheRunningGlideThenGlidesFromThere) {
  target->SetX(10);
  AnimateFloat(target, "Position.X", 0, 0.2);
  Event();
  Event();
  EXPECT_GT(target->X(), 0);
  EXPECT_LT(target->X(), 10);
  // Moves the target off the first glide's path: a second glide that began at the current value
  // would start at 50, not at 0.
  target->SetX(50);
  AnimateFloat(target, "Position.X", 20,
               0.2); // the first glide jumps to its end (0), the new one starts there
  EXPECT_EQ(target->X(), 0);
  // Twenty events of 10 ms are exactly the new glide's 0.2 s.
  for (int i = 0; i < 20; ++i)
    Event();
  EXPECT_EQ(target->X(), 20);
  Event(); // the finished glides are gone from the tree
  EXPECT_TRUE(target->Children().empty());
}

TEST_F(ClockFixture, AHandlerThatThrowsIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> boxes;
  app.ErrorBox = [&](const std::string& t) { boxes.push_back(t); };
  TFloatAnimation* a = Animation("a", 0.1, 0, 1);
  a->Loop = true;
  a->OnProcess = [](TNode*) { throw TPlatformError("Impossible"); };
  // Only exceptions raised under the clock's tick go to the error box; this one leaves the box
  // list empty, so the two events below account for both entries.
  EXPECT_THROW(a->Start(), TPlatformError); // inside the call: to the caller
  Event();
  Event();
  EXPECT_EQ(boxes, (std::vector<std::string>{"Impossible.", "Impossible."}));
  EXPECT_TRUE(a->Running());
}

namespace {

// A recorded state rebuilt: halted, an animation says and does nothing; put back, it stands where
// it was told and runs on from there as the newest, the time step still counted from the clock's
// last reading (a rebuilt state keeps the recorded reading).
TEST_F(ClockFixture, AHaltedAnimationResumesWhereItStoodAsTheNewest) {
  TFloatAnimation* a = Animation("a", 1, 0, 100);
  TFloatAnimation* b = Animation("b", 1, 0, 100);
  a->Start();
  b->Start();
  Event();
  log.clear();
  a->Halt();
  EXPECT_FALSE(a->Running());
  EXPECT_TRUE(log.empty());
  a->Resume(0.5);
  EXPECT_TRUE(a->Running());
  EXPECT_FLOAT_EQ(target->X(), 50);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(app.Clock.Entered().back(), a);
  Event(100);
  EXPECT_EQ(log, (std::vector<std::string>{"a.process", "b.process"})); // the newest first
  EXPECT_NEAR(a->Elapsed(), 0.6, 1e-9);

  a->Halt();
  b->Halt(); // nothing runs: no reading is taken
  ms += 1000;
  log.clear();
  a->Resume(0.5);
  Event(10); // 1.01 s since the last reading: past its end
  EXPECT_EQ(log, (std::vector<std::string>{"a.process", "a.finish"}));
}

} // namespace
