// TIniDocument: an INI document held in memory. Created on a path it reads the whole file; values are
// read and written in memory; UpdateFile writes the whole document back in its normalised layout
// ("[name]", "key=value" lines, an empty line after each section, CR LF everywhere).
// Knows no game key; the caller names sections, keys and defaults. Strings in and out are UTF-8.
#pragma once

#include "platform/core/number_format.h"
#include "platform/ini/ini_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIniDocument {
public:
  // Reads the whole file into the document when a regular file exists at path; otherwise (nothing
  // there, or a directory of that name) the document starts empty with no encoding.
  // Throws TPlatformError "Impossible d'ouvrir le fichier "<path>". <cause>" when something stands at
  // path but cannot be read.
  TIniDocument(std::string path, TNumberFormat format);

  // The document the constructor would make if the file at path held fileBytes; touches no file.
  // For tests and fuzzing, and for anyone who already has the bytes.
  static TIniDocument FromBytes(std::string path, std::string_view fileBytes, TNumberFormat format);

  // The value after "key=" in the first section named section (letter case ignored, ASCII), from
  // its first line named key; defaultValue when either is missing. An empty value is returned as "".
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // defaultValue when the value is missing, empty or not a number in the format's notation.
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;
  // A 32-bit integer other than 0 is true; defaultValue when missing, empty, malformed or out of range.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // Whether the section holds a line named key.
  bool HasKey(std::string_view section, std::string_view key) const {
    return FindValue(section, key).has_value();
  }

  // Replaces the first line named key in place (taking the caller's letter case for the key) or
  // appends "key=value" to the section; a missing section is appended at the end of the document.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteFloat(std::string_view section, std::string_view key, double value); // 15 significant digits
  void WriteBool(std::string_view section, std::string_view key, bool value);    // "1" or "0"

  // Writes the whole document to its path, in the encoding it was read with, through a temporary
  // file renamed over the old one. Throws TPlatformError "Impossible de créer le fichier "<path>".
  // <cause>" and leaves the old file as it was when any step fails.
  void UpdateFile();

  const std::string& FileName() const { return FFileName; }
  TIniEncoding Encoding() const { return FEncoding; }
  // The text UpdateFile would write, before encoding (UTF-8, or raw bytes for TIniEncoding::None).
  std::string Text() const;
  // Exactly the bytes UpdateFile would write, byte-order mark included.
  std::string FileBytes() const;

private:
  // "name=value" with the length of name, or a line that held no "=" (NameLength == NoName), which
  // no key lookup ever matches.
  struct TLine {
    static constexpr std::size_t NoName = static_cast<std::size_t>(-1);
    std::string Text;
    std::size_t NameLength = NoName;
  };
  struct TSection {
    std::string Name;
    std::vector<TLine> Lines;
  };

  struct TUnread {};
  TIniDocument(TUnread, std::string path, TNumberFormat format);

  void Load(std::string_view fileBytes);
  void AddFileLine(std::string_view trimmedLine);
  // Indexes of the first match, or NotFound: the same lookup then serves reading and editing.
  static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
  std::size_t FindSection(std::string_view name) const;
  static std::size_t FindLine(const TSection& section, std::string_view key);
  // A view of the stored value, or no value when section or key is missing.
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

  std::string FFileName;
  TNumberFormat FFormat;
  TIniEncoding FEncoding = TIniEncoding::None;
  std::vector<TSection> FSections;
};
