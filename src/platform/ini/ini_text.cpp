// Encoding detection and the UTF-16 <-> UTF-8 transcoding of the options file, written out by hand:
// the standard library's converters are deprecated and throw or stop on bad input, and a hostile
// file must neither crash us nor lose the parts that do decode.
#include "platform/ini/ini_text.h"

#include "platform/core/utf8.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LEMark = "\xFF\xFE";
constexpr std::string_view Utf16BEMark = "\xFE\xFF";
constexpr std::size_t PieceSize = 64 * 1024;

std::uint8_t Byte(char c) {
  return static_cast<std::uint8_t>(c);
}

void AppendUtf16(std::string& out, char16_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out.push_back(bigEndian ? high : low);
  out.push_back(bigEndian ? low : high);
}

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

std::size_t Utf8Length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

TIniEncoding EncodingOf(std::string_view bytes) {
  if (bytes.starts_with(Utf8Mark)) return TIniEncoding::Utf8;
  if (bytes.starts_with(Utf16LEMark)) return TIniEncoding::Utf16LE;
  if (bytes.starts_with(Utf16BEMark)) return TIniEncoding::Utf16BE;
  return TIniEncoding::None;
}

std::size_t MarkLength(TIniEncoding encoding) {
  switch (encoding) {
  case TIniEncoding::Utf8:
    return Utf8Mark.size();
  case TIniEncoding::Utf16LE:
  case TIniEncoding::Utf16BE:
    return Utf16LEMark.size();
  case TIniEncoding::None:
    break;
  }
  return 0;
}

bool IsUtf16(TIniEncoding encoding) {
  return encoding == TIniEncoding::Utf16LE || encoding == TIniEncoding::Utf16BE;
}

// Walks the code points of UTF-16 bytes (after the mark) up to the first NUL unit; an odd last byte
// is left out. Returns how many units it took.
template <class Visit> std::size_t WalkUtf16(std::string_view bytes, bool bigEndian, Visit visit) {
  const std::size_t units = bytes.size() / 2;
  auto unitAt = [&](std::size_t i) -> char32_t {
    const std::uint8_t first = Byte(bytes[2 * i]);
    const std::uint8_t second = Byte(bytes[2 * i + 1]);
    return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
  };
  std::size_t i = 0;
  for (; i < units; ++i) {
    const char32_t unit = unitAt(i);
    if (unit == 0) break;
    if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
      const char32_t low = unitAt(++i);
      visit(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      // A lone surrogate gets its three-byte form: not valid UTF-8, but it writes back as it came.
      visit(unit);
    }
  }
  return i;
}

// Sized first, so that the text is allocated once at its final length.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::size_t length = 0;
  WalkUtf16(bytes, bigEndian, [&](char32_t code) { length += Utf8Length(code); });
  std::string text;
  text.reserve(length + 1); // the document may end the last line with one more byte
  WalkUtf16(bytes, bigEndian, [&](char32_t code) { AppendUtf8(text, code); });
  return text;
}

} // namespace

bool IniBytesReadWhole(std::string_view bytes) {
  const TIniEncoding encoding = EncodingOf(bytes);
  bytes.remove_prefix(MarkLength(encoding));
  if (!IsUtf16(encoding)) return bytes.find('\0') == std::string_view::npos;
  if (bytes.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') return false;
  return true;
}

TIniText DecodeOwnedIniBytes(std::string bytes) {
  TIniText result;
  result.Encoding = EncodingOf(bytes);
  result.Whole = IniBytesReadWhole(bytes);
  const std::size_t mark = MarkLength(result.Encoding);
  if (IsUtf16(result.Encoding)) {
    result.Text = DecodeUtf16(std::string_view(bytes).substr(mark), result.Encoding == TIniEncoding::Utf16BE);
    return result;
  }
  const std::size_t nul = bytes.find('\0', mark);
  if (nul != std::string::npos) bytes.resize(nul);
  bytes.erase(0, mark);
  result.Text = std::move(bytes);
  return result;
}

TIniText DecodeIniBytes(std::string_view bytes) {
  const TIniEncoding encoding = EncodingOf(bytes);
  if (IsUtf16(encoding)) {
    TIniText result;
    result.Encoding = encoding;
    result.Whole = IniBytesReadWhole(bytes);
    result.Text = DecodeUtf16(bytes.substr(MarkLength(encoding)), encoding == TIniEncoding::Utf16BE);
    return result;
  }
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  TIniText result = DecodeOwnedIniBytes(std::string(text));
  result.Whole = text.size() == bytes.size();
  return result;
}

TIniEncoder::TIniEncoder(TIniEncoding encoding, TIniSink sink) : encoding_(encoding), sink_(std::move(sink)) {
  buffer_.reserve(PieceSize + 8);
  switch (encoding_) {
  case TIniEncoding::Utf8:
    buffer_ += Utf8Mark;
    break;
  case TIniEncoding::Utf16LE:
    buffer_ += Utf16LEMark;
    break;
  case TIniEncoding::Utf16BE:
    buffer_ += Utf16BEMark;
    break;
  case TIniEncoding::None:
    break;
  }
}

void TIniEncoder::Put(std::string_view text) {
  if (!IsUtf16(encoding_)) {
    if (buffer_.size() + text.size() <= PieceSize) {
      buffer_ += text;
      return;
    }
    // A large piece goes on as it is, without a copy.
    Flush();
    if (text.size() < PieceSize) {
      buffer_ += text;
    } else {
      sink_(text);
    }
    return;
  }
  const bool bigEndian = encoding_ == TIniEncoding::Utf16BE;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    // Lone surrogates come back from the decoder in their three-byte forms: they go back as units.
    const char32_t code = DecodeCodePoint(text, i, length, {.AcceptSurrogates = true});
    i += length;
    if (code >= 0x10000) {
      AppendUtf16(buffer_, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)), bigEndian);
      AppendUtf16(buffer_, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)), bigEndian);
    } else {
      AppendUtf16(buffer_, static_cast<char16_t>(code), bigEndian);
    }
    if (buffer_.size() >= PieceSize) Flush();
  }
}

void TIniEncoder::Finish() {
  Flush();
}

void TIniEncoder::Flush() {
  if (buffer_.empty()) return;
  sink_(buffer_);
  buffer_.clear();
}

std::string EncodeIniText(std::string_view text, TIniEncoding encoding) {
  std::string out;
  out.reserve((IsUtf16(encoding) ? 2 * text.size() : text.size()) + 3);
  TIniEncoder encoder(encoding, [&](std::string_view bytes) { out += bytes; });
  encoder.Put(text);
  encoder.Finish();
  return out;
}
