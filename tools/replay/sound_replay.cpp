// Sounds on the fake clock: events kept with their sample times, mixed once at the end.
#include "sound_replay.h"

#include "platform/audio/wav_file.h"

#include <SDL.h>

#include <algorithm>

TReplaySound::TReplaySound(TSoundBoard& board, std::function<long long()> milliseconds)
    : board_(board), milliseconds_(std::move(milliseconds)) {
  board_.Output = this;
}

TReplaySound::~TReplaySound() {
  if (board_.Output == this) board_.Output = nullptr;
}

void TReplaySound::Start(const TSound& sound, float strength) {
  events_.push_back({milliseconds_() * (SoundSampleRate / 1000), sound, strength});
  names_.emplace_back(sound.Name);
}

void TReplaySound::Silence() {
  events_.push_back({milliseconds_() * (SoundSampleRate / 1000), std::nullopt, 0});
}

std::string TReplaySound::TakeDumpFields() {
  std::string out = ",\"sounds\":[";
  for (std::size_t i = 0; i < names_.size(); ++i)
    out += (i ? ",\"" : "\"") + names_[i] + "\"";
  names_.clear();
  return out + "],\"son\":" + (board_.On() ? "true" : "false");
}

void TReplaySound::WriteWav(const std::string& path) const {
  std::int64_t frames = milliseconds_() * (SoundSampleRate / 1000);
  for (const TSoundEvent& e : events_)
    if (e.Sound) frames = std::max(frames, e.Sample + std::int64_t(e.Sound->Make(e.Strength).size()));
  WriteWavFile(path, MixSoundEvents(events_, std::size_t(frames)), SoundSampleRate);
}

bool IsKeyName(const std::string& name) {
  return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

char32_t KeyCharacter(const std::string& name) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key > 0 && !(key & SDLK_SCANCODE_MASK) ? char32_t(key) : 0;
}
