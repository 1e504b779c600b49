// The INI document: parsing file text into sections and lines, lookups, edits and the written layout.
// The file's text is normalised in place into one string of kept lines, so a huge or hostile file
// costs about its own size whatever its layout; lookups walk that string, edits are kept beside it.
// Every delimiter is ASCII, which lets the same byte-wise code serve UTF-8 and raw 8-bit text.
#include "platform/ini/ini_document.h"

#include "platform/core/error.h"
#include "platform/ini/ini_file_io.h"
#include "platform/ini/ini_numbers.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Every character at or below the space counts as padding, tabs and control codes included. Compared
// as unsigned: bytes 0x80 and up belong to the text (UTF-8 sequences, code-page letters).
bool IsPadding(char c) {
  return static_cast<unsigned char>(c) <= 32;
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

// Turns the file's text into the kept lines, in the text's own storage: each line is trimmed, blank
// lines, comments and lines before the first section are dropped, "[ name ]" becomes "[name]" and
// "name = value" becomes "name=value", and every kept line ends with "\n". What is written never
// runs ahead of what is read, except for the last line's "\n" when the text ends without one.
// Whether a line of text was dropped (a comment, a line before the first section), which the
// rewrite would lose; blank lines and line ends lose nothing.
bool KeepLines(std::string& text) {
  bool dropped = false;
  const std::size_t size = text.size();
  std::size_t w = 0;
  auto move = [&](std::size_t from, std::size_t to) {
    if (to > from) std::memmove(&text[w], &text[from], to - from);
    w += to - from;
  };
  auto endLine = [&] {
    if (w < size) {
      text[w] = '\n';
    } else {
      text.push_back('\n');
    }
    ++w;
  };
  bool inSection = false;
  for (std::size_t r = 0; r < size;) {
    std::size_t end = r;
    while (end < size && text[end] != '\r' && text[end] != '\n')
      ++end;
    const std::size_t next =
        end == size ? size : end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
    std::size_t s = r, e = end;
    while (s < e && IsPadding(text[s]))
      ++s;
    while (e > s && IsPadding(text[e - 1]))
      --e;
    r = next;
    if (s == e) continue;
    if (text[s] == ';') {
      dropped = true;
      continue;
    }
    if (e - s >= 2 && text[s] == '[' && text[e - 1] == ']') {
      std::size_t ns = s + 1, ne = e - 1;
      while (ns < ne && IsPadding(text[ns]))
        ++ns;
      while (ne > ns && IsPadding(text[ne - 1]))
        --ne;
      text[w++] = '[';
      move(ns, ne);
      text[w++] = ']';
      endLine();
      inSection = true;
      continue;
    }
    if (!inSection) {
      dropped = true;
      continue;
    }
    const void* equals = std::memchr(&text[s], '=', e - s);
    if (equals == nullptr) {
      move(s, e);
    } else {
      const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(equals) - text.data());
      std::size_t ne = q, vs = q + 1;
      while (ne > s && IsPadding(text[ne - 1]))
        --ne;
      while (vs < e && IsPadding(text[vs]))
        ++vs;
      move(s, ne);
      text[w++] = '=';
      move(vs, e);
    }
    endLine();
  }
  text.resize(w);
  return dropped;
}

} // namespace

TIniDocument::TIniDocument(TUnread, std::string path, TNumberFormat format)
    : FFileName(std::move(path)), FFormat(format) {}

TIniDocument::TIniDocument(std::string path, TNumberFormat format)
    : TIniDocument(TUnread{}, std::move(path), format) {
  // Moved, never copied: a file of hundreds of megabytes must cost neither the memory nor the time.
  if (auto moved = MoveLargeIniFileAside(FFileName, MaxIniFileSize)) {
    FMovedAside = std::move(*moved);
    return;
  }
  if (auto bytes = ReadIniFileBytes(FFileName, MaxIniFileSize)) Load(std::move(*bytes));
}

TIniDocument TIniDocument::FromBytes(std::string path, std::string_view fileBytes, TNumberFormat format) {
  TIniDocument document(TUnread{}, std::move(path), format);
  std::string bytes;
  bytes.reserve(fileBytes.size() + 1);
  bytes.assign(fileBytes);
  document.Load(std::move(bytes));
  return document;
}

void TIniDocument::Load(std::string fileBytes) {
  FFileRead = true;
  TIniText decoded;
  if (IniBytesReadWhole(fileBytes)) {
    decoded = DecodeOwnedIniBytes(std::move(fileBytes));
  } else {
    decoded = DecodeIniBytes(fileBytes);
    FUnreadFile = std::move(fileBytes);
  }
  FEncoding = decoded.Encoding;
  FFileText = std::move(decoded.Text);
  FDroppedText = KeepLines(FFileText);
}

// --- Walking the kept lines ------------------------------------------------------------------------
// Every line of FFileText ends with "\n"; a line that starts with "[" and ends with "]" is a header
// (anything else of that shape became a section when the file was read).

namespace {

std::size_t LineEnd(std::string_view text, std::size_t at) {
  return static_cast<std::size_t>(static_cast<const char*>(std::memchr(&text[at], '\n', text.size() - at)) -
                                  text.data());
}

bool IsHeader(std::string_view text, std::size_t at, std::size_t end) {
  return end - at >= 2 && text[at] == '[' && text[end - 1] == ']';
}

// The first header at or after from (a line start), or npos.
std::size_t NextHeader(std::string_view text, std::size_t from) {
  while (from < text.size()) {
    const void* bracket = std::memchr(&text[from], '[', text.size() - from);
    if (bracket == nullptr) return std::string_view::npos;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(bracket) - text.data());
    if (at != 0 && text[at - 1] != '\n') {
      from = at + 1;
      continue;
    }
    const std::size_t end = LineEnd(text, at);
    if (IsHeader(text, at, end)) return at;
    from = end + 1;
  }
  return std::string_view::npos;
}

} // namespace

std::optional<TIniDocument::TSectionRef> TIniDocument::FindSection(std::string_view name) const {
  const std::string_view text = FFileText;
  for (std::size_t at = NextHeader(text, 0); at != std::string_view::npos;) {
    const std::size_t end = LineEnd(text, at);
    if (SameName(text.substr(at + 1, end - at - 2), name)) return TSectionRef{false, at};
    at = NextHeader(text, end + 1);
  }
  for (std::size_t i = 0; i < FAddedSections.size(); ++i)
    if (SameName(FAddedSections[i].Name, name)) return TSectionRef{true, i};
  return std::nullopt;
}

const TIniDocument::TLine* TIniDocument::Replacement(std::size_t at) const {
  const auto found = std::lower_bound(FReplacedLines.begin(), FReplacedLines.end(), at,
                                      [](const TReplacedLine& r, std::size_t a) { return r.At < a; });
  return found != FReplacedLines.end() && found->At == at ? &found->Line : nullptr;
}

const std::vector<TIniDocument::TLine>* TIniDocument::AppendedLines(TSectionRef section) const {
  if (section.Added) return &FAddedSections[section.At].Lines;
  for (const TAppendedLines& appended : FAppendedLines)
    if (appended.Header == section.At) return &appended.Lines;
  return nullptr;
}

std::vector<TIniDocument::TLine>& TIniDocument::AppendedLinesToEdit(TSectionRef section) {
  if (section.Added) return FAddedSections[section.At].Lines;
  for (TAppendedLines& appended : FAppendedLines)
    if (appended.Header == section.At) return appended.Lines;
  return FAppendedLines.emplace_back(TAppendedLines{section.At, {}}).Lines;
}

std::optional<TIniDocument::TLineRef> TIniDocument::FindLine(TSectionRef section,
                                                             std::string_view key) const {
  auto matches = [&](const TLine& line) {
    return line.NameLength != TLine::NoName &&
           SameName(std::string_view(line.Text).substr(0, line.NameLength), key);
  };
  if (!section.Added) {
    const std::string_view text = FFileText;
    // A file line's name never holds "=": it matches a key without one whose length it has.
    const bool plainKey = key.find('=') == std::string_view::npos;
    auto replaced = std::lower_bound(FReplacedLines.begin(), FReplacedLines.end(), section.At,
                                     [](const TReplacedLine& r, std::size_t a) { return r.At < a; });
    for (std::size_t at = LineEnd(text, section.At) + 1; at < text.size();) {
      const std::size_t end = LineEnd(text, at);
      if (IsHeader(text, at, end)) break;
      if (replaced != FReplacedLines.end() && replaced->At == at) {
        if (matches(replaced->Line)) return TLineRef{false, at};
        ++replaced;
      } else if (plainKey && end - at > key.size() && text[at + key.size()] == '=' &&
                 SameName(text.substr(at, key.size()), key)) {
        return TLineRef{false, at};
      }
      at = end + 1;
    }
  }
  if (const std::vector<TLine>* lines = AppendedLines(section))
    for (std::size_t i = 0; i < lines->size(); ++i)
      if (matches((*lines)[i])) return TLineRef{true, i};
  return std::nullopt;
}

std::optional<std::string_view> TIniDocument::FindValue(std::string_view section,
                                                        std::string_view key) const {
  const auto s = FindSection(section);
  if (!s) return std::nullopt;
  const auto l = FindLine(*s, key);
  if (!l) return std::nullopt;
  const TLine* line = l->Appended ? &(*AppendedLines(*s))[l->At] : Replacement(l->At);
  if (line != nullptr) return std::string_view(line->Text).substr(line->NameLength + 1);
  const std::string_view text = FFileText;
  return text.substr(l->At + key.size() + 1, LineEnd(text, l->At) - l->At - key.size() - 1);
}

std::string TIniDocument::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
  return std::string(FindValue(section, key).value_or(defaultValue));
}

double TIniDocument::ReadFloat(std::string_view section, std::string_view key, double defaultValue) const {
  const auto value = FindValue(section, key);
  if (!value || value->empty()) return defaultValue;
  return ParseIniFloat(*value, FFormat.DecimalMark).value_or(defaultValue);
}

bool TIniDocument::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  const auto value = FindValue(section, key);
  if (!value || value->empty()) return defaultValue;
  const auto number = ParseIniInteger(*value);
  return number ? *number != 0 : defaultValue;
}

void TIniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  auto s = FindSection(section);
  if (!s) {
    FAddedSections.push_back(TSection{std::string(section), {}});
    s = TSectionRef{true, FAddedSections.size() - 1};
  }
  TLine line;
  line.Text.reserve(key.size() + 1 + value.size());
  line.Text.append(key).append("=").append(value);
  line.NameLength = key.size();
  const auto l = FindLine(*s, key);
  if (!l) {
    AppendedLinesToEdit(*s).push_back(std::move(line));
  } else if (l->Appended) {
    AppendedLinesToEdit(*s)[l->At] = std::move(line);
  } else {
    const auto found = std::lower_bound(FReplacedLines.begin(), FReplacedLines.end(), l->At,
                                        [](const TReplacedLine& r, std::size_t a) { return r.At < a; });
    if (found != FReplacedLines.end() && found->At == l->At) {
      found->Line = std::move(line);
    } else {
      FReplacedLines.insert(found, TReplacedLine{l->At, std::move(line)});
    }
  }
}

void TIniDocument::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FloatToIniText(value, FFormat.DecimalMark));
}

void TIniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// --- Writing --------------------------------------------------------------------------------------

void TIniDocument::Encode(TIniEncoder& out) const {
  const std::string_view text = FFileText;
  auto endSection = [&](const std::vector<TLine>* appended) {
    if (appended != nullptr)
      for (const TLine& line : *appended) {
        out.Put(line.Text);
        out.Put("\r\n");
      }
    out.Put("\r\n");
  };
  auto replaced = FReplacedLines.begin();
  std::optional<std::size_t> header;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = LineEnd(text, at);
    if (IsHeader(text, at, end)) {
      if (header) endSection(AppendedLines(TSectionRef{false, *header}));
      header = at;
      out.Put(text.substr(at, end - at));
    } else if (replaced != FReplacedLines.end() && replaced->At == at) {
      out.Put(replaced->Line.Text);
      ++replaced;
    } else {
      out.Put(text.substr(at, end - at));
    }
    out.Put("\r\n");
    at = end + 1;
  }
  if (header) endSection(AppendedLines(TSectionRef{false, *header}));
  for (const TSection& section : FAddedSections) {
    out.Put("[");
    out.Put(section.Name);
    out.Put("]\r\n");
    endSection(&section.Lines);
  }
  out.Finish();
}

std::string TIniDocument::Text() const {
  std::string text;
  TIniEncoder encoder(TIniEncoding::None, [&](std::string_view piece) { text += piece; });
  Encode(encoder);
  return text;
}

std::string TIniDocument::FileBytes() const {
  std::string bytes;
  TIniEncoder encoder(FEncoding, [&](std::string_view piece) { bytes += piece; });
  Encode(encoder);
  return bytes;
}

void TIniDocument::UpdateFile() {
  Write(false);
}

void TIniDocument::UpdateLayout() {
  if (FFileRead) return Write(!FUnreadFile);
  if (!FMovedAside.empty()) ThrowMovedAside();
}

void TIniDocument::ThrowMovedAside() {
  const std::string moved = std::exchange(FMovedAside, {});
  throw TPlatformError("Le fichier \"" + FFileName +
                       "\" est trop grand pour être lu. Il a été mis de côté sous \"" + moved + "\"");
}

void TIniDocument::Write(bool quietWhenRefused) {
  const TIniByteSource bytes = [this](const TIniSink& sink) {
    TIniEncoder encoder(FEncoding, sink);
    Encode(encoder);
  };
  RemoveDeadIniTemporaries(FFileName);
  if (IniFileHolds(FFileName, bytes)) {
    if (!FMovedAside.empty()) ThrowMovedAside();
    return;
  }
  std::string kept;
  try {
    // What the text leaves out goes aside first, once: a copy already there is not written again.
    if (FUnreadFile || FDroppedText) {
      CheckIniFileWritable(FFileName);
      // The lines dropped are in the file only: it is read again, as it stands now.
      std::optional<std::string> reread;
      if (!FUnreadFile) reread = ReadIniFileBytes(FFileName);
      const std::optional<std::string>& original = FUnreadFile ? FUnreadFile : reread;
      if (original && !original->empty()) {
        const TIniCopy copy = KeepIniCopy(BackupPath(), [&](const TIniSink& sink) { sink(*original); });
        if (copy.Written) kept = copy.Path;
      }
    }
    ReplaceIniFile(FFileName, bytes);
  } catch (const TPlatformError&) {
    if (quietWhenRefused) return;
    throw;
  }
  if (!FMovedAside.empty()) ThrowMovedAside();
  if (kept.empty()) return;
  const std::string what =
      FUnreadFile ? "\" n'a pu être lu qu'en partie" : "\" contient des lignes que le jeu ne garde pas";
  throw TPlatformError("Le fichier \"" + FFileName + what + ". Il a été conservé tel quel sous \"" + kept +
                       "\"");
}
