// The recorder's script: each event's clock readings before it, exact numbers, keys by name and place.
#include "platform/application/input_playback.h"
#include "platform/application/input_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

TEST(InputRecorder, ReadingsComeBeforeTheEventThatTookThemAndReadBackExactly) {
  TInputRecorder r;
  r.Reading(1.0); // not recording: nothing
  r.Start({"# a run", "set x 1", "match"});
  const double first = 2666.8568532019998, second = 0.1 + 0.2;
  r.Reading(first); // during the last header line
  r.Timer();
  r.Reading(second); // during the timer event
  r.Reading(second + 1e-9);
  r.KeyDown({"Left Shift", 225, 0});
  r.MouseMove(HeldLeftButton | HeldShift, 172.25f, 419.125f);
  r.Frame();
  const std::string text = r.Stop({"dump"});
  EXPECT_FALSE(r.Recording());
  EXPECT_EQ(text, "# a run\nset x 1\nclock " + TInputRecorder::Exact(first) + "\nmatch\nclock " +
                      TInputRecorder::Exact(second) + "\nclock " + TInputRecorder::Exact(second + 1e-9) +
                      "\ntimer\nkeydown Left Shift 225\nmove 172.25 419.125 left\ndraw\ndump\n");
  for (const double v : {first, second, second + 1e-9, 1e-300, 123456789.123456789})
    EXPECT_EQ(std::strtod(TInputRecorder::Exact(v).c_str(), nullptr), v);
}

TEST(InputRecorder, ARunPastItsSizeIsGivenUp) {
  TInputRecorder r;
  r.MaxBytes = 1000;
  r.Start({"live"});
  for (int i = 0; i < 100 && r.Recording(); ++i) {
    r.Reading(1000.0 + i / 100.0);
    r.Timer();
  }
  EXPECT_FALSE(r.Recording());
  EXPECT_EQ(r.Stop({"dump"}), "");
}

// The playback reads the recorder's lines back: the readings go to the reads of their own event.
struct TLog final : TPlaybackSink {
  std::string Text;
  TInputPlayback* Playback = nullptr;
  void Note(const std::string& s) {
    double r = 0;
    Text += s;
    while (Playback->Reading(r) && r != last) {
      Text += " @" + TInputRecorder::Exact(r);
      last = r;
    }
    Text += "\n";
  }
  double last = -1;
  void Timer() override { Note("timer"); }
  void Frame() override { Note("draw"); }
  void Key(const std::string& n, int p, bool d) override {
    Note((d ? "down " : "up ") + n + " " + std::to_string(p));
  }
  void MouseDown(TPointerButton, THeldInputs s, float, float) override { Note("press " + std::to_string(s)); }
  void MouseUp(TPointerButton, THeldInputs s, float, float) override { Note("release " + std::to_string(s)); }
  void MouseMove(THeldInputs, float, float) override { Note("move"); }
  void CancelPress(float, float) override { Note("cancel"); }
  void PadAxis(TGamepadAxis, float v) override { Note("axis " + TInputRecorder::Exact(v)); }
  void PadHeard(TGamepadAxis, float v) override { Note("heard " + TInputRecorder::Exact(v)); }
  void PadButton(TGamepadButton, bool d) override { Note(d ? "button down" : "button up"); }
  void Window(TWindowEvent) override { Note("window"); }
  void Resize(float, float, int, int) override { Note("resize"); }
};

TEST(InputPlayback, PlaysTheRecordedEventsOnTheirTimeAndNotWhileHeld) {
  TInputPlayback p;
  ASSERT_TRUE(p.Load("resize 1 2 3 4\nlive\nclock 100\ntimer\nmatch 7\nkeydown Left Shift 225\n"
                     "press 1 2 left\nclock 100.5\nclock 100.625\ntimer\ndraw\nclock 101\ntimer\ndump\n"));
  std::string program;
  p.OnLine = [&](const std::vector<std::string>& w) { program += w[0] + w[1]; };
  bool ended = false;
  p.OnEnd = [&] { ended = true; };
  TLog log;
  log.Playback = &p;
  p.Begin();
  p.Run(50, log); // the first timer event at once: the offset is taken from it
  EXPECT_EQ(log.Text, "timer @100\ndown Left Shift 225\npress 8\n");
  EXPECT_EQ(program, "match7");
  p.Run(50.4, log);
  EXPECT_EQ(log.Text, "timer @100\ndown Left Shift 225\npress 8\n");
  p.Hold(true, 50.4);
  p.Run(60, log);
  EXPECT_EQ(log.Text, "timer @100\ndown Left Shift 225\npress 8\n");
  p.Hold(false, 60); // ten seconds held do not count
  p.Run(60.55, log);
  EXPECT_EQ(log.Text, "timer @100\ndown Left Shift 225\npress 8\ntimer @100.5 @100.625\ndraw\n");
  EXPECT_FALSE(ended);
  p.Run(61, log);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(p.Active());
  double r = 0;
  EXPECT_FALSE(p.Reading(r)); // the clock is the host's again
  EXPECT_FALSE(p.Load("live\nteleport 3\n"));
  EXPECT_FALSE(p.Load("timer\n")); // nothing recorded live
}

// What the program saw of the sensor during an event is set before the event replays, before the
// clock readings that go with it; the sticks' start is given to the sink, and the program's own
// lines to the program.
TEST(InputRecorder, ASensorReadingComesBeforeItsEventsReadings) {
  TInputRecorder r;
  r.Sensor(1, 2, TSensorState::Ready); // not recording: nothing
  r.Start({"live", "match"});
  r.Timer();
  r.Reading(5);
  r.Sensor(0.1, std::nan(""), TSensorState::NoData);
  r.Reading(6);
  r.Timer();
  EXPECT_EQ(r.Stop({}), "live\nmatch\nsensor 0.1 nan NoData\nclock 5\nclock 6\ntimer\ntimer\n");

  TInputPlayback p;
  ASSERT_TRUE(p.Load("live\nclock 1\ntimer\npanel 1 7 -30\nrun-up 0.05 -1 0\npad heard leftx 0.75\n"
                     "sensor 0 0 Ready\nmatch 7\nsensor 0.1 nan NoData\nclock 2\ntimer\n"));
  std::string program;
  p.OnLine = [&](const std::vector<std::string>& w) { program += w[0] + " "; };
  TLog log;
  log.Playback = &p;
  p.Begin();
  p.Finish(log);
  EXPECT_EQ(log.Text, "timer @1\nheard 0.75\ntimer @2\n");
  EXPECT_EQ(program, "panel run-up sensor match sensor ");
}

} // namespace
