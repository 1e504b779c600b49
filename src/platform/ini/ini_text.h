// Bytes of an options file <-> the document's text. The byte-order mark picks the encoding;
// without one the bytes are kept exactly as they are (an 8-bit code page that maps every byte to
// itself), so a byte this program does not understand comes back unchanged on a rewrite.
// Knows nothing of sections or keys.
#pragma once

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
};

// Never fails: a UTF-16 file of odd length loses its dangling last byte, nothing else is dropped.
TIniText DecodeIniBytes(std::string_view bytes);

// The mark of the encoding, then the text in it. Bytes of the text that are not UTF-8 become U+FFFD
// in UTF-16; for None and UTF-8 the text is written unchanged.
std::string EncodeIniText(std::string_view text, TIniEncoding encoding);
