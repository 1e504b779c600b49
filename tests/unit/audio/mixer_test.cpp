// The effects and the mixer: the same events give the same samples however the mixing is cut up,
// voices end, the sum of everything at once stays under full scale, and silence stays silence.
#include "platform/audio/mixer.h"
#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const TSoundEffect AllEffects[] = {
    TSoundEffect::raquetteJoueur, TSoundEffect::raquetteCPU, TSoundEffect::bande,    TSoundEffect::butJoueur,
    TSoundEffect::butCPU,         TSoundEffect::service,     TSoundEffect::victoire, TSoundEffect::defaite,
    TSoundEffect::options,        TSoundEffect::clic};

int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = std::string::npos) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i)
    peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

// A match's worth of overlapping events, a silencing among them.
std::vector<TSoundEvent> SomeEvents() {
  return {{0, TSoundEffect::service, 1},
          {1000, TSoundEffect::bande, 0.3f},
          {1000, TSoundEffect::raquetteJoueur, 0.9f},
          {4321, TSoundEffect::butCPU, 1},
          {9000, TSoundEffect::clic, 1},
          {9500, std::nullopt, 0},
          {12000, TSoundEffect::defaite, 1}};
}

} // namespace

TEST(SoundEffects, EachHasItsNameAndASoftStartAndEndWithinASecondAndAHalf) {
  const char* names[] = {"raquetteJoueur", "raquetteCPU", "bande",   "butJoueur", "butCPU",
                         "service",        "victoire",    "defaite", "options",   "clic"};
  for (std::size_t i = 0; i < std::size(AllEffects); ++i) {
    const TSoundEffect e = AllEffects[i];
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(SoundEffectName(e), names[i]);
    EXPECT_EQ(SoundEffectNamed(names[i]), e);
    const std::vector<float> s = SynthesizeSoundEffect(e, 1);
    ASSERT_GT(s.size(), 0u);
    EXPECT_LT(s.size(), std::size_t(1.5 * SoundSampleRate));
    EXPECT_LT(std::fabs(s.front()), 0.05f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    const float peak = std::fabs(
        *std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
  }
  EXPECT_FALSE(SoundEffectNamed("Bande"));
}

TEST(SoundEffects, AHarderHitIsLouderAndTheSameHitAlwaysTheSame) {
  for (const TSoundEffect e :
       {TSoundEffect::raquetteJoueur, TSoundEffect::raquetteCPU, TSoundEffect::bande}) {
    auto energy = [](const std::vector<float>& s) {
      double sum = 0;
      for (float x : s)
        sum += double(x) * x;
      return sum;
    };
    EXPECT_EQ(SynthesizeSoundEffect(e, 0.4f), SynthesizeSoundEffect(e, 0.4f));
    EXPECT_GT(energy(SynthesizeSoundEffect(e, 1)), 2 * energy(SynthesizeSoundEffect(e, 0)));
  }
}

void Apply(TMixer& mixer, const TSoundEvent& e) {
  if (e.Effect)
    mixer.Start(*e.Effect, e.Strength);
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

  const std::size_t length = SynthesizeSoundEffect(TSoundEffect::bande, 1).size();
  mixer.Start(TSoundEffect::bande, 1);
  EXPECT_EQ(mixer.Voices(), 1u);
  std::vector<std::int16_t> voice(length + 100);
  mixer.Mix(voice.data(), voice.size());
  EXPECT_GT(Peak(voice, 0, length), 3000);
  EXPECT_EQ(Peak(voice, length), 0);
  EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(Mixer, SilenceFadesEverythingOutWithinFiveMilliseconds) {
  TMixer mixer;
  mixer.Start(TSoundEffect::victoire, 1);
  std::vector<std::int16_t> out(SoundSampleRate / 10);
  mixer.Mix(out.data(), out.size());
  ASSERT_GT(Peak(out), 3000);
  mixer.Silence();
  mixer.Mix(out.data(), out.size());
  EXPECT_EQ(Peak(out, SoundSampleRate / 200), 0);
  EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(Mixer, EveryEffectAtOnceStaysBelowFullScale) {
  // Twice every effect at full strength, from the same sample and a few milliseconds apart: the
  // raw sum runs well past full scale.
  std::vector<TSoundEvent> events;
  for (const std::int64_t at : {std::int64_t(0), std::int64_t(97)})
    for (const TSoundEffect e : AllEffects)
      events.push_back({at, e, 1});
  std::vector<float> sum(SoundSampleRate);
  for (const TSoundEvent& e : events) {
    const std::vector<float> s = SynthesizeSoundEffect(*e.Effect, 1);
    for (std::size_t i = 0; i < s.size() && std::size_t(e.Sample) + i < sum.size(); ++i)
      sum[std::size_t(e.Sample) + i] += s[i];
  }
  ASSERT_GT(*std::max_element(sum.begin(), sum.end()), 1.5f);

  const std::vector<std::int16_t> out = MixSoundEvents(events, sum.size());
  EXPECT_LE(Peak(out), int(std::lrint(TMixer::Ceiling * 32767)));
  EXPECT_GT(Peak(out), 20000);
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
