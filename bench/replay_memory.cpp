// Peak memory of rondelo-replay on what used to cost it most: --audio over long scripts (a WAV of
// the whole script's sound), and one script line of many short words. Each run is a child process
// whose peak resident set comes from wait4().
//
//   rondelo_replay_memory [--replay PATH] [--seconds S] [--line-mb M]
//
// The replay tool is found beside this program (../rondelo-replay) unless --replay names it. S (10000)
// is the longer of the two audio scripts, the other a tenth of it; M (16) the size of the long line.
// Needs no display. One line per run: what ran, its exit status, peak RSS, the increase over a
// one-line script, and the wall time. Exits 1 when the longer audio script peaks more than 16 MB above the
// shorter one, or the long line costs more than 4 x its size over the one-line script.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct TRun {
  int Status = -1;
  double PeakMb = 0;
  double Seconds = 0;
};

// Runs the replay with script on its standard input and its output thrown away.
TRun Run(const std::string& replay, const std::vector<std::string>& options, const std::string& script,
         const std::string& folder) {
  const std::string scriptFile = folder + "/script.replay";
  std::ofstream(scriptFile) << script;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, scriptFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {replay, "--seed", "5", "--dir", folder};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  TRun run;
  const double start = Now();
  pid_t pid = 0;
  if (posix_spawn(&pid, replay.c_str(), &files, nullptr, argv.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.Seconds = Now() - start;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.PeakMb = double(usage.ru_maxrss) / 1024; // KiB on Linux
  return run;
}

void Print(const char* what, const TRun& run, const TRun& idle) {
  std::printf("%-44s status %d  peak %8.1f MB  +%8.1f MB  %6.1f s\n", what, run.Status, run.PeakMb,
              run.PeakMb - idle.PeakMb, run.Seconds);
}

} // namespace

int main(int argc, char** argv) {
  std::string replay = std::filesystem::path(argv[0]).parent_path().parent_path() / "rondelo-replay";
  long long seconds = 10000;
  long long lineMb = 16;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--replay" && i + 1 < argc) {
      replay = argv[++i];
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atoll(argv[++i]);
    } else if (a == "--line-mb" && i + 1 < argc) {
      lineMb = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: rondelo_replay_memory [--replay PATH] [--seconds S] [--line-mb M]\n");
      return 2;
    }
  }
  char pattern[] = "/tmp/rondelo-replay-memory-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string folder = pattern;
  const std::string wav = folder + "/out.wav";

  const TRun idle = Run(replay, {}, "dump\n", folder);
  Print("one-line script", idle, idle);
  const TRun shortAudio =
      Run(replay, {"--audio", wav}, "wait " + std::to_string(seconds * 100) + "\n", folder); // a tenth
  Print(("--audio, " + std::to_string(seconds / 10) + " s").c_str(), shortAudio, idle);
  const TRun longAudio =
      Run(replay, {"--audio", wav}, "wait " + std::to_string(seconds * 1000) + "\n", folder);
  Print(("--audio, " + std::to_string(seconds) + " s").c_str(), longAudio, idle);
  std::filesystem::remove(wav);

  std::string line = "dump";
  line.reserve(std::size_t(lineMb) << 20);
  while (line.size() + 2 <= std::size_t(lineMb) << 20)
    line += " x";
  const TRun longLine = Run(replay, {}, line + "\n", folder);
  Print(("one line of " + std::to_string(lineMb) + " MB, 2-byte words").c_str(), longLine, idle);
  std::printf("long line: %.2f x its size over the one-line script\n",
              (longLine.PeakMb - idle.PeakMb) / double(lineMb));

  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  const bool flat = longAudio.PeakMb - shortAudio.PeakMb <= 16;
  const bool lineSmall = longLine.PeakMb - idle.PeakMb <= 4.0 * double(lineMb);
  return flat && lineSmall && shortAudio.Status == 0 && longAudio.Status == 0 ? 0 : 1;
}
