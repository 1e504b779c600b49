// The device's thread mixes straight into SDL's buffer; the game's thread starts voices with the
// device locked, between two buffers, so a sound starts in the next buffer out.
#include "platform/app/sdl_audio_device.h"

#include "platform/core/messages.h"

#include <SDL.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Sound libraries under SDL (ALSA's above all) write their own lines on stderr when there is no card;
// while the device opens they go nowhere, and the game says it in one line of its own.
class TQuietStderr {
public:
  TQuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~TQuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  TQuietStderr(const TQuietStderr&) = delete;
  TQuietStderr& operator=(const TQuietStderr&) = delete;

private:
  int saved_ = -1;
};

} // namespace

TSdlAudioDevice::TSdlAudioDevice(TSoundBoard& board, TMixedHandler onMixed)
    : board_(board), onMixed_(std::move(onMixed)) {
  std::string failure;
  {
    TQuietStderr quiet;
    OpenDevice(failure);
  }
  if (!device_) {
    Quiet(failure.c_str());
    return;
  }
  board_.Output = this;
  SDL_PauseAudioDevice(device_, 0);
}

void TSdlAudioDevice::OpenDevice(std::string& failure) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = SDL_GetError();
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = SoundSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = BufferFrames;
  wanted.callback = &TSdlAudioDevice::Pull;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // SDL converts to whatever the device takes; the buffer keeps our size.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (!device_) failure = SDL_GetError();
}

TSdlAudioDevice::~TSdlAudioDevice() {
  if (board_.Output == this) board_.Output = nullptr;
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TSdlAudioDevice::Quiet(const char* why) {
  PrintMessage(std::string("sans son (") + (why && *why ? why : "aucun périphérique audio") + ")");
}

bool TSdlAudioDevice::Usable() {
  if (!device_) return false;
  if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return true;
  // Unplugged: SDL stopped it for good.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  board_.Output = nullptr;
  Quiet("périphérique audio perdu");
  return false;
}

void TSdlAudioDevice::Start(const TSound& sound, float strength) {
  if (!Usable()) return;
  // Made before the lock, so the device's thread never waits for the synthesis.
  auto samples = std::make_shared<const std::vector<float>>(sound.Make(strength));
  SDL_LockAudioDevice(device_);
  mixer_.Start(std::move(samples));
  SDL_UnlockAudioDevice(device_);
}

void TSdlAudioDevice::Silence() {
  if (!Usable()) return;
  SDL_LockAudioDevice(device_);
  mixer_.Silence();
  SDL_UnlockAudioDevice(device_);
}

void TSdlAudioDevice::Pull(void* self, std::uint8_t* stream, int bytes) {
  auto& device = *static_cast<TSdlAudioDevice*>(self);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int frames = bytes / int(sizeof(std::int16_t));
  device.mixer_.Mix(samples, std::size_t(frames));
  if (device.onMixed_) device.onMixed_(samples, frames);
}
