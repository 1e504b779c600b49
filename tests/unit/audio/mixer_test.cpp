// The mixer: the same events give the same samples however the mixing is cut up, voices end, many
// at once stay under full scale, and silence stays silence.
#include "platform/audio/mixer.h"
#include "platform/audio/wav_file.h"

#include "support/limiter_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Sounds of the test's own: a short hit whose pitch and loudness follow the strength, a long tone
// and a little noise, each with soft ends.
std::vector<float> Shaped(double seconds, double gain, const std::function<double(double t)>& wave) {
  std::vector<float> out(std::size_t(seconds * SoundSampleRate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SoundSampleRate;
    const double ends = std::min({1.0, t / 0.002, (seconds - t) / 0.005});
    out[i] = float(gain * ends * wave(t));
  }
  return out;
}
std::vector<float> MakeHit(float strength) {
  return Shaped(0.08, 0.4 + 0.5 * strength, [&](double t) {
    return std::exp(-t / 0.02) * std::sin(2 * M_PI * (400 + 200 * strength) * t);
  });
}
std::vector<float> MakeTone(float) {
  return Shaped(0.9, 0.5, [](double t) { return std::sin(2 * M_PI * 330 * t); });
}
std::vector<float> MakeNoise(float) {
  std::uint32_t state = 7;
  return Shaped(0.2, 0.3, [&](double) {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
  });
}
const TSound Hit{"hit", MakeHit}, Tone{"tone", MakeTone}, Noise{"noise", MakeNoise};

using limiter_check::Peak;

// A match's worth of overlapping events, a silencing among them.
std::vector<TSoundEvent> SomeEvents() {
  return {{0, Noise, 1},  {1000, Hit, 0.3f},       {1000, Hit, 0.9f}, {4321, Tone, 1},
          {9000, Hit, 1}, {9500, std::nullopt, 0}, {12000, Tone, 1}};
}

} // namespace

void Apply(TMixer& mixer, const TSoundEvent& e) {
  if (e.Sound)
    mixer.Start(*e.Sound, e.Strength);
  else
    mixer.Silence();
}

TEST(Mixer, TheSameEventsGiveTheSameSamplesHoweverTheMixIsCutUp) {
  const std::size_t frames = 3 * SoundSampleRate;
  const std::vector<TSoundEvent> events = SomeEvents();
  const std::vector<std::int16_t> whole = MixSoundEvents(events, frames);
  EXPECT_EQ(MixSoundEvents(events, frames), whole);
  EXPECT_GT(Peak(whole), 3000);

  // A device mixes in buffers of its own size; the events fall where they fall.
  for (const std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(256), std::size_t(512)}) {
    SCOPED_TRACE(chunk);
    TMixer mixer;
    std::vector<std::int16_t> out(frames);
    std::size_t next = 0, at = 0;
    while (at < frames) {
      while (next < events.size() && std::size_t(events[next].Sample) == at)
        Apply(mixer, events[next++]);
      std::size_t end = std::min(frames, (at / chunk + 1) * chunk);
      if (next < events.size()) end = std::min(end, std::size_t(events[next].Sample));
      mixer.Mix(out.data() + at, end - at);
      at = end;
    }
    EXPECT_EQ(out, whole);
    EXPECT_EQ(mixer.Position(), std::int64_t(frames));
  }
}

TEST(Mixer, AVoiceEndsAndSilenceInIsSilenceOut) {
  std::vector<std::int16_t> out(SoundSampleRate / 10, 1);
  TMixer mixer;
  mixer.Mix(out.data(), out.size());
  EXPECT_EQ(Peak(out), 0);

  const std::size_t length = Hit.Make(1).size();
  mixer.Start(Hit, 1);
  EXPECT_EQ(mixer.Voices(), 1u);
  std::vector<std::int16_t> voice(length + 100);
  mixer.Mix(voice.data(), voice.size());
  EXPECT_GT(Peak(voice, 0, length), 3000);
  EXPECT_EQ(Peak(voice, length), 0);
  EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(Mixer, SilenceFadesEverythingOutWithinFiveMilliseconds) {
  TMixer mixer;
  mixer.Start(Tone, 1);
  std::vector<std::int16_t> out(SoundSampleRate / 10);
  mixer.Mix(out.data(), out.size());
  ASSERT_GT(Peak(out), 3000);
  mixer.Silence();
  mixer.Mix(out.data(), out.size());
  EXPECT_EQ(Peak(out, SoundSampleRate / 200), 0);
  EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(Mixer, ManyLoudVoicesAtOnceStayBelowFullScale) {
  // Eight tones in phase and eight hits over them: the raw sum runs well past full scale.
  std::vector<TSoundEvent> events;
  for (int i = 0; i < 8; ++i) {
    events.push_back({0, Tone, 1});
    events.push_back({97 * i, Hit, 1});
  }
  std::sort(events.begin(), events.end(),
            [](const TSoundEvent& a, const TSoundEvent& b) { return a.Sample < b.Sample; });
  limiter_check::ExpectHeldBelowFullScale(events);
}

TEST(WavFile, AStandardHeaderOverTheSamplesLittleEndian) {
  const std::string bytes = WavBytes({0, 1, -2, 32767}, 48000);
  ASSERT_EQ(bytes.size(), 44u + 8u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  auto u32 = [&](std::size_t at) {
    return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8 |
           unsigned(std::uint8_t(bytes[at + 2])) << 16 | unsigned(std::uint8_t(bytes[at + 3])) << 24;
  };
  EXPECT_EQ(u32(4), 44u);            // the rest of the file
  EXPECT_EQ(u32(20), 1u | 1u << 16); // PCM, one channel
  EXPECT_EQ(u32(24), 48000u);
  EXPECT_EQ(u32(28), 96000u);
  EXPECT_EQ(u32(32), 2u | 16u << 16); // two bytes a frame, 16 bits
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(bytes.substr(44), std::string("\x00\x00\x01\x00\xfe\xff\xff\x7f", 8));
}
