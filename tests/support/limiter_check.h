// The limiter's check, shared by the mixer's tests and the game's sounds: events whose raw sum runs
// well past full scale come out of the mixer below its ceiling and still loud.
#pragma once

#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace limiter_check {

// The loudest sample of s[from, to).
inline int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i)
    peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

// events in time order, within the first second.
inline void ExpectHeldBelowFullScale(const std::vector<TSoundEvent>& events) {
  std::vector<float> sum(SoundSampleRate);
  for (const TSoundEvent& e : events) {
    const std::vector<float> s = e.Sound->Make(1);
    for (std::size_t i = 0; i < s.size() && std::size_t(e.Sample) + i < sum.size(); ++i)
      sum[std::size_t(e.Sample) + i] += s[i];
  }
  ASSERT_GT(*std::max_element(sum.begin(), sum.end()), 1.5f) << "the raw sum stays within full scale";

  const std::vector<std::int16_t> out = MixSoundEvents(events, sum.size());
  EXPECT_LE(Peak(out), int(std::lrint(TMixer::Ceiling * 32767)));
  EXPECT_GT(Peak(out), 20000);
}

} // namespace limiter_check
