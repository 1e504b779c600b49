// WAV bytes, little-endian whatever the machine.
#include "platform/audio/wav_file.h"

#include "platform/core/error.h"

#include <fstream>

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out += char((value >> (8 * i)) & 0xff);
}

} // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::uint32_t data = std::uint32_t(samples.size() * 2);
  std::string out = "RIFF";
  Put(out, 36 + data, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4); // the format chunk's size
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // one channel
  Put(out, std::uint32_t(sampleRate), 4);
  Put(out, std::uint32_t(sampleRate) * 2, 4); // bytes per second
  Put(out, 2, 2);                             // bytes per frame
  Put(out, 16, 2);                            // bits per sample
  out += "data";
  Put(out, data, 4);
  for (const std::int16_t s : samples)
    Put(out, std::uint16_t(s), 2);
  return out;
}

void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::string bytes = WavBytes(samples, sampleRate);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(bytes.data(), std::streamsize(bytes.size()));
  if (!file || !file.flush()) throw TPlatformError("Impossible de créer le fichier \"" + path + "\"");
}
