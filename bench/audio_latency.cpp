// Event-to-output latency of the sound: the time from the game raising an effect (TSoundBoard::Play,
// as a tick does) to the SDL audio device's thread handing the buffer that carries its first sample
// to the driver. Events fall at seeded random moments, so they land anywhere in the buffer period.
// Without SDL_AUDIODRIVER set it uses SDL's disk driver into /dev/null, which paces itself like a
// card (one buffer's time between buffers): a machine without a sound card measures the same path.
//
//   build/release/bench/rondelo_audio_latency [--events N]
#include "platform/app/sdl_audio_device.h"
#include "platform/core/random.h"
#include "game/rondelo_sounds.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  int events = 300;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--events") events = std::atoi(argv[++i]);
  if (!std::getenv("SDL_AUDIODRIVER")) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  if (SDL_Init(SDL_INIT_TIMER) != 0) return 1;
  const double frequency = double(SDL_GetPerformanceFrequency());

  std::atomic<Uint64> raised{0}; // when the event being measured was raised; 0 between events
  std::vector<double> latencies; // written on the device's thread while raised is set, read after
  latencies.reserve(std::size_t(events));
  TSoundBoard board;
  TSdlAudioDevice device(board, [&](const std::int16_t* samples, int frames) {
    const Uint64 t0 = raised.load();
    if (!t0) return;
    for (int k = 0; k < frames; ++k)
      if (samples[k] != 0) {
        const double handed = double(SDL_GetPerformanceCounter() - t0) / frequency * 1000;
        latencies.push_back(handed + k * 1000.0 / SoundSampleRate);
        raised = 0;
        return;
      }
  });
  if (!device.Open()) return 1;

  TRandom random(7);
  for (int i = 0; i < events; ++i) {
    // The last click has ended (20 ms) before the next, at a random point of the buffer period.
    std::this_thread::sleep_for(std::chrono::microseconds(25000 + int(random.Next() * 10000)));
    while (raised.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    raised = SDL_GetPerformanceCounter();
    board.Play(SoundOf(TSoundEffect::clic));
  }
  while (raised.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::sort(latencies.begin(), latencies.end());
  auto at = [&](double q) {
    return latencies[std::min(latencies.size() - 1, std::size_t(q * double(latencies.size())))];
  };
  std::printf("driver %s, buffer %d frames (%.2f ms), %zu events\n", SDL_GetCurrentAudioDriver(),
              TSdlAudioDevice::BufferFrames, TSdlAudioDevice::BufferFrames * 1000.0 / SoundSampleRate,
              latencies.size());
  std::printf("event to output, ms: median %.2f, 90th %.2f, 99th %.2f, longest %.2f\n", at(0.5), at(0.9),
              at(0.99), latencies.back());
  SDL_Quit();
  return 0;
}
