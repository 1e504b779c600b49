// The game's effects: each named, soft at both ends and short, the hits louder when harder and the
// same every time, and the whole set at once held below full scale by the mixer.
#include "game/rondelo_sounds.h"

#include "platform/audio/mixer.h"

#include "support/limiter_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

std::vector<float> SynthesizeSoundEffect(TSoundEffect effect, float strength) {
  return SoundOf(effect).Make(strength);
}

} // namespace

TEST(SoundEffects, EachHasItsNameAndASoftStartAndEndWithinASecondAndAHalf) {
  // The names the replay's dumps show, in the order of the effects.
  constexpr const char* names[] = {"raquetteJoueur", "raquetteCPU", "bande",   "butJoueur", "butCPU",
                                   "service",        "victoire",    "defaite", "options",   "clic"};
  static_assert(std::size(names) == SoundEffectCount, "a name for every effect");
  for (std::size_t i = 0; i < SoundEffectCount; ++i) {
    const TSoundEffect e = TSoundEffect(i);
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(SoundOf(e).Name, names[i]);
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

TEST(SoundEffects, EveryEffectAtOnceStaysBelowFullScale) {
  // Twice every effect at full strength, from the same sample and a few milliseconds apart: the
  // raw sum runs well past full scale.
  std::vector<TSoundEvent> events;
  for (const std::int64_t at : {std::int64_t(0), std::int64_t(97)})
    for (std::size_t e = 0; e < SoundEffectCount; ++e)
      events.push_back({at, SoundOf(TSoundEffect(e)), 1});
  limiter_check::ExpectHeldBelowFullScale(events);
}
