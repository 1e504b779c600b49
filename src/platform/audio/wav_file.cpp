// WAV bytes, little-endian whatever the machine.
#include "platform/audio/wav_file.h"

#include "platform/core/error.h"

#include <algorithm>
#include <fstream>

namespace {

// Shifting takes the lowest byte first, so 0x1234 in 2 bytes goes out as 34 then 12.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out += char((value >> (8 * i)) & 0xff);
}

std::string Header(std::int64_t samples, int sampleRate) {
  // Two bytes per sample. This and the 36 added below fit in 32 bits up to MaxWavSamples, a limit
  // WriteWavFile checks before calling.
  const std::uint32_t data = std::uint32_t(samples * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: of the 44-byte header, 36 remain. Three
  // samples make 6 data bytes, a size of 42 and a file of 50 bytes.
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
  return out;
}

void PutSamples(std::string& out, const std::int16_t* samples, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    Put(out, std::uint16_t(samples[i]), 2);
}

} // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
  std::string out = Header(std::int64_t(samples.size()), sampleRate);
  PutSamples(out, samples.data(), samples.size());
  return out;
}

void WriteWavFile(const std::string& path, std::int64_t samples, int sampleRate,
                  const std::function<void(std::int16_t* out, std::size_t n)>& fill) {
  const TPlatformError failed("Impossible de créer le fichier \"" + path + "\"");
  // Checked before the file is opened, because opening truncates whatever was at path.
  if (samples < 0 || samples > MaxWavSamples) throw failed;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string header = Header(samples, sampleRate);
  if (file) file.write(header.data(), std::streamsize(header.size()));
  constexpr std::size_t Piece = 64 * 1024;
  std::vector<std::int16_t> piece(Piece);
  std::string bytes;
  // The stream's state is tested each round, so fill is not called after a failed open or write.
  // For 100000 samples, fill is asked for 65536, then 34464.
  for (std::int64_t done = 0; file && done < samples;) {
    const std::size_t n = std::size_t(std::min<std::int64_t>(Piece, samples - done));
    fill(piece.data(), n);
    bytes.clear();
    PutSamples(bytes, piece.data(), n);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    done += std::int64_t(n);
  }
  // The explicit flush brings out errors on bytes still buffered, which the stream's destructor
  // would not report.
  if (!file || !file.flush()) throw failed;
}
