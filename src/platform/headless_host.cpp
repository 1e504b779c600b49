// The headless host's timer events and frames.
#include "platform/application/headless_host.h"

// Runs a form without a window, on a millisecond counter that serves as the application's clock.
// Create runs the form's creation handler, then each TimerEvent advances time, ticks the animation
// clock and handles a frame. Error texts collect in errors_.
THeadlessHost::THeadlessHost(const std::string& exeFolder, std::uint32_t seed)
    : application_([this] { return double(milliseconds_) / 1000.0; }) {
  auto fake = std::make_unique<TFakeSensorBackend>();
  // Taken before the move empties fake; sensors_ owns the backend afterwards.
  sensorBackend_ = fake.get();
  sensors_.AddBackend(std::move(fake));
  application_.Random.Randomize(seed);
  // The fallback also keeps back() valid: an empty folder gives "./rondelo".
  std::string folder = exeFolder.empty() ? "./" : exeFolder;
  if (folder.back() != '/') folder += '/';
  application_.ExeName = folder + "rondelo";
  application_.Sensors = &sensors_;
  application_.ErrorBox = [this](const std::string& text) { errors_.push_back(text); };
}

void THeadlessHost::Create(TForm& form) {
  views_ = ViewsIn(form);
  Dispatch([&] {
    if (form.OnCreate) form.OnCreate(&form);
  });
}

void THeadlessHost::TimerEvent(TForm& form) {
  // Advanced before Tick, so the clock function already returns the new time.
  milliseconds_ += TAnimationClock::TimerPeriodMs;
  application_.Clock.Tick();
  FrameIfAsked(form);
}

void THeadlessHost::FrameIfAsked(TForm& form) {
  if (Painter) {
    if (form.NeedsPaint()) Painter(form);
    return;
  }
  RenderUnseenFrames(views_);
  form.Painted();
}

void THeadlessHost::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    application_.ShowException(e);
  }
}
