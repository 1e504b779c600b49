// The headless host's timer events and frames.
#include "platform/application/headless_host.h"

THeadlessHost::THeadlessHost(const std::string& exeFolder, std::uint32_t seed, const std::string& exeName)
    : application_([this] { return double(milliseconds_) / 1000.0; }) {
  auto fake = std::make_unique<TFakeSensorBackend>();
  sensorBackend_ = fake.get();
  sensors_.AddBackend(std::move(fake));
  application_.Random.Randomize(seed);
  std::string folder = exeFolder.empty() ? "./" : exeFolder;
  if (folder.back() != '/') folder += '/';
  application_.ExeName = folder + exeName;
  application_.Sensors = &sensors_;
  application_.ErrorBox = [this](const std::string& text) { errors_.push_back(text); };
}

void THeadlessHost::Create(TForm& form) {
  views_ = ViewsIn(form);
  application_.RunHandler([&] {
    if (form.OnCreate) form.OnCreate(&form);
  });
  shown_ = !application_.Clock.Delaying();
}

void THeadlessHost::TimerEvent(TForm& form) {
  milliseconds_ += TAnimationClock::TimerPeriodMs;
  application_.Clock.Tick();
  if (!shown_) shown_ = !application_.Clock.Delaying();
  FrameIfAsked(form);
}

void THeadlessHost::FrameIfAsked(TForm& form) {
  if (Painter && shown_) {
    if (form.NeedsPaint()) Painter(form);
    return;
  }
  RenderUnseenFrames(views_);
  form.Painted();
}
