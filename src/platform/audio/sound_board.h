// What the game plays sounds through: on or off, and the effects it raises, passed to whatever
// output the host attached (a device, the replay's recorder), or to nothing.
#pragma once

#include "platform/audio/sound_effects.h"

class TSoundOutput {
public:
  virtual ~TSoundOutput() = default;
  virtual void Start(TSoundEffect effect, float strength) = 0;
  virtual void Silence() = 0; // what still rings fades out
};

class TSoundBoard {
public:
  TSoundOutput* Output = nullptr; // owned by the host

  // Nothing starts while the sound is off; turning it off silences what rings.
  void Play(TSoundEffect effect, float strength = 1) {
    if (on_ && Output) Output->Start(effect, strength);
  }
  bool On() const { return on_; }
  void SetOn(bool on) {
    if (on_ && !on && Output) Output->Silence();
    on_ = on;
  }

private:
  bool on_ = true;
};
