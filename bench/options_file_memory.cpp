// Peak memory of the options file's start-up load and OK save on hostile files: for each layout and
// size, a file of that layout is written to a temporary folder, then a child process (this program
// again) does what the game does with it, and its peak resident set comes from wait4(). The figure
// that counts is what the load or the save adds to an idle child, over the file's size.
//
//   rondelo_options_memory                      every layout at 50 and 100 MB
//   rondelo_options_memory --mb 10 --layout sections
//   rondelo_options_memory --folder /var/tmp    where the files go (default $TMPDIR or /tmp)
//
// Needs no display. One line per run: layout, size, what ran, peak RSS, the increase over idle, that
// increase over the file's size, and the wall time of the work (for information only). Exits 1 when
// a run goes over 4 x the file's size + 16 MB.
#include "platform/core/number_format.h"
#include "platform/ini/ini_document.h"
#include "process_stats.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// A layout: what stands at the start of the file and the unit repeated until the size is reached.
struct TLayout {
  const char* Name;
  const char* What;
  std::string Head;
  std::string Unit;
  std::string Tail;
  bool Random = false; // seeded random bytes instead of a unit
};

std::string Utf16LE(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

const std::vector<TLayout>& Layouts() {
  static const std::vector<TLayout> layouts = {
      {"sections", "\"[a]\\n\" lines", "", "[a]\n", ""},
      {"nameless-sections", "\"[]\\n\" lines", "", "[]\n", ""},
      {"equals", "\"=\\n\" lines in one section", "[a]\n", "=\n", ""},
      {"plain-lines", "\"a\\n\" lines in one section", "[a]\n", "a\n", ""},
      {"key-values", "\"k=v\\n\" lines in one section", "[OPTIONS]\n", "k=v\n", ""},
      {"long-key", "one key of the file's size", "[OPTIONS]\n", "k", "=1\n"},
      {"utf16-sections", "UTF-16 LE \"[a]\\n\" lines", "\xFF\xFE", Utf16LE("[a]\n"), ""},
      {"utf16-equals", "UTF-16 LE \"=\\n\" lines", "\xFF\xFE" + Utf16LE("[a]\n"), Utf16LE("=\n"), ""},
      // U+4E00 takes 2 bytes in UTF-16 and 3 in UTF-8: the text grows by half when decoded.
      {"utf16-wide", "UTF-16 LE, one line of U+4E00", "\xFF\xFE" + Utf16LE("[a]\n"),
       std::string("\x00\x4E", 2), ""},
      {"nul-at-end", "\"[a]\\n\" lines, then a NUL", "", "[a]\n", std::string("\0x", 2)},
      {"random", "seeded random bytes", "", "", "", true},
  };
  return layouts;
}

const TLayout* FindLayout(std::string_view name) {
  for (const TLayout& layout : Layouts())
    if (name == layout.Name) return &layout;
  return nullptr;
}

// The goal: what a load or a save adds to an idle process stays within this many times the file's size
// plus a constant.
constexpr double BoundFactor = 4;
constexpr double BoundConstantMB = 16;

// Writes the layout to path in 1 MiB pieces, so this process never holds the file.
bool WriteLayout(const TLayout& layout, const std::string& path, std::size_t size) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite(layout.Head.data(), 1, layout.Head.size(), out);
  std::size_t written = layout.Head.size();
  const std::size_t body = size - layout.Head.size() - layout.Tail.size();
  std::string piece;
  std::mt19937 random(0x51DE);
  if (layout.Random) {
    piece.resize(1 << 20);
  } else {
    while (piece.size() < (1u << 20))
      piece += layout.Unit;
  }
  while (written < layout.Head.size() + body) {
    if (layout.Random)
      for (char& c : piece)
        c = char(random());
    std::size_t n = std::min(piece.size(), layout.Head.size() + body - written);
    if (!layout.Random) n -= n % layout.Unit.size();
    if (n == 0) break;
    std::fwrite(piece.data(), 1, n, out);
    written += n;
  }
  std::fwrite(layout.Tail.data(), 1, layout.Tail.size(), out);
  return std::fclose(out) == 0;
}

// What the game's start does with the file: open the document, five reads, the rewrite.
void Load(const std::string& path) {
  TIniDocument ini(path, TNumberFormat{'.'});
  volatile double sink = ini.ReadFloat("OPTIONS", "IA", 0.7) + ini.ReadFloat("OPTIONS", "Vitesse", 1.3) +
                         ini.ReadFloat("OPTIONS", "GyroSensibilite", 2.5);
  (void)sink;
  volatile bool flag =
      ini.ReadBool("OPTIONS", "Gyroscope", false) || ini.ReadString("OPTIONS", "Multisample", "4X").empty();
  (void)flag;
  ini.UpdateFile();
}

// What OK does: open the document, five writes, the rewrite.
void Save(const std::string& path) {
  TIniDocument ini(path, TNumberFormat{'.'});
  ini.WriteFloat("OPTIONS", "IA", double(0.7f));
  ini.WriteFloat("OPTIONS", "Vitesse", double(1.3f));
  ini.WriteString("OPTIONS", "Multisample", "Aucun");
  ini.WriteBool("OPTIONS", "Gyroscope", false);
  ini.WriteFloat("OPTIONS", "GyroSensibilite", double(1.3f));
  ini.UpdateFile();
}

// The child's side: "--run load|save|idle PATH". Prints the work's wall time, and "reported" when
// the work ended in the error box (a file not read whole is kept aside and the box says so).
int RunChild(const std::string& what, const std::string& path) {
  const double start = bench::ClockSeconds(CLOCK_MONOTONIC);
  bool reported = false;
  try {
    if (what == "load") Load(path);
    if (what == "save") Save(path);
  } catch (const std::exception&) {
    reported = true;
  }
  std::printf("%.3f%s\n", bench::ClockSeconds(CLOCK_MONOTONIC) - start, reported ? " reported" : "");
  return 0;
}

struct TChildResult {
  bool Ok = false;
  bool Reported = false;
  long PeakKiB = 0;
  double Seconds = 0;
};

TChildResult Spawn(const std::string& what, const std::string& path) {
  TChildResult result;
  int channel[2];
  if (::pipe(channel) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  std::string self = "/proc/self/exe", run = "--run", whatArg = what, pathArg = path;
  char* argv[] = {self.data(), run.data(), whatArg.data(), pathArg.data(), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(channel[1]);
  if (spawned != 0) {
    ::close(channel[0]);
    return result;
  }
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, std::size_t(n));
  ::close(channel[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.PeakKiB = usage.ru_maxrss;
  result.Seconds = std::strtod(out.c_str(), nullptr);
  result.Reported = out.find("reported") != std::string::npos;
  return result;
}

bool CopyFile(const std::string& from, const std::string& to) {
  const std::string command = "cp --sparse=never '" + from + "' '" + to + "'";
  return std::system(command.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--run") == 0) return RunChild(argv[2], argv[3]);

  std::vector<double> sizes = {50, 100};
  if (const double mb = bench::NumberOption(argc, argv, "--mb", 0); mb > 0) sizes = {mb};
  std::vector<const TLayout*> layouts;
  if (const char* name = bench::TextOption(argc, argv, "--layout")) {
    if (!FindLayout(name)) {
      std::fprintf(stderr, "unknown layout %s; layouts:", name);
      for (const TLayout& layout : Layouts())
        std::fprintf(stderr, " %s", layout.Name);
      std::fprintf(stderr, "\n");
      return 2;
    }
    layouts.push_back(FindLayout(name));
  } else {
    for (const TLayout& layout : Layouts())
      layouts.push_back(&layout);
  }
  std::string base = bench::TextOption(argc, argv, "--folder") ? bench::TextOption(argc, argv, "--folder")
                     : std::getenv("TMPDIR")                   ? std::getenv("TMPDIR")
                                                               : "/tmp";
  std::string folder = base + "/rondelo-options-memory-XXXXXX";
  if (!::mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string original = folder + "/original.ini", path = folder + "/options.ini";

  const TChildResult idle = Spawn("idle", path);
  std::printf("idle child: peak %.1f MB; bound: %.0f x the file's size + %.0f MB over idle\n",
              double(idle.PeakKiB) / 1024, BoundFactor, BoundConstantMB);
  std::printf("%-18s %5s %5s %9s %9s %10s %8s\n", "layout", "MB", "run", "peak MB", "added MB", "added/size",
              "seconds");
  int failures = 0, overBound = 0;
  for (const double mb : sizes) {
    const std::size_t size = std::size_t(mb * 1024 * 1024);
    for (const TLayout* layout : layouts) {
      if (!WriteLayout(*layout, original, size)) {
        std::fprintf(stderr, "cannot write %s\n", original.c_str());
        return 1;
      }
      for (const char* what : {"load", "save"}) {
        // Each run starts from the hostile file itself, with no copy kept aside from an earlier run.
        std::error_code ignored;
        std::filesystem::remove(path + ".bak", ignored);
        if (!CopyFile(original, path)) return 1;
        const TChildResult r = Spawn(what, path);
        const double added = double(r.PeakKiB - idle.PeakKiB) / 1024;
        const bool within = added <= BoundFactor * mb + BoundConstantMB;
        if (!r.Ok) ++failures;
        if (!within) ++overBound;
        std::printf("%-18s %5.0f %5s %9.1f %9.1f %10.2f %8.2f%s%s%s\n", layout->Name, mb, what,
                    double(r.PeakKiB) / 1024, added, added / mb, r.Seconds, r.Reported ? "  (box shown)" : "",
                    within ? "" : "  OVER THE BOUND", r.Ok ? "" : "  FAILED");
        std::fflush(stdout);
      }
    }
  }
  if (overBound > 0) std::printf("%d runs over the bound\n", overBound);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return failures == 0 && overBound == 0 ? 0 : 1;
}
