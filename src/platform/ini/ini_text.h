// Bytes of an options file <-> the document's text. The byte-order mark picks the encoding;
// without one the bytes are kept exactly as they are (an 8-bit code page that maps every byte to
// itself), so a byte this program does not understand comes back unchanged on a rewrite.
// Knows nothing of sections or keys.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

enum class TIniEncoding {
  None,    // no mark: bytes taken and written as they are
  Utf8,    // EF BB BF
  Utf16LE, // FF FE
  Utf16BE, // FE FF
};

struct TIniText {
  TIniEncoding Encoding = TIniEncoding::None;
  // UTF-8 for the marked encodings (a lone UTF-16 surrogate kept as its three-byte form so it
  // survives a rewrite); the raw bytes for TIniEncoding::None. Ends before the first NUL.
  std::string Text;
  // False when the text stops short of the file's end: a NUL before the end, or the odd last byte
  // of a UTF-16 file. A rewrite from the text then loses bytes of the file.
  bool Whole = true;
};

// Never fails: a UTF-16 file of odd length loses its dangling last byte, nothing else is dropped.
TIniText DecodeIniBytes(std::string_view bytes);
// The same, reusing the bytes' own storage for the text where the encoding allows (no mark, UTF-8),
// so that a large file is not held twice.
TIniText DecodeOwnedIniBytes(std::string bytes);
// Whether DecodeIniBytes would take every byte, without decoding.
bool IniBytesReadWhole(std::string_view bytes);

// Receives written bytes piece by piece, in order.
using TIniSink = std::function<void(std::string_view bytes)>;

// Encodes text given piece by piece and hands the bytes on in pieces of about 64 KiB, so that
// writing a large document never holds its encoded form whole. The mark comes first. Bytes of the
// text that are not UTF-8 become U+FFFD in UTF-16; for None and UTF-8 the text goes out unchanged.
class TIniEncoder {
public:
  TIniEncoder(TIniEncoding encoding, TIniSink sink);
  TIniEncoder(const TIniEncoder&) = delete;
  TIniEncoder& operator=(const TIniEncoder&) = delete;
  // A piece must not split a UTF-8 sequence; the document cuts its text only before ASCII bytes.
  void Put(std::string_view text);
  // Hands on what is still buffered. Call once, after the last Put.
  void Finish();

private:
  void Flush();
  TIniEncoding encoding_;
  TIniSink sink_;
  std::string buffer_;
};

// The mark of the encoding, then the text in it, in one string.
std::string EncodeIniText(std::string_view text, TIniEncoding encoding);
