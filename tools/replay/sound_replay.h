// The replay's ear: every sound the game starts, at its time on the fake clock, for the dumps and
// for a WAV of the whole script. Also the names of keys for the key command.
#pragma once

#include "platform/audio/mixer.h"
#include "platform/audio/sound_board.h"

#include <functional>
#include <string>
#include <vector>

class TReplaySound final : public TSoundOutput {
public:
  // milliseconds reads the fake clock; sample n lies n / SoundSampleRate seconds after its start.
  TReplaySound(TSoundBoard& board, std::function<long long()> milliseconds);
  ~TReplaySound() override;
  TReplaySound(const TReplaySound&) = delete;
  TReplaySound& operator=(const TReplaySound&) = delete;

  void Start(const TSound& sound, float strength) override;
  void Silence() override;

  // The dump's last fields: ,"sounds":[names started since the last call],"son":on
  std::string TakeDumpFields();
  // Mixes everything up to the clock's time now, and what still rings then, into a WAV file. Throws
  // TPlatformError when that is more than a WAV file holds or the file cannot be written.
  void WriteWav(const std::string& path) const;

private:
  TSoundBoard& board_;
  std::function<long long()> milliseconds_;
  std::vector<TSoundEvent> events_;
  std::size_t dumped_ = 0; // events_ named by the dumps so far
};

// A key as SDL names it ("m", "Space", "F11").
bool IsKeyName(const std::string& name);
// A key SDL names, then its place (a scancode, 0 to 511), as a live run's keys are written: "Left
// Shift 225". False for a name alone, or what is no key.
bool KeyAndPlace(const std::string& text, std::string& name, int& place);
// What the window's KeyDown takes for it: its character, 0 for a key that types none.
char32_t KeyCharacter(const std::string& name);
