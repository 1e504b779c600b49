// Mixing: sums in float, one limiter gain for the sum, rounding to 16 bits.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t FadeSamples = SoundSampleRate / 200; // 5 ms
// The limiter lets its gain back up with a time constant of 50 ms once the peak has passed.
const float Release = float(1 - std::exp(-1.0 / (0.05 * SoundSampleRate)));

} // namespace

void TMixer::Start(std::shared_ptr<const std::vector<float>> samples) {
  if (!samples || samples->empty()) return;
  if (voices_.size() == MaxVoices) voices_.erase(voices_.begin());
  voices_.push_back(TVoice{std::move(samples)});
}

void TMixer::Silence() {
  for (TVoice& v : voices_)
    if (!v.FadeLeft) v.FadeLeft = FadeSamples;
}

void TMixer::Mix(std::int16_t* out, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (TVoice& v : voices_) {
      if (v.Next >= v.Samples->size()) continue;
      float s = (*v.Samples)[v.Next++];
      if (v.FadeLeft) {
        s *= float(v.FadeLeft) / float(FadeSamples);
        if (--v.FadeLeft == 0) v.Next = v.Samples->size();
      }
      sum += s;
    }
    // The gain drops at once to what keeps this sample under the ceiling, and climbs back slowly.
    const float peak = std::fabs(sum);
    const float wanted = peak > Ceiling ? Ceiling / peak : 1.0f;
    gain_ = std::min(gain_ + (1.0f - gain_) * Release, wanted);
    out[i] = std::int16_t(std::lrint(sum * gain_ * 32767.0f));
  }
  position_ += std::int64_t(frames);
  std::erase_if(voices_, [](const TVoice& v) { return v.Next >= v.Samples->size(); });
}

std::vector<std::int16_t> MixSoundEvents(const std::vector<TSoundEvent>& events, std::size_t frames) {
  std::vector<std::int16_t> out(frames);
  TMixer mixer;
  for (const TSoundEvent& e : events) {
    const std::size_t at =
        std::size_t(std::clamp<std::int64_t>(e.Sample, mixer.Position(), std::int64_t(frames)));
    mixer.Mix(out.data() + mixer.Position(), at - std::size_t(mixer.Position()));
    if (e.Sound)
      mixer.Start(*e.Sound, e.Strength);
    else
      mixer.Silence();
  }
  mixer.Mix(out.data() + mixer.Position(), frames - std::size_t(mixer.Position()));
  return out;
}
