// The mixer: voices started by events, summed, held below full scale by a limiter, as 16-bit mono
// samples at SoundSampleRate. It has no clock of its own: what it produces depends only on which
// events were given between which calls to Mix, so a device thread and the replay's fake clock get
// the same samples from the same events at the same sample times.
#pragma once

#include "platform/audio/sound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TMixer {
public:
  static constexpr std::size_t MaxVoices = 16; // beyond that the oldest voice gives way
  static constexpr float Ceiling = 0.89f;      // the limiter's peak, about -1 dB of full scale

  // A voice of these samples starts at the next sample mixed.
  void Start(std::shared_ptr<const std::vector<float>> samples);
  void Start(const TSound& sound, float strength) {
    Start(std::make_shared<const std::vector<float>>(sound.Make(strength)));
  }
  // Every voice fades out over a few milliseconds, from the next sample mixed.
  void Silence();

  // The next frames samples, the mixer's sample clock advancing by as many.
  void Mix(std::int16_t* out, std::size_t frames);

  std::int64_t Position() const { return position_; } // samples mixed so far
  std::size_t Voices() const { return voices_.size(); }

private:
  struct TVoice {
    std::shared_ptr<const std::vector<float>> Samples;
    std::size_t Next = 0;
    std::size_t FadeLeft = 0; // samples of fade-out left; 0 while the voice plays on
  };
  std::vector<TVoice> voices_;
  std::int64_t position_ = 0;
  float gain_ = 1; // the limiter's gain
};

// What happened at a sample time: a sound started, or everything silenced (no sound).
struct TSoundEvent {
  std::int64_t Sample = 0;
  std::optional<TSound> Sound;
  float Strength = 1;
};

// The first frames samples of a mixer given these events (in time order) at their sample times.
std::vector<std::int16_t> MixSoundEvents(const std::vector<TSoundEvent>& events, std::size_t frames);
