// A sound as the platform starts it, knowing nothing of what it is: a name, for records such as
// the replay's dumps, and a recipe that makes its samples. The program hands its sounds in.
#pragma once

#include <string_view>
#include <vector>

inline constexpr int SoundSampleRate = 48000;

struct TSound {
  std::string_view Name; // text that outlives every use of the sound: a literal
  // Mono samples in [-1, 1] at SoundSampleRate, made from the strength (in [0, 1]) alone, so the
  // same start always sounds the same.
  std::vector<float> (*Make)(float strength) = nullptr;
};
