// rondelo-replay's script: one command a line, parsed whole before anything runs, so a bad line
// stops the tool before it has played anything.
#pragma once

#include "platform/audio/sound.h"
#include "platform/audio/wav_file.h"

#include <istream>
#include <string>
#include <vector>

struct TCommand {
  int Line = 0;
  // wait, ticks, press, move, release, click, set, call, sensor, key, keydown, keyup, pad, window,
  // dump or frame
  std::string Verb;
  std::vector<std::string> Args; // as written, checked by the parser
};

// What a script may ask for in all, so that every count it gives can run and no sum overflows:
// about eleven and a half days of play, in waits and in ticks alike.
inline constexpr long long MaxScriptMilliseconds = 1'000'000'000;
inline constexpr long long MaxScriptTicks = MaxScriptMilliseconds / 10;
// What a script may ask for with --audio: the WAV file's 32-bit sizes hold about 44,739 s of
// sound, and the sound still ringing at the end (a few seconds) must fit too, with a minute to spare.
inline constexpr long long MaxAudioMilliseconds = MaxWavSamples / (SoundSampleRate / 1000) - 60'000;
// The largest window side X can make.
inline constexpr long long MaxWindowSide = 32767;

// A whole decimal number, an optional sign and digits only, within [low, high].
bool ParseWhole(const std::string& text, long long low, long long high, long long& value);

// Parses the whole script. On a line that is not a command, or one beyond what can run, sets error to
// a message naming the line and returns false. `frame` needs a real window: realWindow says whether
// there is one. With audio (--audio) the script's time must fit in a WAV file. A line costs a small
// multiple of its own size, however many words it holds.
bool ParseScript(std::istream& in, bool realWindow, bool audio, std::vector<TCommand>& commands,
                 std::string& error);
