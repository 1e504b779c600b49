// The INI document behind the options file: parsing and normalising, lookups and edits, encodings,
// and the whole-file write with its failure modes. Disk tests get a fresh temporary folder each;
// cases that rely on permission bits run in a child as an unprivileged user (tests/support).
#include "platform/ini/ini_document.h"

#include "platform/core/error.h"
#include "platform/core/number_format.h"
#include "platform/ini/ini_file_io.h"
#include "platform/ini/ini_lock.h"

#include "support/lock_holder.h"
#include "support/other_user.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <locale.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define RONDELO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RONDELO_LEAK_CHECKED 1
#endif
#endif
#if RONDELO_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

const TNumberFormat Dot{'.'};
const TNumberFormat Comma{','};

TIniDocument Doc(std::string_view bytes, TNumberFormat format = Dot) {
  return TIniDocument::FromBytes("mem/options.ini", bytes, format);
}

// ---------------------------------------------------------------------------------------------
// Parsing and normalising

struct TRewriteCase {
  const char* Name;
  std::string Input;
  std::string Expected; // the text written back
};

const std::vector<TRewriteCase>& RewriteCases() {
  static const std::vector<TRewriteCase> cases = {
      {"comments, blank lines and lines before the first section go",
       "; r\xC3\xA9glages\r\nperdu=1\r\n\r\n[OPTIONS]\r\n; note\r\n   \r\nIA=0.9\r\n",
       "[OPTIONS]\r\nIA=0.9\r\n\r\n"},
      {"names and values are trimmed", "  [  OPTIONS  ]  \r\n  Vitesse  =  2  \r\n",
       "[OPTIONS]\r\nVitesse=2\r\n\r\n"},
      {"every code up to 32 is padding, 127 is not", "\t[A]\x01\r\n\x1F\vk\t=\x02\x7Fv \x0B\r\n",
       "[A]\r\nk=\x7Fv\r\n\r\n"},
      {"bytes from 0x80 are text, not padding", "[A]\r\nk=\xA0v\x85\r\n\xFF=\xE9\r\n",
       "[A]\r\nk=\xA0v\x85\r\n\xFF=\xE9\r\n\r\n"},
      {"CR LF, lone CR and lone LF all end lines", "[A]\rk=1\nj=2\r\n\n\rl=3",
       "[A]\r\nk=1\r\nj=2\r\nl=3\r\n\r\n"},
      {"NUL ends the text", "[A]\r\nk=1\r\n\0j=2\r\n"s, "[A]\r\nk=1\r\n\r\n"},
      {"odd lines are kept as they stand", "[A]\r\nplain text\r\n = v \r\n[x\r\na = b = c\r\n[]\r\nk=1\r\n",
       "[A]\r\nplain text\r\n=v\r\n[x\r\na=b = c\r\n\r\n[]\r\nk=1\r\n\r\n"},
      {"a second section of the same name stays, in place", "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\n",
       "[A]\r\nk=1\r\n\r\n[B]\r\n\r\n[a]\r\nk=2\r\n\r\n"},
      {"an empty file stays empty", "", ""},
      {"only lines before any section: nothing is left", "IA=0.9\r\n; c\r\n", ""},
  };
  return cases;
}

TEST(IniDocument, NormalisesTheLayoutOnRewrite) {
  for (const TRewriteCase& c : RewriteCases()) {
    const TIniDocument doc = Doc(c.Input);
    EXPECT_EQ(doc.FileBytes(), c.Expected) << c.Name;
    EXPECT_EQ(doc.Encoding(), TIniEncoding::None) << c.Name;
  }
}

TEST(IniDocument, LookupsIgnoreCaseAndReachOnlyTheFirstMatch) {
  TIniDocument doc = Doc("[options]\r\nia=0.9\r\nIA=0.95\r\n[OPTIONS]\r\nVitesse=2\r\n");
  EXPECT_EQ(doc.ReadFloat("OPTIONS", "IA", 0.7), 0.9);
  EXPECT_EQ(doc.ReadString("Options", "iA", ""), "0.9");
  EXPECT_EQ(doc.ReadString("OPTIONS", "Vitesse", "none"), "none") << "the second [OPTIONS] is never reached";

  doc.WriteFloat("OPTIONS", "IA", double(0.6f));
  doc.WriteString("OPTIONS", "Vitesse", "3");
  // The section keeps the file's spelling, the key takes the caller's, the duplicate line and the
  // duplicate section stay as they were, and the missing key lands at the end of the first section.
  EXPECT_EQ(
      doc.Text(),
      "[options]\r\nIA=0.600000023841858\r\nIA=0.95\r\nVitesse=3\r\n\r\n[OPTIONS]\r\nVitesse=2\r\n\r\n");
  EXPECT_EQ(float(doc.ReadFloat("OPTIONS", "IA", 0.7)), 0.6f)
      << "a written value reads back through the same text";
}

TEST(IniDocument, MissingEmptyOrUnreadableValuesGiveTheDefault) {
  const TIniDocument doc = Doc("[OPTIONS]\r\nIA=\r\nVitesse=abc\r\nMultisample=\r\nsans egal\r\n");
  EXPECT_EQ(doc.ReadFloat("OPTIONS", "IA", 0.7), 0.7);
  EXPECT_EQ(doc.ReadFloat("OPTIONS", "Vitesse", 1.3), 1.3);
  EXPECT_EQ(doc.ReadFloat("OPTIONS", "GyroSensibilite", 2.5), 2.5);
  EXPECT_EQ(doc.ReadFloat("AUTRE", "IA", 0.7), 0.7);
  EXPECT_EQ(doc.ReadString("OPTIONS", "Multisample", "4X"), "") << "an empty text is still a text";
  EXPECT_EQ(doc.ReadString("OPTIONS", "sans egal", "d"), "d") << "a line without '=' has no name";
  EXPECT_EQ(doc.ReadString("OPTIONS", "", "d"), "d");
  EXPECT_TRUE(doc.ReadBool("OPTIONS", "Gyroscope", true));
  EXPECT_FALSE(doc.ReadBool("OPTIONS", "Gyroscope", false));
}

TEST(IniDocument, ReadsGyroscopeAsAThirtyTwoBitInteger) {
  struct TCase {
    const char* Value;
    std::optional<bool> Expected; // no value: the caller's default
  };
  const TCase cases[] = {
      {"2", true},
      {"-1", true},
      {"$1", true},
      {"0x1", true},
      {"0", false},
      {"$0", false},
      {"true", std::nullopt},
      {"", std::nullopt},
      {"1.0", std::nullopt},
      {"4294967296", std::nullopt},
  };
  for (const TCase& c : cases) {
    const TIniDocument doc = Doc("[OPTIONS]\r\nGyroscope="s + c.Value + "\r\n");
    for (bool defaultValue : {false, true})
      EXPECT_EQ(doc.ReadBool("OPTIONS", "Gyroscope", defaultValue), c.Expected.value_or(defaultValue))
          << "Gyroscope=" << c.Value << " with default " << defaultValue;
  }
}

TEST(IniDocument, OtherSeparatorReadsTheDefaultAndKeepsTheOldText) {
  struct TCase {
    TNumberFormat Writer, Reader;
  };
  for (const TCase& c : {TCase{Comma, Dot}, TCase{Dot, Comma}}) {
    const char w = c.Writer.DecimalMark, r = c.Reader.DecimalMark;
    const std::string file = "[OPTIONS]\r\nIA=0"s + w + "699999988079071\r\nVitesse=1" + w +
                             "29999995231628\r\nGyroSensibilite=1" + w + "29999995231628\r\n\r\n";
    TIniDocument foreign = Doc(file, c.Reader);
    EXPECT_EQ(foreign.ReadFloat("OPTIONS", "IA", 0.7), 0.7);
    EXPECT_EQ(foreign.ReadFloat("OPTIONS", "Vitesse", 1.3), 1.3);
    EXPECT_EQ(foreign.ReadFloat("OPTIONS", "GyroSensibilite", 2.5), 2.5);
    EXPECT_EQ(foreign.FileBytes(), file) << "a load writes back the texts it could not read";

    foreign.WriteFloat("OPTIONS", "IA", 0.7);
    EXPECT_EQ(foreign.ReadString("OPTIONS", "IA", ""), "0"s + r + "7");

    // Read with its own separator, the 15 digits give back the float the panel saved.
    const TIniDocument own = Doc(file, c.Writer);
    EXPECT_EQ(float(own.ReadFloat("OPTIONS", "IA", 0)), 0.7f);
    EXPECT_EQ(float(own.ReadFloat("OPTIONS", "GyroSensibilite", 0)), 1.3f);
  }
}

TEST(IniDocument, KeepsOtherSectionsAndAppendsAMissingOneAtTheEnd) {
  TIniDocument without = Doc("[Autre]\r\nx=1\r\n[Encore]\r\n");
  without.WriteString("OPTIONS", "IA", "1");
  without.WriteString("OPTIONS", "Vitesse", "2");
  EXPECT_EQ(without.Text(), "[Autre]\r\nx=1\r\n\r\n[Encore]\r\n\r\n[OPTIONS]\r\nIA=1\r\nVitesse=2\r\n\r\n");

  TIniDocument within = Doc("[Autre]\r\nx=1\r\n[OPTIONS]\r\nMultisample=2X\r\nIA=0.6\r\n[Encore]\r\ny=2\r\n");
  within.WriteString("OPTIONS", "IA", "1");
  within.WriteString("OPTIONS", "Vitesse", "2");
  within.WriteString("OPTIONS", "Multisample", "4X");
  EXPECT_EQ(within.Text(), "[Autre]\r\nx=1\r\n\r\n[OPTIONS]\r\nMultisample=4X\r\nIA=1\r\nVitesse=2\r\n\r\n["
                           "Encore]\r\ny=2\r\n\r\n");
}

// ---------------------------------------------------------------------------------------------
// Encodings

// The same text twice, so the compiler, not our own transcoder, says what UTF-16 should hold.
struct TText {
  std::string_view Utf8;
  std::u16string_view Utf16;
};
#define BOTH(literal)                                                                                        \
  TText {                                                                                                    \
    literal, u##literal                                                                                      \
  }

void AppendUnit(std::string& out, char16_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

std::string Utf16Units(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (char16_t unit : text)
    AppendUnit(out, unit, bigEndian);
  return out;
}

std::string FileOf(TIniEncoding encoding, TText text) {
  switch (encoding) {
  case TIniEncoding::None:
    return std::string(text.Utf8);
  case TIniEncoding::Utf8:
    return "\xEF\xBB\xBF" + std::string(text.Utf8);
  case TIniEncoding::Utf16LE:
    return "\xFF\xFE" + Utf16Units(text.Utf16, false);
  case TIniEncoding::Utf16BE:
    return "\xFE\xFF" + Utf16Units(text.Utf16, true);
  }
  return {};
}

const TIniEncoding AllEncodings[] = {TIniEncoding::None, TIniEncoding::Utf8, TIniEncoding::Utf16LE,
                                     TIniEncoding::Utf16BE};

TEST(IniEncoding, ReadsUtf8TextAndWritesBackInTheEncodingItCameIn) {
  for (TIniEncoding encoding : AllEncodings) {
    SCOPED_TRACE(static_cast<int>(encoding));
    TIniDocument doc = Doc(FileOf(encoding, BOTH("; c\r\n[Réglages]\r\nNom = Zoé 😀\r\n")));
    EXPECT_EQ(doc.Encoding(), encoding);
    EXPECT_EQ(doc.ReadString("RéGLAGES", "nom", ""), "Zoé 😀");
    EXPECT_EQ(doc.FileBytes(), FileOf(encoding, BOTH("[Réglages]\r\nNom=Zoé 😀\r\n\r\n")));

    doc.WriteString("Réglages", "Ville", "Montréal ✓");
    doc.WriteString("OPTIONS", "IA", "0.5");
    EXPECT_EQ(doc.FileBytes(),
              FileOf(encoding,
                     BOTH("[Réglages]\r\nNom=Zoé 😀\r\nVille=Montréal ✓\r\n\r\n[OPTIONS]\r\nIA=0.5\r\n\r\n")));
  }
}

TEST(IniEncoding, AMarkWithNothingAfterItIsKept) {
  for (TIniEncoding encoding : AllEncodings) {
    const std::string markOnly = FileOf(encoding, BOTH(""));
    EXPECT_EQ(Doc(markOnly).FileBytes(), markOnly) << static_cast<int>(encoding);
  }
}

TEST(IniEncoding, Utf16KeepsWhatDecodesAndDropsADanglingByte) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::string mark = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const TIniDocument odd = Doc(mark + Utf16Units(u"[A]\r\nk=v", bigEndian) + "\x41");
    EXPECT_EQ(odd.ReadString("A", "k", ""), "v");
    EXPECT_EQ(odd.FileBytes(), mark + Utf16Units(u"[A]\r\nk=v\r\n\r\n", bigEndian));

    // A lone surrogate is not text, but it must come back as it was, not be lost or crash.
    std::u16string lone = u"[A]\r\nk=x";
    lone += char16_t(0xD800);
    lone += u"y";
    lone += char16_t(0xDFFF);
    lone += u"\r\n\r\n";
    const std::string loneFile = mark + Utf16Units(lone, bigEndian);
    EXPECT_EQ(Doc(loneFile).FileBytes(), loneFile);

    std::u16string withNul = u"[A]\r\nk=v\r\n";
    withNul += char16_t(0);
    withNul += u"j=w\r\n";
    const TIniDocument cut = Doc(mark + Utf16Units(withNul, bigEndian));
    EXPECT_EQ(cut.ReadString("A", "j", "none"), "none");
    EXPECT_EQ(cut.FileBytes(), mark + Utf16Units(u"[A]\r\nk=v\r\n\r\n", bigEndian));

    TIniDocument bad = Doc(mark);
    bad.WriteString("A", "k", "\xFFz"); // not UTF-8: written as U+FFFD, not dropped
    EXPECT_EQ(bad.FileBytes(), mark + Utf16Units(u"[A]\r\nk=\uFFFDz\r\n\r\n", bigEndian));
  }
}

TEST(IniEncoding, WithoutAMarkEveryByteComesBackUnchanged) {
  std::string high;
  for (int b = 0x7F; b <= 0xFF; ++b)
    high += static_cast<char>(b);
  const std::string file = "[S\xE9" + high + "]\r\nk\xFF=" + high + "\r\n\r\n";
  const TIniDocument doc = Doc(file);
  EXPECT_EQ(doc.ReadString("s\xE9" + high, "K\xFF", ""), high);
  EXPECT_EQ(doc.FileBytes(), file);
}

// ---------------------------------------------------------------------------------------------
// A rewrite is a fixed point: what the load writes back reads into the same document again.

std::vector<std::string> RandomFiles() {
  const std::string tokens[] = {
      "[",       "]",   "=",        ";",    " ",    "\t",   "\r",           "\n",   "\r\n", "a", "B",
      "OPTIONS", "\0"s, "\xC3\xA9", "\xFF", "\xFE", "\x80", "\xED\xA0\x80", "\xD8", "\xDC", "0"};
  const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t(seed) * bound) >> 32);
  };
  std::vector<std::string> files;
  for (int i = 0; i < 3000; ++i) {
    std::string file = marks[next(4)];
    const std::uint32_t length = next(80);
    for (std::uint32_t t = 0; t < length; ++t)
      file += tokens[next(std::size(tokens))];
    files.push_back(std::move(file));
  }
  return files;
}

TEST(IniRewrite, RewriteOfARewriteIsByteIdentical) {
  std::vector<std::string> files;
  for (const TRewriteCase& c : RewriteCases())
    files.push_back(c.Input);
  for (TIniEncoding encoding : AllEncodings)
    files.push_back(FileOf(encoding, BOTH("x\r\n[ Réglages ]\r\n;c\r\nNom = Zoé 😀\r\n[]\r\n=\r\n")));
  const std::vector<std::string> random = RandomFiles();
  files.insert(files.end(), random.begin(), random.end());

  for (const std::string& file : files) {
    const TIniDocument first = Doc(file);
    const std::string once = first.FileBytes();
    const TIniDocument second = Doc(once);
    ASSERT_EQ(second.FileBytes(), once) << "input of " << file.size() << " bytes";
    ASSERT_EQ(second.Encoding(), first.Encoding());
    // Reading anything from anything must stay defined: these run under the sanitizers.
    (void)second.ReadFloat("a", "B", 0);
    (void)second.ReadBool("OPTIONS", "a", false);
  }
}

// ---------------------------------------------------------------------------------------------
// On disk

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const TPlatformError& error) {
    return error.what();
  } catch (const std::exception& error) {
    return "unexpected exception: "s + error.what();
  }
  return "";
}

std::string CannotCreate(const std::string& path, int error) {
  return "Impossible de créer le fichier \"" + path + "\". " + SystemErrorText(error);
}

std::string CannotOpen(const std::string& path, int error) {
  return "Impossible d'ouvrir le fichier \"" + path + "\". " + SystemErrorText(error);
}

using test_user::HandOver;
using test_user::RunInChild;
using test_user::RunUnprivileged;

class IniFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "rondelo-ini-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    Path = Folder + "/options.ini";
    // The rescue folder of rewrites in place, out of the options' folder and open to the test user.
    std::string cache = base + "rondelo-cache-XXXXXX";
    ASSERT_NE(::mkdtemp(cache.data()), nullptr);
    Cache = cache;
    HandOver(Cache);
    Rescue = Cache + "/rondelo/";
    SetIniRescueFolder(Rescue);
  }
  void TearDown() override {
    SetIniRescueFolder("");
    ::chmod(Folder.c_str(), 0700);
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
    fs::remove_all(Cache, ignored);
  }
  // What the rescue folder holds (nothing once every rewrite in place is done).
  std::vector<std::string> RescueCopies() const {
    return fs::exists(Rescue) ? Listing(Rescue) : std::vector<std::string>{};
  }

  // The file and its folder handed to the unprivileged test user with these modes (the file's
  // bytes written first when given).
  void GiveAway(mode_t fileMode, mode_t folderMode) {
    HandOver(Folder);
    HandOver(Path);
    ASSERT_EQ(::chmod(Path.c_str(), fileMode), 0);
    ASSERT_EQ(::chmod(Folder.c_str(), folderMode), 0);
  }
  void GiveAway(const std::string& bytes, mode_t fileMode, mode_t folderMode) {
    ::chmod(Folder.c_str(), 0700);
    WriteFile(Path, bytes);
    ASSERT_NO_FATAL_FAILURE(GiveAway(fileMode, folderMode));
  }

  std::string Folder;
  std::string Path;
  std::string Cache;
  std::string Rescue;
};

TEST_F(IniFileTest, FirstSaveWritesTheExactBytes) {
  struct TCase {
    TNumberFormat Format;
    std::string Expected;
  };
  const TCase cases[] = {
      {Dot,
       "[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\nMultisample=Aucun\r\nGyroscope=0\r\n"
       "GyroSensibilite=1.29999995231628\r\n\r\n"},
      {Comma,
       "[OPTIONS]\r\nIA=0,699999988079071\r\nVitesse=1,29999995231628\r\nMultisample=Aucun\r\nGyroscope=0\r\n"
       "GyroSensibilite=1,29999995231628\r\n\r\n"},
  };
  ASSERT_EQ(cases[0].Expected.size(), 127u);
  for (const TCase& c : cases) {
    ::unlink(Path.c_str());
    TIniDocument doc(Path, c.Format);
    EXPECT_EQ(doc.Encoding(), TIniEncoding::None);
    EXPECT_FALSE(fs::exists(Path)) << "opening the document makes no file";
    doc.WriteFloat("OPTIONS", "IA", double(0.7f));
    doc.WriteFloat("OPTIONS", "Vitesse", double(1.3f));
    doc.WriteString("OPTIONS", "Multisample", "Aucun");
    doc.WriteBool("OPTIONS", "Gyroscope", false);
    doc.WriteFloat("OPTIONS", "GyroSensibilite", double(1.3f));
    doc.UpdateFile();
    EXPECT_EQ(ReadFile(Path), c.Expected);
    EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"}) << "no temporary file left";
  }
}

TEST_F(IniFileTest, LoadWritesBackWhatItRead) {
  struct TCase {
    const char* Name;
    std::string Before, After;
  };
  const TCase cases[] = {
      {"an empty file stays 0 bytes", "", ""},
      {"a UTF-8 mark stays", "\xEF\xBB\xBF[OPTIONS]\nIA=0.9", "\xEF\xBB\xBF[OPTIONS]\r\nIA=0.9\r\n\r\n"},
      {"no mark is added", "\n \r\n[OPTIONS]\n\nIA = 0.9\n", "[OPTIONS]\r\nIA=0.9\r\n\r\n"},
  };
  for (const TCase& c : cases) {
    WriteFile(Path, c.Before);
    EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateFile(); }), "") << c.Name;
    EXPECT_EQ(ReadFile(Path), c.After) << c.Name;
    TIniDocument(Path, Dot).UpdateFile();
    EXPECT_EQ(ReadFile(Path), c.After) << c.Name << ", second start";
    EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"}) << c.Name << ": nothing kept aside";
  }
}

TEST_F(IniFileTest, KeepsPermissionBitsAndGivesANewFileTheUmask) {
  const mode_t oldMask = ::umask(027);
  TIniDocument(Path, Dot).UpdateFile();
  struct stat info {};
  ASSERT_EQ(::stat(Path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  ::umask(oldMask);

  ASSERT_EQ(::chmod(Path.c_str(), 0604), 0);
  TIniDocument doc(Path, Dot);
  doc.WriteString("OPTIONS", "IA", "1");
  doc.UpdateFile();
  ASSERT_EQ(::stat(Path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  EXPECT_EQ(ReadFile(Path), "[OPTIONS]\r\nIA=1\r\n\r\n");
}

TEST_F(IniFileTest, WritesThroughASymbolicLink) {
  const std::string real = Folder + "/real.ini";
  WriteFile(real, "[OPTIONS]\r\nIA=0.6\r\n");
  ASSERT_EQ(::symlink("real.ini", Path.c_str()), 0);
  TIniDocument doc(Path, Dot);
  EXPECT_EQ(doc.ReadString("OPTIONS", "IA", ""), "0.6");
  doc.WriteString("OPTIONS", "IA", "1");
  doc.UpdateFile();
  EXPECT_TRUE(fs::is_symlink(Path));
  EXPECT_EQ(ReadFile(real), "[OPTIONS]\r\nIA=1\r\n\r\n");
}

TEST_F(IniFileTest, ADirectoryIsNoFileToReadAndCannotBeCreated) {
  ASSERT_EQ(::mkdir(Path.c_str(), 0755), 0);
  TIniDocument doc(Path, Dot);
  EXPECT_EQ(doc.ReadString("OPTIONS", "IA", "d"), "d");
  doc.WriteString("OPTIONS", "IA", "1");
  EXPECT_EQ(ErrorOf([&] { doc.UpdateFile(); }), CannotCreate(Path, EISDIR));
  EXPECT_TRUE(fs::is_directory(Path));
  EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
}

TEST_F(IniFileTest, AMissingFolderCannotBeCreatedIn) {
  const std::string path = Folder + "/absent/options.ini";
  TIniDocument doc(path, Dot);
  EXPECT_EQ(ErrorOf([&] { doc.UpdateFile(); }), CannotCreate(path, ENOENT));
}

TEST_F(IniFileTest, AFifoIsRefusedWithoutBlocking) {
  ASSERT_EQ(::mkfifo(Path.c_str(), 0644), 0);
  EXPECT_EQ(ErrorOf([&] { TIniDocument doc(Path, Dot); }), CannotOpen(Path, EINVAL));
}

// The file must be exactly as it was after any of these failures, and no temporary may be left.
TEST_F(IniFileTest, PermissionFailuresLeaveTheFileUntouched) {
  struct TCase {
    const char* Name;
    mode_t FileMode;
    mode_t FolderMode;
    bool Save; // otherwise only open the document
    bool CannotCreateMessage;
  };
  const TCase cases[] = {
      {"read-only file in a writable folder", 0444, 0755, true, true},
      {"read-only file in a read-only folder", 0444, 0555, true, true},
      {"unreadable file", 0200, 0755, false, false},
  };
  const std::string before = "; mes options\r\n[OPTIONS]\r\nIA=0.6\r\n";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NO_FATAL_FAILURE(GiveAway(before, c.FileMode, c.FolderMode));

    const std::string result = RunUnprivileged([&] {
      return ErrorOf([&] {
        TIniDocument doc(Path, Dot);
        if (!c.Save) return;
        doc.WriteString("OPTIONS", "IA", "1");
        doc.UpdateFile();
      });
    });
    ::chmod(Folder.c_str(), 0700);

    EXPECT_EQ(result, c.CannotCreateMessage ? CannotCreate(Path, EACCES) : CannotOpen(Path, EACCES));
    ::chmod(Path.c_str(), 0600);
    EXPECT_EQ(ReadFile(Path), before);
    EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
  }
}

// A write that fails half-way (here: the file-size limit, as a full disk would) must not cost the
// user the options already on disk.
TEST_F(IniFileTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
  const std::string before = "[OPTIONS]\r\nIA=0.6\r\nVitesse=2\r\n\r\n";
  WriteFile(Path, before);
  const std::string result = RunInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed"s;
    return ErrorOf([&] {
      TIniDocument doc(Path, Dot);
      doc.WriteString("OPTIONS", "Multisample", std::string(4096, 'X'));
      doc.UpdateFile();
    });
  });
  EXPECT_EQ(result, CannotCreate(Path, EFBIG));
  EXPECT_EQ(ReadFile(Path), before);
  EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
}

// A file whose text stops short of its end (the text ends at a NUL; an odd UTF-16 byte has no
// character) would lose the rest in the rewrite: its bytes go to options.ini.bak first, and the
// error box says so once.
std::string KeptAside(const std::string& path, const std::string& copy) {
  return "Le fichier \"" + path + "\" n'a pu être lu qu'en partie. Il a été conservé tel quel sous \"" +
         copy + "\"";
}
std::string KeptAside(const std::string& path) {
  return KeptAside(path, path + ".bak");
}
std::string DroppedLinesKept(const std::string& path, const std::string& copy) {
  return "Le fichier \"" + path +
         "\" contient des lignes que le jeu ne garde pas. Il a été conservé tel quel sous \"" + copy + "\"";
}

std::string Utf32(std::string_view ascii, bool bigEndian) {
  std::string out;
  for (char c : ascii)
    out += bigEndian ? "\0\0\0"s + c : c + "\0\0\0"s;
  return out;
}

TEST_F(IniFileTest, AFileNotReadWholeIsKeptAsideOnceBeforeItsRewrite) {
  const std::string text = "[OPTIONS]\r\nIA=0.9\r\n";
  const std::u16string text16 = u"[OPTIONS]\r\nIA=0.9\r\n";
  struct TCase {
    const char* Name;
    std::string File;
    std::string Rewritten; // as the reading rules take it
    const char* IA;        // the value read, or "none"
  };
  const TCase cases[] = {
      {"a NUL first", "\0"s + text, "", "none"},
      {"a NUL after the options", text + "\0Vitesse=2\r\n"s, text + "\r\n", "0.9"},
      {"a NUL as the last byte", text + "\0"s, text + "\r\n", "0.9"},
      {"a NUL in UTF-8 after its mark", "\xEF\xBB\xBF" + text + "\0x"s, "\xEF\xBB\xBF" + text + "\r\n",
       "0.9"},
      {"UTF-32 LE, read as UTF-16 LE", "\xFF\xFE\0\0"s + Utf32(text, false), "\xFF\xFE", "none"},
      {"UTF-32 BE, read without a mark", "\0\0\xFE\xFF"s + Utf32(text, true), "", "none"},
      {"a NUL inside UTF-16 LE",
       "\xFF\xFE" + Utf16Units(text16, false) + "\0\0"s + Utf16Units(u"Vitesse=2", false),
       "\xFF\xFE" + Utf16Units(text16 + u"\r\n", false), "0.9"},
      {"a NUL inside UTF-16 BE",
       "\xFE\xFF" + Utf16Units(text16, true) + "\0\0"s + Utf16Units(u"Vitesse=2", true),
       "\xFE\xFF" + Utf16Units(text16 + u"\r\n", true), "0.9"},
      {"UTF-16 of odd length", "\xFF\xFE" + Utf16Units(text16, false) + "x",
       "\xFF\xFE" + Utf16Units(text16 + u"\r\n", false), "0.9"},
  };
  const std::string backup = Path + ".bak";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ::unlink(backup.c_str());
    WriteFile(Path, c.File);
    std::string read;
    EXPECT_EQ(ErrorOf([&] {
                TIniDocument doc(Path, Dot);
                read = doc.ReadString("OPTIONS", "IA", "none");
                doc.UpdateFile();
              }),
              KeptAside(Path));
    EXPECT_EQ(read, c.IA);
    EXPECT_EQ(ReadFile(Path), c.Rewritten);
    EXPECT_EQ(ReadFile(backup), c.File);
    EXPECT_EQ(Listing(Folder), (std::vector<std::string>{"options.ini", "options.ini.bak"}));

    // The rewritten file reads whole: the next start says nothing and changes nothing.
    EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateFile(); }), "");
    EXPECT_EQ(ReadFile(Path), c.Rewritten);
    EXPECT_EQ(ReadFile(backup), c.File);
  }
}

// A kept copy, or a player's own file of that name, is never replaced: the next free name takes the
// new copy and the message names it. A copy of the same bytes already there is not made again.
TEST_F(IniFileTest, AKeptCopyIsNeverReplacedAndTheSameCopyIsNotMadeAgain) {
  const std::string first = "[OPTIONS]\r\nIA=0.9\r\n\0perdu"s, second = "[OPTIONS]\r\nIA=0.6\r\n\0autre"s;
  const std::string backup = Path + ".bak";
  WriteFile(backup, "mes notes");
  WriteFile(Path, first);
  EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateFile(); }), KeptAside(Path, backup + ".1"));
  EXPECT_EQ(ReadFile(backup), "mes notes");
  EXPECT_EQ(ReadFile(backup + ".1"), first);

  WriteFile(Path, second);
  EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateFile(); }), KeptAside(Path, backup + ".2"));
  EXPECT_EQ(ReadFile(backup + ".1"), first);
  EXPECT_EQ(ReadFile(backup + ".2"), second);

  // The player puts the first back: it is rewritten again, but its copy is already there.
  struct stat before {};
  ASSERT_EQ(::stat((backup + ".1").c_str(), &before), 0);
  WriteFile(Path, first);
  EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateFile(); }), "");
  EXPECT_EQ(ReadFile(Path), "[OPTIONS]\r\nIA=0.9\r\n\r\n");
  struct stat after {};
  ASSERT_EQ(::stat((backup + ".1").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the copy was written again";
  EXPECT_EQ(Listing(Folder), (std::vector<std::string>{"options.ini", "options.ini.bak", "options.ini.bak.1",
                                                       "options.ini.bak.2"}));
}

// A link at a copy's name counts as taken and is never written through, dangling or not, and no
// temporary goes beside what it points to.
TEST_F(IniFileTest, NoLinkIsFollowedAtAKeptCopy) {
  const std::string elsewhere = Folder + "/ailleurs", victim = elsewhere + "/precieux";
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  WriteFile(victim, "à garder");
  ASSERT_EQ(::symlink(victim.c_str(), (Path + ".bak").c_str()), 0);
  ASSERT_EQ(::symlink((elsewhere + "/absent").c_str(), (Path + ".bak.1").c_str()), 0);
  const std::string file = "[OPTIONS]\r\nIA=0.9\r\n\0perdu"s;
  WriteFile(Path, file);
  EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateFile(); }), KeptAside(Path, Path + ".bak.2"));
  EXPECT_EQ(ReadFile(victim), "à garder");
  EXPECT_EQ(Listing(elsewhere), std::vector<std::string>{"precieux"});
  EXPECT_TRUE(fs::is_symlink(Path + ".bak"));
  EXPECT_TRUE(fs::is_symlink(Path + ".bak.1"));
  EXPECT_EQ(ReadFile(Path + ".bak.2"), file);
  EXPECT_EQ(ReadFile(Path), "[OPTIONS]\r\nIA=0.9\r\n\r\n");
}

// A rewrite that would drop lines of text (a file with no section, such as a notes file the options
// file links to; comments; a line before the first section) keeps the file first and says so.
TEST_F(IniFileTest, ARewriteThatDropsLinesOfTextKeepsTheFileFirst) {
  struct TCase {
    const char* Name;
    bool Linked; // options.ini a link to notes.txt
    std::string File, Rewritten;
  };
  const TCase cases[] = {
      {"no section", false, "mes notes\nà garder\n", ""},
      {"a link to a notes file", true, "mes notes\r\n", ""},
      {"a comment in the section", false, "[OPTIONS]\r\n; à moi\r\nIA=1\r\n", "[OPTIONS]\r\nIA=1\r\n\r\n"},
      {"a line before the section", false, "x\n\n[OPTIONS]\nIA=1\n", "[OPTIONS]\r\nIA=1\r\n\r\n"},
  };
  const std::string notes = Folder + "/notes.txt", backup = Path + ".bak";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ::unlink(Path.c_str());
    ::unlink(notes.c_str());
    ::unlink(backup.c_str());
    if (c.Linked) {
      ASSERT_EQ(::symlink("notes.txt", Path.c_str()), 0);
    }
    WriteFile(Path, c.File);
    EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateLayout(); }), DroppedLinesKept(Path, backup));
    EXPECT_EQ(ReadFile(backup), c.File);
    EXPECT_EQ(ReadFile(Path), c.Rewritten);
    EXPECT_FALSE(fs::is_symlink(backup));
    // The next start has nothing left to drop: no word, no other copy.
    EXPECT_EQ(ErrorOf([&] { TIniDocument(Path, Dot).UpdateLayout(); }), "");
    EXPECT_EQ(Listing(Folder).size(), c.Linked ? 3u : 2u);
  }
}

// The start's rewrite of a file that cannot be written: a change of layout only (line ends, spaces,
// comments) is left undone without a word, while an OK on the same file still says it failed, and a
// file not read whole still says so.
TEST_F(IniFileTest, AReadOnlyFileInAnotherLayoutIsLeftAsItIsAtStart) {
  struct TCase {
    const char* Name;
    std::string File;
    bool Quiet;
  };
  const TCase cases[] = {
      {"LF line ends and spaces", "[OPTIONS]\nIA = 0.9\nVitesse=2\n", true},
      {"a comment", "; à moi\r\n[OPTIONS]\r\nIA=0.9\r\n\r\n", true},
      {"not read whole", "[OPTIONS]\r\nIA=0.9\r\n\0perdu"s, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NO_FATAL_FAILURE(GiveAway(c.File, 0444, 0755));
    const std::string result = RunUnprivileged([&] {
      const std::string start = ErrorOf([&] { TIniDocument(Path, Dot).UpdateLayout(); });
      const std::string ok = ErrorOf([&] {
        TIniDocument doc(Path, Dot);
        doc.WriteString("OPTIONS", "IA", "1");
        doc.UpdateFile();
      });
      return start + "|" + ok;
    });
    ::chmod(Folder.c_str(), 0700);
    EXPECT_EQ(result, (c.Quiet ? "" : CannotCreate(Path, EACCES)) + "|" + CannotCreate(Path, EACCES));
    ::chmod(Path.c_str(), 0600);
    EXPECT_EQ(ReadFile(Path), c.File);
    EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
  }
}

// Where the copy cannot be made, or the file cannot be rewritten anyway, nothing is lost or made.
TEST_F(IniFileTest, AFileNotReadWholeStaysAsItIsWhenItCannotBeKeptAside) {
  struct TCase {
    const char* Name;
    mode_t FileMode, FolderMode;
    bool BackupRefused; // otherwise the file itself is refused
  };
  const TCase cases[] = {
      {"no room for the copy: a read-only folder", 0644, 0555, true},
      {"a read-only file in a writable folder", 0444, 0755, false},
  };
  const std::string file = "[OPTIONS]\r\nIA=0.9\r\n\0perdu"s;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NO_FATAL_FAILURE(GiveAway(file, c.FileMode, c.FolderMode));
    const std::string result =
        RunUnprivileged([&] { return ErrorOf([&] { TIniDocument(Path, Dot).UpdateFile(); }); });
    ::chmod(Folder.c_str(), 0700);
    EXPECT_EQ(result, CannotCreate(c.BackupRefused ? Path + ".bak" : Path, EACCES));
    EXPECT_EQ(ReadFile(Path), file);
    EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
  }
}

// Bytes that are already on disk are not written again: a file, a folder or a disk nobody can write
// is no error while nothing changes, and the file keeps its inode and time.
TEST_F(IniFileTest, TheSameBytesAreNotWrittenAgain) {
  struct TCase {
    const char* Name;
    mode_t FileMode, FolderMode;
  };
  const TCase cases[] = {
      {"writable", 0644, 0755},
      {"read-only file", 0444, 0755},
      {"read-only folder", 0644, 0555},
      {"read-only file and folder", 0444, 0555},
  };
  const std::string files[] = {
      "",
      "[OPTIONS]\r\nIA=0.5\r\nVitesse=2\r\nMultisample=4X\r\nGyroscope=0\r\nGyroSensibilite=2.5\r\n\r\n",
      "\xEF\xBB\xBF[Autre]\r\nx\r\n\r\n[OPTIONS]\r\nIA=0.5\r\n\r\n",
      "\xFE\xFF" + Utf16Units(u"[OPTIONS]\r\nIA=0.5\r\n\r\n", true),
  };
  for (const TCase& c : cases) {
    for (const std::string& file : files) {
      SCOPED_TRACE(c.Name + " "s + std::to_string(file.size()) + " bytes");
      ::chmod(Folder.c_str(), 0700);
      ::chmod(Path.c_str(), 0600);
      WriteFile(Path, file);
      const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), old, 0), 0);
      struct stat before {};
      ASSERT_EQ(::stat(Path.c_str(), &before), 0);
      ASSERT_NO_FATAL_FAILURE(GiveAway(c.FileMode, c.FolderMode));
      const std::string result = RunUnprivileged([&] {
        return ErrorOf([&] {
          TIniDocument(Path, Dot).UpdateFile(); // the start's rewrite
          TIniDocument save(Path, Dot);         // an OK that changes no value
          save.WriteString("OPTIONS", "IA", save.ReadString("OPTIONS", "IA", "0.5"));
          if (save.FileBytes() == file) save.UpdateFile();
        });
      });
      ::chmod(Folder.c_str(), 0700);
      EXPECT_EQ(result, "");
      struct stat after {};
      ASSERT_EQ(::stat(Path.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
      EXPECT_EQ(ReadFile(Path), file);
      EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
    }
  }
}

// A folder that takes no new file around an options file that may be written: the file is rewritten
// where it stands. Everywhere else the save stays atomic (a new file renamed over the old).
TEST_F(IniFileTest, AClosedFolderGetsItsWritableFileRewrittenInPlace) {
  struct TCase {
    const char* Name;
    bool FileThere;
    mode_t FolderMode;
    bool InPlace;
    bool Refused;
  };
  const TCase cases[] = {
      {"read-only folder, writable file: in place", true, 0555, true, false},
      {"writable folder: a new file renamed over the old", true, 0755, false, false},
      {"read-only folder, no file: nothing to rewrite", false, 0555, false, true},
  };
  const std::string before = "[OPTIONS]\r\nIA=0.6\r\n\r\n", saved = "[OPTIONS]\r\nIA=1\r\n\r\n";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ::chmod(Folder.c_str(), 0700);
    ::unlink(Path.c_str());
    struct stat info {};
    if (c.FileThere) {
      WriteFile(Path, before);
      HandOver(Path);
      ASSERT_EQ(::chmod(Path.c_str(), 0640), 0);
      ASSERT_EQ(::stat(Path.c_str(), &info), 0);
    }
    HandOver(Folder);
    ASSERT_EQ(::chmod(Folder.c_str(), c.FolderMode), 0);
    const std::string result = RunUnprivileged([&] {
      return ErrorOf([&] {
        TIniDocument doc(Path, Dot);
        doc.WriteString("OPTIONS", "IA", "1");
        doc.UpdateFile();
      });
    });
    ::chmod(Folder.c_str(), 0700);
    if (c.Refused) {
      EXPECT_EQ(result, CannotCreate(Path, EACCES));
      EXPECT_TRUE(Listing(Folder).empty());
      continue;
    }
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadFile(Path), saved);
    struct stat now {};
    ASSERT_EQ(::stat(Path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino == info.st_ino, c.InPlace);
    EXPECT_EQ(now.st_mode & 0777, 0640u);
    EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
  }
}

// Saves in place (a folder that takes no new file) killed with kill -9 at seeded random moments, 60
// times, with a reader taking the lock alongside as a second game's start does: the file always
// holds every value, and no read ever sees it without them.
TEST_F(IniFileTest, InPlaceSavesKilledAtRandomNeverLeaveTheFileWithoutItsValues) {
  const char* const keys[] = {"IA", "Vitesse", "Multisample", "Gyroscope", "GyroSensibilite"};
  auto whole = [&](const TIniDocument& doc) {
    return std::all_of(std::begin(keys), std::end(keys),
                       [&](const char* k) { return doc.HasKey("OPTIONS", k); });
  };
  ASSERT_NO_FATAL_FAILURE(
      GiveAway("[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\n"
               "Multisample=Aucun\r\nGyroscope=0\r\nGyroSensibilite=1.29999995231628\r\n\r\n",
               0644, 0555));
  struct stat before {};
  ASSERT_EQ(::stat(Path.c_str(), &before), 0);
  // A child as the unprivileged user, for whom the folder takes no new file; exits 3 when it cannot be.
  auto child = [&](const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!test_user::BecomeUnprivileged()) ::_exit(3);
      body();
      ::_exit(0);
    }
    return pid;
  };
  // The writer: one save after the other, of values whose texts change length, until killed.
  auto writer = [&] {
    for (int i = 0;; ++i) {
      const TIniFileLock lock(Path);
      TIniDocument doc(Path, Dot);
      doc.WriteFloat("OPTIONS", "IA", i % 2 ? 1.0 : double(0.7f));
      doc.WriteFloat("OPTIONS", "Vitesse", i % 3 ? 2.0 : double(1.3f));
      doc.WriteString("OPTIONS", "Multisample", i % 2 ? "4X" : "Aucun");
      doc.WriteBool("OPTIONS", "Gyroscope", i % 2);
      doc.WriteFloat("OPTIONS", "GyroSensibilite", i % 5 ? 5.0 : double(1.3f));
      doc.UpdateFile();
    }
  };
  int stop[2], report[2];
  ASSERT_EQ(::pipe(stop), 0);
  ASSERT_EQ(::pipe(report), 0);
  const pid_t reader = child([&] {
    ::close(stop[1]);
    ::close(report[0]);
    long long reads = 0, without = 0;
    for (struct pollfd p{stop[0], POLLIN, 0}; ::poll(&p, 1, 0) == 0;) {
      const TIniFileLock lock(Path);
      if (!whole(TIniDocument(Path, Dot))) ++without;
      ++reads;
    }
    const std::string counts = std::to_string(reads) + " " + std::to_string(without);
    (void)!::write(report[1], counts.data(), counts.size());
  });
  ::close(stop[0]);
  ::close(report[1]);
  std::mt19937 random(23);
  std::uniform_int_distribution<int> moment(0, 20000); // microseconds
  int emptied = 0;
  for (int kill = 0; kill < 60; ++kill) {
    const pid_t pid = child(writer);
    ASSERT_GT(pid, 0);
    ::usleep(useconds_t(moment(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
      ::close(stop[1]);
      ::waitpid(reader, nullptr, 0);
      FAIL() << "cannot switch to uid " << test_user::Nobody;
    }
    ::chmod(Path.c_str(), 0644);
    if (!whole(TIniDocument(Path, Dot))) ++emptied;
  }
  ::close(stop[1]);
  char buffer[64] = {};
  const ssize_t got = ::read(report[0], buffer, sizeof buffer - 1);
  ::close(report[0]);
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_EQ(emptied, 0) << "kills that left the file without its values";
  ASSERT_GT(got, 0);
  long long reads = 0, without = 0;
  ASSERT_EQ(std::sscanf(buffer, "%lld %lld", &reads, &without), 2);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(without, 0) << "of " << reads << " reads";
  struct stat after {};
  ASSERT_EQ(::stat(Path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the saves were not made in place";
  ::chmod(Folder.c_str(), 0700);
  EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
}

// Rewrites in place (a folder that takes no new file) killed with kill -9, at seeded random moments
// and as soon as the file's first byte changes, over files of 1 KiB, 1 MiB and 64 MiB: once the lock
// has been taken again, as the next start takes it (and puts back what a killed rewrite kept aside),
// the file holds the old bytes or the new ones, never a mix, and no copy is left in the rescue folder.
TEST_F(IniFileTest, InPlaceRewritesKilledAnywhereLeaveTheOldOrTheNewBytes) {
  struct TCase {
    const char* Name;
    std::size_t Size;
    int Kills;
    int MostMicroseconds; // the latest random moment
  };
  const TCase cases[] = {{"1 KiB", std::size_t(1) << 10, 24, 4000},
                         {"1 MiB", std::size_t(1) << 20, 16, 40000},
                         {"64 MiB", std::size_t(64) << 20, 6, 300000}};
  // Lines of one letter: any mix of the two shows. The second is longer, so that a rewrite both grows
  // and cuts the file.
  auto lines = [](std::size_t size, char letter) {
    std::string text(size, letter);
    for (std::size_t i = 63; i < size; i += 64)
      text[i] = '\n';
    return text;
  };
  std::mt19937 random(29);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string a = lines(c.Size, 'a'), b = lines(c.Size + c.Size / 8, 'b');
    ::chmod(Folder.c_str(), 0700);
    WriteFile(Path, a);
    ASSERT_NO_FATAL_FAILURE(GiveAway(0644, 0555));
    std::uniform_int_distribution<int> moment(0, c.MostMicroseconds);
    int mixed = 0, left = 0;
    for (int kill = 0; kill < c.Kills; ++kill) {
      const int reader = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      char first = 0;
      ASSERT_EQ(::pread(reader, &first, 1, 0), 1);
      const pid_t writer = ::fork();
      if (writer == 0) {
        if (!test_user::BecomeUnprivileged()) ::_exit(3);
        for (int i = first == 'a' ? 1 : 0;; ++i) {
          const TIniFileLock lock(Path, 3600);
          ReplaceIniFile(Path, i % 2 ? b : a);
        }
      }
      ASSERT_GT(writer, 0);
      if (kill % 2 == 0) {
        ::usleep(useconds_t(moment(random)));
      } else {
        // Bounded: a writer that never starts its rewrite fails the checks below all the same.
        char now = first;
        for (int polls = 0; polls < 500000 && now == first; ++polls)
          if (::pread(reader, &now, 1, 0) != 1) now = first;
      }
      ::kill(writer, SIGKILL);
      int status = 0;
      ::waitpid(writer, &status, 0);
      ::close(reader);
      ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
          << "cannot switch to uid " << test_user::Nobody;
      { const TIniFileLock next(Path); }
      const std::optional<std::string> now = ReadIniFileBytes(Path);
      if (now != a && now != b) ++mixed;
      if (!RescueCopies().empty()) ++left;
    }
    EXPECT_EQ(mixed, 0) << "kills that left neither the old bytes nor the new";
    EXPECT_EQ(left, 0) << "kills whose copy stayed after the next lock";
    ::chmod(Folder.c_str(), 0700);
    EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
  }
}

// Another program holding the file's lock (`flock options.ini sleep 60`) is waited for a bounded
// time, and not at all once the caller gives up; its lock then reads as busy, which a save reports.
// The lock is taken as soon as it is free.
TEST_F(IniFileTest, AnotherProgramsLockIsWaitedForOnlySoLong) {
  WriteFile(Path, "[OPTIONS]\r\nIA=0.6\r\n\r\n");
  test_lock::THolder holder(Path);
  ASSERT_TRUE(holder.Holding());
  {
    const TIniFileLock lock(Path, 0.2);
    EXPECT_FALSE(lock.Held());
    EXPECT_TRUE(lock.Busy());
    EXPECT_EQ(ErrorOf([&] { lock.CheckFree(); }),
              "Impossible de créer le fichier \"" + Path + "\". Un autre programme le tient verrouillé");
  }
  {
    // Were the give-up not heard, this would wait for an hour.
    int asked = 0;
    const TIniFileLock lock(Path, 3600, [&] { return ++asked == 3; });
    EXPECT_TRUE(lock.Busy());
    EXPECT_EQ(asked, 3);
  }
  holder.Release();
  const TIniFileLock lock(Path, 3600);
  EXPECT_TRUE(lock.Held());
  EXPECT_FALSE(lock.Busy());
  EXPECT_EQ(ErrorOf([&] { lock.CheckFree(); }), "");
}

// A copy that a rewrite in place, killed, left in the rescue folder is put back by whoever takes the
// lock next, and goes; without the lock it is left alone, and no rewrite in place runs over it.
TEST_F(IniFileTest, ACopyLeftByAKilledRewriteIsPutBackUnderTheLock) {
  const std::string old = "[OPTIONS]\r\nIA=0.6\r\nVitesse=2\r\n\r\n",
                    mixed = "[OPTIONS]\r\nIA=1\r\nVitesse=2\r\n\r\nVi";
  const std::string copy = IniRescuePath(Path);
  ASSERT_TRUE(copy.starts_with(Rescue + "options.ini.")) << copy;
  ASSERT_EQ(::mkdir(Rescue.c_str(), 0700), 0);
  WriteFile(copy, old);
  WriteFile(Path, mixed);
  {
    test_lock::THolder holder(Path);
    ASSERT_TRUE(holder.Holding());
    const TIniFileLock busy(Path, 0.05);
    EXPECT_TRUE(busy.Busy());
    EXPECT_EQ(ReadFile(Path), mixed) << "put back while another held the lock";
  }
  // The folder closed to new files: the rewrite would be in place, and the copy is in the way.
  HandOver(Rescue);
  HandOver(copy);
  ASSERT_NO_FATAL_FAILURE(GiveAway(0644, 0555));
  const std::string refused =
      RunUnprivileged([&] { return ErrorOf([&] { ReplaceIniFile(Path, "[OPTIONS]\r\nIA=0.9\r\n\r\n"); }); });
  ::chmod(Folder.c_str(), 0700);
  EXPECT_EQ(refused, CannotCreate(copy, EEXIST));
  EXPECT_EQ(ReadFile(Path), mixed);
  {
    const TIniFileLock lock(Path);
    EXPECT_TRUE(lock.Held());
  }
  EXPECT_EQ(ReadFile(Path), old);
  EXPECT_TRUE(RescueCopies().empty());
}

// A file larger than any options file is neither read nor copied: renamed, in its folder, to the first
// free kept-copy name (a file or a link standing there counts as taken), the document starting empty.
// The write that follows says where it went; the start's rewrite writes nothing and says so too.
std::string MovedAside(const std::string& path, const std::string& copy) {
  return "Le fichier \"" + path + "\" est trop grand pour être lu. Il a été mis de côté sous \"" + copy +
         "\"";
}

TEST_F(IniFileTest, AFileTooLargeForOptionsIsMovedAsideUnread) {
  // In the layout the document writes, so that one read is left as it is.
  auto sized = [](std::size_t size) {
    std::string file = "[OPTIONS]\r\nIA=0.9\r\n";
    file += "pad=" + std::string(size - file.size() - 8, 'p') + "\r\n\r\n";
    return file;
  };
  enum class TTaken { Free, ByAFile, ByALink };
  struct TCase {
    const char* Name;
    std::size_t Size;
    TTaken Taken;       // what stands at options.ini.bak
    bool Through;       // options.ini is a link to real.ini
    const char* KeptAs; // where it goes, or none: it is read
  };
  const TCase cases[] = {
      {"the largest an options file may be: read", MaxIniFileSize, TTaken::Free, false, nullptr},
      {"a byte more: moved", MaxIniFileSize + 1, TTaken::Free, false, "options.ini.bak"},
      {"the first copy's name taken by a file", 3 << 20, TTaken::ByAFile, false, "options.ini.bak.1"},
      {"the first copy's name taken by a dangling link", 3 << 20, TTaken::ByALink, false,
       "options.ini.bak.1"},
      {"through a link: the file moves, the link stays", 3 << 20, TTaken::Free, true, "real.ini.bak"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const std::string& name : Listing(Folder))
      ::unlink((Folder + "/" + name).c_str());
    const std::string file = c.Through ? Folder + "/real.ini" : Path, taken = Path + ".bak";
    if (c.Through) {
      ASSERT_EQ(::symlink("real.ini", Path.c_str()), 0);
    }
    if (c.Taken == TTaken::ByALink) {
      ASSERT_EQ(::symlink("nowhere", taken.c_str()), 0);
    }
    if (c.Taken == TTaken::ByAFile) WriteFile(taken, "someone's own");
    const std::string bytes = sized(c.Size);
    WriteFile(file, bytes);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    TIniDocument doc(Path, Dot);
    if (!c.KeptAs) {
      EXPECT_TRUE(doc.FileRead());
      EXPECT_EQ(doc.ReadString("OPTIONS", "IA", ""), "0.9");
      EXPECT_EQ(ErrorOf([&] { doc.UpdateLayout(); }), "");
      EXPECT_TRUE(ReadFile(Path) == bytes);
      continue;
    }
    const std::string kept = Folder + "/" + c.KeptAs;
    EXPECT_FALSE(doc.FileRead());
    EXPECT_EQ(doc.ReadString("OPTIONS", "IA", "none"), "none");
    struct stat moved {};
    ASSERT_EQ(::lstat(kept.c_str(), &moved), 0);
    EXPECT_EQ(moved.st_ino, before.st_ino) << "copied, not renamed";
    if (c.Taken == TTaken::ByAFile) {
      EXPECT_EQ(ReadFile(taken), "someone's own");
    }
    // The start's rewrite: nothing written, where it went said once.
    EXPECT_EQ(ErrorOf([&] { doc.UpdateLayout(); }), MovedAside(Path, kept));
    EXPECT_EQ(ErrorOf([&] { doc.UpdateLayout(); }), "");
    EXPECT_FALSE(fs::exists(file));
    // A save: the new file written, then the same word.
    TIniDocument save(Path, Dot);
    EXPECT_EQ(ErrorOf([&] { save.UpdateFile(); }), "") << "nothing was moved this time";
    ::unlink(file.c_str());
    ASSERT_EQ(::rename(kept.c_str(), file.c_str()), 0);
    TIniDocument again(Path, Dot);
    again.WriteString("OPTIONS", "IA", "1");
    EXPECT_EQ(ErrorOf([&] { again.UpdateFile(); }), MovedAside(Path, kept));
    EXPECT_EQ(ReadFile(Path), "[OPTIONS]\r\nIA=1\r\n\r\n");
    if (c.Through) {
      EXPECT_TRUE(fs::is_symlink(Path));
    }
    EXPECT_TRUE(ReadIniFileBytes(kept) == bytes) << "the file kept aside changed";
  }
}

// A 20 GB sparse file: moved aside at once, without reading a byte (before, the read ran out of
// memory). The child dies by its alarm rather than hang should it try.
TEST_F(IniFileTest, ATwentyGigabyteFileIsMovedAsideWithoutReadingIt) {
  const int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const off_t size = off_t(20) << 30;
  ASSERT_EQ(::ftruncate(fd, size), 0) << "a file system without sparse files";
  ASSERT_EQ(::pwrite(fd, "[OPTIONS]\r\nIA=0.9\r\n", 19, 0), 19);
  ::close(fd);
  const std::string result = RunInChild([&] {
    ::alarm(60);
    return ErrorOf([&] {
      TIniDocument doc(Path, Dot);
      if (doc.FileRead()) throw std::runtime_error("read");
      doc.UpdateLayout();
    });
  });
  EXPECT_EQ(result, MovedAside(Path, Path + ".bak"));
  struct stat kept {};
  ASSERT_EQ(::stat((Path + ".bak").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_size, size);
  EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini.bak"});
}

// In a folder that takes no new name the large file cannot be moved: it is not read, and stays.
TEST_F(IniFileTest, AFileTooLargeThatCannotBeMovedIsLeftUnread) {
  const std::string bytes = "[OPTIONS]\r\nIA=0.9\r\npad=" + std::string(2 << 20, 'p') + "\r\n";
  ASSERT_NO_FATAL_FAILURE(GiveAway(bytes, 0644, 0555));
  const std::string result = RunUnprivileged([&] {
    return ErrorOf([&] {
      TIniDocument doc(Path, Dot);
      doc.WriteString("OPTIONS", "IA", "1");
      doc.UpdateFile();
    });
  });
  EXPECT_EQ(result, "Le fichier \"" + Path + "\" est trop grand pour être lu et n'a pu être mis de côté. " +
                        SystemErrorText(EACCES));
  ::chmod(Folder.c_str(), 0700);
  EXPECT_TRUE(ReadFile(Path) == bytes) << "the file changed";
  EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
}

// A folder whose path nearly fills the system's limit: the file's own path fits, and so must every
// step of its save and of a kept copy, whose full paths would not.
TEST_F(IniFileTest, AFolderPathNearTheSystemsLimitStillSaves) {
  std::string deep = Folder;
  const std::string step(200, 'd');
  // Leaves room for "/options.ini.bak.1" and the final NUL, and no more.
  while (deep.size() + 1 + step.size() + 19 < PATH_MAX) {
    deep += "/" + step;
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  deep += "/" + std::string(PATH_MAX - deep.size() - 1 - 19, 'e');
  ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  const std::string path = deep + "/options.ini";
  ASSERT_EQ(path.size() + std::string_view(".bak.1").size() + 1, std::size_t(PATH_MAX));
  TIniDocument doc(path, Dot);
  doc.WriteString("OPTIONS", "IA", "1");
  EXPECT_EQ(ErrorOf([&] { doc.UpdateFile(); }), "");
  EXPECT_EQ(ReadFile(path), "[OPTIONS]\r\nIA=1\r\n\r\n");
  // The same file not read whole: kept aside, twice over so that the second copy takes ".1".
  for (const std::string& copy : {path + ".bak", path + ".bak.1"}) {
    const std::string file = "[OPTIONS]\r\nIA=0.9\r\n\0"s + copy;
    WriteFile(path, file);
    EXPECT_EQ(ErrorOf([&] { TIniDocument(path, Dot).UpdateFile(); }), KeptAside(path, copy));
    EXPECT_EQ(ReadFile(copy), file);
  }
  EXPECT_EQ(Listing(deep), (std::vector<std::string>{"options.ini", "options.ini.bak", "options.ini.bak.1"}));
}

// A large document goes to disk in pieces; the bytes must be exactly those of the whole, whatever
// falls on a piece's edge. Within the size of an options file in every encoding.
TEST_F(IniFileTest, ALargeFileIsWrittenInPiecesExactly) {
  std::string text = "[A]\r\n";
  for (int i = 0; i < 20000; ++i)
    text += "k" + std::to_string(i) + "=é" + std::string(std::size_t(i % 7), 'v') + "\r\n";
  text += "long=" + std::string(200000, 'x') + "😀\r\n\r\n";
  for (TIniEncoding encoding : AllEncodings) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const std::string file = EncodeIniText(text, encoding);
    WriteFile(Path, file);
    TIniDocument doc(Path, Dot);
    doc.WriteString("OPTIONS", "IA", "1");
    doc.UpdateFile();
    EXPECT_EQ(ReadFile(Path), EncodeIniText(text + "[OPTIONS]\r\nIA=1\r\n\r\n", encoding));
    EXPECT_EQ(ReadFile(Path), doc.FileBytes());
  }
}

// Saves killed with kill -9 in the middle of their write leave their temporaries; the next save
// removes those whose writer is dead and never one that a running writer still holds. A writer is
// stopped mid-write by the file-size limit: the signal it gets there says so and waits to be killed.
int StoppedWriterPipe = -1;

extern "C" void OnFileTooLarge(int) {
  const char ready = 'r';
  (void)!::write(StoppedWriterPipe, &ready, 1);
  for (;;)
    ::pause();
}

// A child in the middle of a save, alive, its temporary partly written; -1 when it could not start.
pid_t StartStoppedSave(const std::string& path) {
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    StoppedWriterPipe = channel[1];
    ::signal(SIGXFSZ, OnFileTooLarge);
    const struct rlimit limit = {16384, 16384};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      TIniDocument doc(path, Dot);
      doc.WriteString("OPTIONS", "Multisample", std::string(100000, 'X'));
      doc.UpdateFile();
    } catch (...) {
    }
    ::_exit(1); // not reached: the write past the limit stops the child
  }
  ::close(channel[1]);
  char ready = 0;
  const bool stopped = ::read(channel[0], &ready, 1) == 1;
  ::close(channel[0]);
  if (!stopped) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

// Kills and reaps the children it holds when the test ends, however it ends.
struct TChildren {
  std::vector<pid_t> Pids;
  void KillOne(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::erase(Pids, pid);
  }
  ~TChildren() {
    for (pid_t pid : std::vector<pid_t>(Pids))
      KillOne(pid);
  }
};

std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> names = Listing(folder);
  std::erase_if(names,
                [](const std::string& n) { return !n.starts_with(".options.ini.") || !n.ends_with(".tmp"); });
  return names;
}

TEST_F(IniFileTest, KilledSavesLeaveNoTemporaryAfterTheNextSave) {
  const std::string before = "[OPTIONS]\r\nIA=0.6\r\n\r\n";
  WriteFile(Path, before);
  TChildren writers;
  for (int i = 0; i < 6; ++i) {
    const pid_t writer = StartStoppedSave(Path);
    ASSERT_GT(writer, 0);
    writers.Pids.push_back(writer);
  }
  ASSERT_EQ(Temporaries(Folder).size(), 6u) << "a running writer's temporary is never removed";
  const pid_t live = writers.Pids.back();
  for (pid_t pid : std::vector<pid_t>(writers.Pids.begin(), writers.Pids.end() - 1))
    writers.KillOne(pid); // kill -9, mid-save
  EXPECT_EQ(ReadFile(Path), before);

  TIniDocument doc(Path, Dot);
  doc.WriteString("OPTIONS", "IA", "1");
  doc.UpdateFile();
  EXPECT_EQ(ReadFile(Path), "[OPTIONS]\r\nIA=1\r\n\r\n");
  const std::vector<std::string> left = Temporaries(Folder);
  ASSERT_EQ(left.size(), 1u) << "the dead writers' temporaries go, the live one's stays";
  EXPECT_TRUE(left[0].starts_with(".options.ini." + std::to_string(live) + ".")) << left[0];

  writers.KillOne(live);
  TIniDocument(Path, Dot).UpdateFile(); // the same bytes: nothing is written, the dead one goes all the same
  EXPECT_EQ(Listing(Folder), std::vector<std::string>{"options.ini"});
}

// Temporaries as a dead writer would have left them, or looking like ours without being ours.
TEST_F(IniFileTest, OnlyTheTemporariesOfDeadWritersAreRemoved) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  // A process started after its number's temporary was written cannot be the one who wrote it.
  TChildren children;
  const pid_t younger = ::fork();
  if (younger == 0) {
    for (;;)
      ::pause();
  }
  children.Pids.push_back(younger);
  const std::string d = std::to_string(dead), y = std::to_string(younger), self = std::to_string(::getpid());
  struct TCase {
    std::string Name;
    bool Removed;
    int AgeSeconds = 0; // how long ago it was last written
  };
  const std::vector<TCase> cases = {
      {".options.ini." + d + ".123.tmp", true},
      {".options.ini." + d + ".0.tmp", true},
      {".options.ini." + y + ".55.tmp", true, 3600},
      {".options.ini." + self + ".7.tmp", false}, // we run, we may be writing it
      {".options.ini." + y + ".8.tmp", false},    // written since that process started
      {".options.ini.swp", false},
      {".options.ini." + d + ".tmp", false},
      {".options.ini." + d + ".1x.tmp", false},
      {".options.ini.x" + d + ".1.tmp", false},
      {"options.ini." + d + ".1.tmp", false},
      {".options.ini." + d + ".1.tmp.old", false},
      {".options.ini.bak." + d + ".1.tmp", false},
      {".autre.ini." + d + ".1.tmp", false},
  };
  WriteFile(Path, "[OPTIONS]\r\n\r\n");
  std::vector<std::string> expected = {"options.ini"};
  for (const TCase& c : cases) {
    const std::string path = Folder + "/" + c.Name;
    WriteFile(path, "partial");
    if (c.AgeSeconds > 0) {
      struct timespec times[2]{};
      ::clock_gettime(CLOCK_REALTIME, &times[0]);
      times[0].tv_sec -= c.AgeSeconds;
      times[1] = times[0];
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    if (!c.Removed) expected.push_back(c.Name);
  }
  // Not a file: left alone whatever its name.
  const std::string folderNamed = ".options.ini." + d + ".9.tmp";
  ASSERT_EQ(::mkdir((Folder + "/" + folderNamed).c_str(), 0700), 0);
  expected.push_back(folderNamed);
  std::sort(expected.begin(), expected.end());

  TIniDocument doc(Path, Dot);
  doc.WriteString("OPTIONS", "IA", "1");
  doc.UpdateFile();
  EXPECT_EQ(Listing(Folder), expected);
}

TEST(IniErrorText, EndsWithoutFullStopSpaceOrLineBreak) {
  for (int error = 1; error < 134; ++error) {
    const std::string text = SystemErrorText(error);
    ASSERT_FALSE(text.empty()) << error;
    EXPECT_TRUE(text.back() != '.' && text.back() != ' ' && text.back() != '\r' && text.back() != '\n')
        << error << ": \"" << text << '"';
  }
}

// ---------------------------------------------------------------------------------------------
// The user's decimal separator

// Sets environment variables for one test and puts every one back as it was.
class IniFormatSettingsTest : public ::testing::Test {
protected:
  void Remember(const char* name) {
    if (std::find_if(Saved.begin(), Saved.end(), [&](const auto& s) { return s.first == name; }) !=
        Saved.end())
      return;
    const char* old = std::getenv(name);
    Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  void Set(const char* name, const std::string& value) {
    Remember(name);
    ::setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    Remember(name);
    ::unsetenv(name);
  }
  void SetUp() override {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "rondelo-locale-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    Unset("LC_NUMERIC");
    Unset("LANG");
  }
  void TearDown() override {
    for (const auto& [name, value] : Saved)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }

  // Compiles a locale that defines only LC_NUMERIC with the given decimal point into Folder, or
  // returns why it could not.
  std::string BuildLocale(const std::string& name, const std::string& decimalPoint) {
    const std::string source = Folder + "/" + name + ".src";
    WriteFile(source, "LC_NUMERIC\ndecimal_point \"" + decimalPoint +
                          "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n");
    return Localedef({"-c", "-i", source, "-f", "UTF-8"}, name, "LC_NUMERIC");
  }

  // Runs localedef with args and the output Folder/name; "" when it made Folder/name/category.
  std::string Localedef(std::vector<std::string> args, const std::string& name, const std::string& category) {
    const std::string output = Folder + "/" + name;
    args.insert(args.begin(), "localedef");
    args.push_back(output);
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "localedef", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "localedef cannot run: " + SystemErrorText(spawned);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // localedef exits 1 for the warnings about the categories we leave out; its output is what counts.
    if (!fs::exists(output + "/" + category))
      return "localedef made no " + category + " (status " + std::to_string(status) + ")";
    return "";
  }

  std::string Folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

// glibc's newlocale never frees its copy of LOCPATH (only when LOCPATH is set, which the game never
// does), and the leak checker would fail the whole run for it at exit.
TNumberFormat FromLocaleUnderLocpath() {
#if RONDELO_LEAK_CHECKED
  __lsan_disable();
#endif
  const TNumberFormat settings = TNumberFormat::FromUserLocale();
#if RONDELO_LEAK_CHECKED
  __lsan_enable();
#endif
  return settings;
}

TEST_F(IniFormatSettingsTest, TakesTheSeparatorOfTheUsersLocale) {
  struct TCase {
    const char* Locale;
    const char* DecimalPoint; // localedef's notation
    char Expected;
  };
  const TCase cases[] = {
      {"xx_COMMA.UTF-8", "<U002C>", ','},
      {"xx_DOT.UTF-8", "<U002E>", '.'},
      {"xx_ARABIC.UTF-8", "<U066B>", '.'}, // two bytes in UTF-8: kept out, '.' instead
  };
  Set("LOCPATH", Folder);
  const std::string processLocale = ::setlocale(LC_ALL, nullptr);
  for (const TCase& c : cases) {
    const std::string why = BuildLocale(c.Locale, c.DecimalPoint);
    if (!why.empty()) GTEST_SKIP() << why;
    Set("LC_ALL", c.Locale);
    EXPECT_EQ(FromLocaleUnderLocpath().DecimalMark, c.Expected) << c.Locale;
  }
  EXPECT_EQ(::setlocale(LC_ALL, nullptr), processLocale) << "the process's own locale must not change";
}

TEST_F(IniFormatSettingsTest, FallsBackToADotWhenTheLocaleIsPlainOrMissing) {
  for (const char* locale : {"C", "POSIX", "zz_NOWHERE.UTF-8"}) {
    Set("LC_ALL", locale);
    EXPECT_EQ(TNumberFormat::FromUserLocale().DecimalMark, '.') << locale;
  }
}

// The system's part of a file error comes in the player's message language, as LC_ALL, LC_MESSAGES
// and LANG choose it, while the program's own locale stays "C".
TEST_F(IniFormatSettingsTest, GivesTheSystemsCauseInTheUsersMessageLanguage) {
  if (!fs::exists("/usr/share/i18n/locales/fr_FR"))
    GTEST_SKIP() << "no French locale source (package locales)";
  if (!fs::exists("/usr/share/locale/fr/LC_MESSAGES/libc.mo"))
    GTEST_SKIP() << "no French texts of the C library (package libc-l10n)";
  const std::string why = Localedef({"-i", "fr_FR", "-f", "UTF-8"}, "fr_FR.UTF-8", "LC_MESSAGES");
  if (!why.empty()) GTEST_SKIP() << why;
  Set("LOCPATH", Folder);
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
    Unset(name);

  struct TCase {
    const char *LcAll, *LcMessages, *Lang;
    bool French;
  };
  const char* const fr = "fr_FR.UTF-8";
  const TCase cases[] = {
      {nullptr, nullptr, fr, true},
      {nullptr, fr, nullptr, true},
      {fr, "C", "C", true},
      {nullptr, "C", fr, false},
      {"C", fr, fr, false},
      {"zz_NOWHERE.UTF-8", nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, false},
  };
  const std::string processLocale = ::setlocale(LC_ALL, nullptr);
#if RONDELO_LEAK_CHECKED
  __lsan_disable(); // glibc keeps its copy of LOCPATH for good, as FromLocaleUnderLocpath explains
#endif
  for (const TCase& c : cases) {
    c.LcAll ? Set("LC_ALL", c.LcAll) : Unset("LC_ALL");
    c.LcMessages ? Set("LC_MESSAGES", c.LcMessages) : Unset("LC_MESSAGES");
    c.Lang ? Set("LANG", c.Lang) : Unset("LANG");
    EXPECT_EQ(SystemErrorText(EACCES), c.French ? "Permission non accordée" : "Permission denied")
        << (c.LcAll ? c.LcAll : "-") << " " << (c.LcMessages ? c.LcMessages : "-") << " "
        << (c.Lang ? c.Lang : "-");
  }
  // As the error box shows it.
  Unset("LC_ALL");
  Unset("LC_MESSAGES");
  Set("LANG", fr);
  const std::string path = Folder + "/absent/options.ini";
  EXPECT_EQ(ErrorOf([&] { TIniDocument(path, Dot).UpdateFile(); }),
            "Impossible de créer le fichier \"" + path + "\". Aucun fichier ou dossier de ce type");
#if RONDELO_LEAK_CHECKED
  __lsan_enable();
#endif
  EXPECT_EQ(::setlocale(LC_ALL, nullptr), processLocale) << "the process's own locale must not change";
}

} // namespace
