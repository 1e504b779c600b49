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
  // A file larger than any options file (MaxIniFileSize) is not read: it is renamed aside, as a kept
  // copy (see MoveLargeIniFileAside), and the document starts empty, as without a file; UpdateFile
  // and UpdateLayout then say where it went.
  // Throws TPlatformError "Impossible d'ouvrir le fichier "<path>". <cause>" when something stands at
  // path but cannot be read, and what MoveLargeIniFileAside throws when a large file cannot be moved.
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
  // file renamed over the old one (rewritten in place when the folder takes no new file but the file
  // itself may be written). Writes nothing when the file already holds exactly these bytes. Throws
  // TPlatformError "Impossible de créer le fichier "<path>". <cause>" and leaves the old file as it
  // was when any step fails.
  // When the rewrite would lose what the file held (the text read stopped short of the file's end at
  // a NUL or an odd UTF-16 byte, or lines of text are dropped: comments, lines before the first
  // section), the file's bytes are first kept as they were in a new copy (BackupPath(), or the first
  // free name after it, see KeepIniCopy), and once the new bytes are in place a TPlatformError names
  // that copy, the first time those bytes are put aside.
  void UpdateFile();
  // The start's rewrite of what it read: as UpdateFile, except that a file read whole, whose
  // rewrite changes only its layout (the same sections, keys and values), is left as it is without
  // a word when it cannot be written, and that nothing is written when no file was read.
  void UpdateLayout();
  // Whether the document holds what a file held (false: no file there, or one set aside unread).
  bool FileRead() const { return FFileRead; }

  const std::string& FileName() const { return FFileName; }
  // Where UpdateFile first tries to keep a file whose rewrite would lose some of it: "<path>.bak".
  std::string BackupPath() const { return FFileName + ".bak"; }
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
  // A section that a write added after the file's own.
  struct TSection {
    std::string Name;
    std::vector<TLine> Lines;
  };
  // A section: the offset of its header in FFileText, or an index into FAddedSections.
  struct TSectionRef {
    bool Added = false;
    std::size_t At = 0;
  };
  // A line: the offset of a file line in FFileText, or an index among the lines a write appended.
  struct TLineRef {
    bool Appended = false;
    std::size_t At = 0;
  };
  struct TReplacedLine {
    std::size_t At; // offset of the file line in FFileText
    TLine Line;
  };
  struct TAppendedLines {
    std::size_t Header; // offset of the file section's header in FFileText
    std::vector<TLine> Lines;
  };

  struct TUnread {};
  TIniDocument(TUnread, std::string path, TNumberFormat format);

  void Load(std::string fileBytes);
  void Write(bool quietWhenRefused);
  [[noreturn]] void ThrowMovedAside();
  void Encode(TIniEncoder& out) const;
  std::optional<TSectionRef> FindSection(std::string_view name) const;
  std::optional<TLineRef> FindLine(TSectionRef section, std::string_view key) const;
  // A view of the stored value, or no value when section or key is missing.
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;
  const std::vector<TLine>* AppendedLines(TSectionRef section) const;
  std::vector<TLine>& AppendedLinesToEdit(TSectionRef section);
  const TLine* Replacement(std::size_t at) const;

  std::string FFileName;
  TNumberFormat FFormat;
  TIniEncoding FEncoding = TIniEncoding::None;
  // What the file kept, in order and once: every header "[name]" and every line of a section, each
  // ended by "\n". Held as one string, so a file of many tiny lines costs its own size and no more;
  // writes never change it but are kept beside it, in the three small lists below.
  std::string FFileText;
  std::vector<TReplacedLine> FReplacedLines; // sorted by At
  std::vector<TAppendedLines> FAppendedLines;
  std::vector<TSection> FAddedSections;
  // The file's bytes, kept only when the text read stopped short of them.
  std::optional<std::string> FUnreadFile;
  // Lines of text the file held that the document drops.
  bool FDroppedText = false;
  bool FFileRead = false;
  // Where a file too large to read was renamed to, said once by the next write.
  std::string FMovedAside;
};
