// Sounds on the fake clock: events kept with their sample times, mixed at the end straight into the
// file, a piece at a time, so that a long script costs its events and not its samples.
#include "sound_replay.h"

#include "platform/audio/wav_file.h"
#include "platform/core/error.h"

#include <SDL.h>

#include <algorithm>

// Registers itself as the board's output, so the board must outlive this object: the destructor
// still reads it.
TReplaySound::TReplaySound(TSoundBoard& board, std::function<long long()> milliseconds)
    : board_(board), milliseconds_(std::move(milliseconds)) {
  board_.Output = this;
}

// Lets go only while the board still points here, so an output set since then stays connected.
TReplaySound::~TReplaySound() {
  if (board_.Output == this) board_.Output = nullptr;
}

void TReplaySound::Start(const TSound& sound, float strength) {
  events_.push_back({milliseconds_() * (SoundSampleRate / 1000), sound, strength});
}

void TReplaySound::Silence() {
  events_.push_back({milliseconds_() * (SoundSampleRate / 1000), std::nullopt, 0});
}

std::string TReplaySound::TakeDumpFields() {
  std::string out = ",\"sounds\":[";
  bool first = true;
  // Silences have no name but still move dumped_ on, so the next dump starts after everything seen
  // here.
  for (; dumped_ < events_.size(); ++dumped_)
    if (const auto& sound = events_[dumped_].Sound) {
      out += (first ? "\"" : ",\"") + std::string(sound->Name) + "\"";
      first = false;
    }
  return out + "],\"son\":" + (board_.On() ? "true" : "false");
}

void TReplaySound::WriteWav(const std::string& path) const {
  // The file runs to the clock's time or to the latest end of a sound, whichever is later: 500
  // samples started at sample 1000 need 1500 frames. A sound that a silence cuts short still
  // counts at full length.
  std::int64_t frames = milliseconds_() * (SoundSampleRate / 1000);
  for (const TSoundEvent& e : events_)
    if (e.Sound) frames = std::max(frames, e.Sample + std::int64_t(e.Sound->Make(e.Strength).size()));
  if (frames > MaxWavSamples)
    throw TPlatformError("the script's sound lasts " + std::to_string(frames / SoundSampleRate) +
                         " s, more than a WAV file can hold (" +
                         std::to_string(MaxWavSamples / SoundSampleRate) + " s)");
  // As MixSoundEvents mixes them: each event at its sample time, or at once when that has passed.
  TMixer mixer;
  // Kept outside the callback, like the mixer, because the file is asked for in pieces and each
  // must resume where the last stopped.
  std::size_t next = 0;
  WriteWavFile(path, frames, SoundSampleRate, [&](std::int16_t* out, std::size_t n) {
    const std::int64_t begin = mixer.Position(), end = begin + std::int64_t(n);
    // Splits the piece at event times: for samples 1000 to 2000 with an event at 1300, it mixes
    // 300, applies the event, then mixes 700. Due events are consumed first, so until lies past
    // the position and the loop advances. This relies on events_ being in time order.
    while (mixer.Position() < end) {
      for (; next < events_.size() && events_[next].Sample <= mixer.Position(); ++next)
        if (events_[next].Sound)
          mixer.Start(*events_[next].Sound, events_[next].Strength);
        else
          mixer.Silence();
      const std::int64_t until = next < events_.size() ? std::min(end, events_[next].Sample) : end;
      mixer.Mix(out + (mixer.Position() - begin), std::size_t(until - mixer.Position()));
    }
  });
}

bool IsKeyName(const std::string& name) {
  return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

bool KeyAndPlace(const std::string& text, std::string& name, int& place) {
  // A name that itself ends in a number, such as "Keypad 1", is a key alone and must not be split.
  if (IsKeyName(text)) return false;
  const std::size_t space = text.find_last_of(' ');
  // One to three digits must follow the last space, which also keeps atoi within range.
  if (space == std::string::npos || space + 1 == text.size() || space + 4 < text.size() ||
      text.find_first_not_of("0123456789", space + 1) != std::string::npos)
    return false;
  name = text.substr(0, text.find_last_not_of(' ', space) + 1);
  place = std::atoi(text.c_str() + space + 1);
  // By now name and place are already overwritten, so they mean something only when this returns
  // true.
  return place <= 511 && IsKeyName(name);
}

// SDL marks keys without a character with the scancode bit, so "F11" gives 0 while "m" gives 'm'.
char32_t KeyCharacter(const std::string& name) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key > 0 && !(key & SDLK_SCANCODE_MASK) ? char32_t(key) : 0;
}
