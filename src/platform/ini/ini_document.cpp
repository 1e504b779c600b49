// The INI document: parsing file text into sections and lines, lookups, edits and the written layout.
// One linear pass over the text when loading, so a huge or hostile file costs its size and no more;
// every delimiter is ASCII, which lets the same byte-wise code serve UTF-8 and raw 8-bit text.
#include "platform/ini/ini_document.h"

#include "platform/ini/ini_file_io.h"
#include "platform/ini/ini_numbers.h"

#include <utility>

namespace {

// Every character at or below the space counts as padding, tabs and control codes included. Compared
// as unsigned: bytes 0x80 and up belong to the text (UTF-8 sequences, code-page letters).
bool IsPadding(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsPadding(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsPadding(text.back()))
    text.remove_suffix(1);
  return text;
}

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

} // namespace

TIniDocument::TIniDocument(TUnread, std::string path, TNumberFormat format)
    : FFileName(std::move(path)), FFormat(format) {}

TIniDocument::TIniDocument(std::string path, TNumberFormat format)
    : TIniDocument(TUnread{}, std::move(path), format) {
  if (const auto bytes = ReadIniFileBytes(FFileName)) Load(*bytes);
}

TIniDocument TIniDocument::FromBytes(std::string path, std::string_view fileBytes, TNumberFormat format) {
  TIniDocument document(TUnread{}, std::move(path), format);
  document.Load(fileBytes);
  return document;
}

void TIniDocument::Load(std::string_view fileBytes) {
  const TIniText decoded = DecodeIniBytes(fileBytes);
  FEncoding = decoded.Encoding;
  const std::string_view text = decoded.Text;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    AddFileLine(Trim(text.substr(start, end - start)));
    start = end;
    if (start < text.size()) start += text.compare(start, 2, "\r\n") == 0 ? 2 : 1;
  }
}

void TIniDocument::AddFileLine(std::string_view line) {
  if (line.empty() || line.front() == ';') return;
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    FSections.push_back(TSection{std::string(Trim(line.substr(1, line.size() - 2))), {}});
    return;
  }
  if (FSections.empty()) return;
  TSection& section = FSections.back();
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    section.Lines.push_back(TLine{std::string(line), TLine::NoName});
    return;
  }
  const std::string_view name = Trim(line.substr(0, equals));
  const std::string_view value = Trim(line.substr(equals + 1));
  std::string joined;
  joined.reserve(name.size() + 1 + value.size());
  joined.append(name).append("=").append(value);
  section.Lines.push_back(TLine{std::move(joined), name.size()});
}

std::size_t TIniDocument::FindSection(std::string_view name) const {
  for (std::size_t i = 0; i < FSections.size(); ++i)
    if (SameName(FSections[i].Name, name)) return i;
  return NotFound;
}

std::size_t TIniDocument::FindLine(const TSection& section, std::string_view key) {
  for (std::size_t i = 0; i < section.Lines.size(); ++i) {
    const TLine& line = section.Lines[i];
    if (line.NameLength != TLine::NoName &&
        SameName(std::string_view(line.Text).substr(0, line.NameLength), key))
      return i;
  }
  return NotFound;
}

std::optional<std::string_view> TIniDocument::FindValue(std::string_view section,
                                                        std::string_view key) const {
  const std::size_t s = FindSection(section);
  if (s == NotFound) return std::nullopt;
  const std::size_t l = FindLine(FSections[s], key);
  if (l == NotFound) return std::nullopt;
  const TLine& line = FSections[s].Lines[l];
  return std::string_view(line.Text).substr(line.NameLength + 1);
}

std::string TIniDocument::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
  return std::string(FindValue(section, key).value_or(defaultValue));
}

double TIniDocument::ReadFloat(std::string_view section, std::string_view key, double defaultValue) const {
  const auto value = FindValue(section, key);
  if (!value || value->empty()) return defaultValue;
  return ParseIniFloat(*value, FFormat.DecimalSeparator).value_or(defaultValue);
}

bool TIniDocument::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  const auto value = FindValue(section, key);
  if (!value || value->empty()) return defaultValue;
  const auto number = ParseIniInteger(*value);
  return number ? *number != 0 : defaultValue;
}

void TIniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::size_t s = FindSection(section);
  if (s == NotFound) {
    s = FSections.size();
    FSections.push_back(TSection{std::string(section), {}});
  }
  TLine line;
  line.Text.reserve(key.size() + 1 + value.size());
  line.Text.append(key).append("=").append(value);
  line.NameLength = key.size();
  std::vector<TLine>& lines = FSections[s].Lines;
  const std::size_t l = FindLine(FSections[s], key);
  if (l == NotFound) {
    lines.push_back(std::move(line));
  } else {
    lines[l] = std::move(line);
  }
}

void TIniDocument::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FloatToIniText(value, FFormat.DecimalSeparator));
}

void TIniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string TIniDocument::Text() const {
  std::string text;
  for (const TSection& section : FSections) {
    text.append("[").append(section.Name).append("]\r\n");
    for (const TLine& line : section.Lines)
      text.append(line.Text).append("\r\n");
    text.append("\r\n");
  }
  return text;
}

std::string TIniDocument::FileBytes() const {
  return EncodeIniText(Text(), FEncoding);
}

void TIniDocument::UpdateFile() {
  ReplaceIniFile(FFileName, FileBytes());
}
