// What the program plays sounds through: on or off, and the sounds it starts, passed to whatever
// output the host attached (a device, the replay's recorder), or to nothing.
#pragma once

#include "platform/audio/sound.h"

#include <functional>

class TSoundOutput {
public:
  virtual ~TSoundOutput() = default;
  virtual void Start(const TSound& sound, float strength) = 0;
  virtual void Silence() = 0; // what still rings fades out
};

class TSoundBoard {
public:
  TSoundOutput* Output = nullptr; // owned by the host
  // Hears every sound that starts, as the output does (a program noting what it played).
  std::function<void(const TSound&)> Heard;

  // Nothing starts while the sound is off; turning it off silences what rings.
  void Play(const TSound& sound, float strength = 1) {
    if (!on_) return;
    if (Output) Output->Start(sound, strength);
    if (Heard) Heard(sound);
  }
  bool On() const { return on_; }
  void SetOn(bool on) {
    if (on_ && !on && Output) Output->Silence();
    on_ = on;
  }

private:
  bool on_ = true;
};
