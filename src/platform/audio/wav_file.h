// A standard WAV file: RIFF, PCM, 16-bit mono.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The most samples a WAV file's 32-bit sizes can count: about 44,739 s at 48 kHz.
inline constexpr std::int64_t MaxWavSamples = (std::int64_t(0xFFFFFFFF) - 36) / 2;

// The whole file's bytes.
std::string WavBytes(const std::vector<std::int16_t>& samples, int sampleRate);
// Writes a file of samples samples to path, handed over in order by fill(out, n), which fills the
// next n; only one piece is held at a time. Throws TPlatformError "Impossible de créer le fichier
// "<path>"" on failure, and before writing anything when samples is beyond MaxWavSamples.
void WriteWavFile(const std::string& path, std::int64_t samples, int sampleRate,
                  const std::function<void(std::int16_t* out, std::size_t n)>& fill);
