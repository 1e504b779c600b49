// The headless host's timer events and frames.
#include "platform/application/headless_host.h"

// Drives a form with a clock that moves only when a timer event adds its period or when queued
// readings are given out. Each entry point notes its event in the recorder before acting on it, so
// that the clock readings taken while handling it are recorded as its own. Frames go to the
// painter while the window is shown, and otherwise are only traversed for their render events.
THeadlessHost::THeadlessHost(const std::string& exeFolder, std::uint32_t seed, const std::string& exeName)
    : application_([this] { return Reading(); }) {
  auto fake = std::make_unique<TFakeSensorBackend>();
  sensorBackend_ = fake.get();
  sensors_.AddBackend(std::move(fake));
  application_.Random.Reseed(seed);
  std::string folder = exeFolder.empty() ? "./" : exeFolder;
  if (folder.back() != '/') folder += '/';
  application_.ProgramPath = folder + exeName;
  application_.Sensors = &sensors_;
  application_.ErrorBox = [this](const std::string& text) { errors_.push_back(text); };
}

void THeadlessHost::Create(TWindowRoot& form) {
  application_.RunHandler([&] {
    if (form.OnCreate) form.OnCreate(&form);
  });
  // A form whose animations still wait out a delay appears later, from TimerEventOnly.
  if (!application_.Clock.Delaying()) Appear(form);
}

double THeadlessHost::Reading() {
  if (!readings_.empty()) {
    // The first queued reading switches the clock over for good: once the queue is empty it stays
    // at last_ and no longer follows milliseconds_.
    exact_ = true;
    last_ = readings_.front();
    readings_.pop_front();
  }
  return exact_ ? last_ : double(milliseconds_) / 1000.0;
}

void THeadlessHost::TimerEvent(TWindowRoot& form) {
  TimerEventOnly(form);
  FrameIfAsked(form);
}

void THeadlessHost::TimerEventOnly(TWindowRoot& form) {
  application_.Recorder.Timer();
  milliseconds_ += TAnimationClock::TimerPeriodMs;
  application_.Clock.Tick();
  if (!shown_ && !application_.Clock.Delaying()) Appear(form);
}

void THeadlessHost::Frame(TWindowRoot& form) {
  application_.Recorder.Frame();
  if (Painter && Shown()) {
    Painter(form);
    return;
  }
  frames_.RecordFrame(form, {0, 0, false}); // nobody sees it: only the render events
}

void THeadlessHost::Appear(TWindowRoot& form) {
  shown_ = true;
  // If the window was hidden before it first appeared, Shown is not sent here but by the later
  // window event.
  if (!hidden_) form.WindowStateChanged(TWindowEvent::Shown);
}

void THeadlessHost::WindowEvent(TWindowRoot& form, TWindowEvent event, float x, float y) {
  // The press ends before the form hears of the new state, in the recording as in the form.
  if (event == TWindowEvent::Hidden || event == TWindowEvent::FocusLost) {
    application_.Recorder.CancelPress(x, y);
    form.CancelPress(x, y);
  }
  TellWindowState(form, event);
}

void THeadlessHost::TellWindowState(TWindowRoot& form, TWindowEvent event) {
  application_.Recorder.Window(event);
  if (event == TWindowEvent::Hidden) hidden_ = true;
  if (event == TWindowEvent::Shown) hidden_ = false;
  form.WindowStateChanged(event);
}

void THeadlessHost::FrameIfAsked(TWindowRoot& form) {
  if (Painter && Shown()) {
    if (form.NeedsPaint()) {
      application_.Recorder.Frame();
      Painter(form);
    }
    return;
  }
  application_.Recorder.Frame();
  frames_.RecordFrame(form, {0, 0, false}); // nobody sees it: only the render events
}
