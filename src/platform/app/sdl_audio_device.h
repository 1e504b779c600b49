// The sound card: an SDL audio device that pulls the mixer's samples. Without a device, or with
// one that refuses to open or goes away, the game plays on in silence after one line on stderr.
#pragma once

#include "platform/audio/mixer.h"
#include "platform/audio/sound_board.h"

#include <cstdint>
#include <functional>
#include <string>

class TSdlAudioDevice final : public TSoundOutput {
public:
  static constexpr int BufferFrames = 256; // 5.3 ms at 48 kHz: what a sound waits at most

  // Called on the device's thread after each buffer was mixed. The game sets none; measuring tools do.
  using TMixedHandler = std::function<void(const std::int16_t* samples, int frames)>;

  // Opens the default device and becomes board's output.
  explicit TSdlAudioDevice(TSoundBoard& board, TMixedHandler onMixed = {});
  ~TSdlAudioDevice() override;
  TSdlAudioDevice(const TSdlAudioDevice&) = delete;
  TSdlAudioDevice& operator=(const TSdlAudioDevice&) = delete;

  bool Open() const { return device_ != 0; }

  void Start(const TSound& sound, float strength) override;
  void Silence() override;

private:
  void OpenDevice(std::string& failure); // failure says why when nothing opened
  static void Pull(void* self, std::uint8_t* stream, int bytes);
  bool Usable(); // closes a device that went away, with its one line
  void Quiet(const char* why);

  TSoundBoard& board_;
  TMixedHandler onMixed_;
  TMixer mixer_; // touched on the device's thread, or with the device locked
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
};
