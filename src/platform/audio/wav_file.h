// A standard WAV file: RIFF, PCM, 16-bit mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file's bytes.
std::string WavBytes(const std::vector<std::int16_t>& samples, int sampleRate);
// Writes them to path; throws TPlatformError "Impossible de créer le fichier "<path>"." on failure.
void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
