// rondelo_mute_saves: does M's save hold up the game's timer? The real game window on the headless
// host, driven by a real clock as the SDL host drives it (a timer event every 10 ms; a timer that
// fell more than a period behind starts again from now, the ticks it missed lost), while M is
// pressed every 5 ms, 300 times, each press saving options.ini in a folder on disk.
//
//   rondelo_mute_saves                   saves on the application's writer thread, as the game does
//   rondelo_mute_saves --on-ui-thread    each save on the timer's own thread, as before
//   rondelo_mute_saves --folder DIR      where options.ini goes (default: a new folder in /var/tmp)
//   rondelo_mute_saves --presses N --gap MS
//
// Needs no display. One line: timer events per second while M is pressed, ticks lost, the longest gap
// between two timer events, the time an M press takes on the timer's thread, and how long the writer
// took to finish afterwards.
#include "platform/application/headless_host.h"
#include "game/principale.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void SleepUntil(double when) {
  const double left = when - Now();
  if (left > 0) usleep(useconds_t(left * 1e6));
}

} // namespace

int main(int argc, char** argv) {
  bool onUiThread = false;
  std::string folder;
  int presses = 300;
  double gap = 0.005;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--on-ui-thread") {
      onUiThread = true;
    } else if (a == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (a == "--presses" && i + 1 < argc) {
      presses = std::atoi(argv[++i]);
    } else if (a == "--gap" && i + 1 < argc) {
      gap = std::atof(argv[++i]) / 1000;
    } else {
      std::fprintf(stderr,
                   "usage: rondelo_mute_saves [--on-ui-thread] [--folder DIR] [--presses N] [--gap MS]\n");
      return 2;
    }
  }
  bool made = false;
  if (folder.empty()) {
    char pattern[] = "/var/tmp/rondelo-mute-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    folder = pattern;
    made = true;
  }

  THeadlessHost host(folder, 1);
  TProgramServices& app = host.Application();
  if (!onUiThread) app.SettingsWriter.StartThread();
  TfPrincipale form(app);
  form.OuterWidth = 345;
  form.OuterHeight = 540;
  host.Create(form);

  const double period = 0.010;
  const double start = Now();
  double due = start + period, nextPress = start + gap;
  long long events = 0, lost = 0;
  double lastEvent = start, longestGap = 0, longestPress = 0, pressing = 0;
  int pressed = 0;
  while (pressed < presses) {
    SleepUntil(std::min(due, nextPress));
    if (Now() >= nextPress) {
      const double before = Now();
      app.RunHandler([&] { form.KeyDown(U'm'); });
      longestPress = std::max(longestPress, Now() - before);
      pressing += Now() - before;
      ++pressed;
      nextPress += gap;
    }
    app.ReportSettingsErrors();
    if (Now() >= due) {
      host.TimerEvent(form);
      ++events;
      longestGap = std::max(longestGap, Now() - lastEvent);
      lastEvent = Now();
      due += period;
      // As the SDL host does: a timer far behind starts again from now, and what it missed is lost.
      if (Now() > due + period) {
        const double restart = Now() + period;
        lost += (long long)((restart - due) / period);
        due = restart;
      }
    }
  }
  const double elapsed = Now() - start;
  const double flushStart = Now();
  app.SettingsWriter.Flush();
  const double flush = Now() - flushStart;
  app.ReportSettingsErrors();
  std::printf("%s: %d presses %.0f ms apart: %.1f timer events/s, %lld ticks lost, longest gap %.1f ms, "
              "M presses %.3f ms on average, %.2f ms at most, writer done %.0f ms later, %zu errors\n",
              onUiThread ? "on the UI thread" : "on the writer thread", presses, gap * 1000,
              double(events) / elapsed, lost, longestGap * 1000, pressing / presses * 1000,
              longestPress * 1000, flush * 1000, host.Errors().size());
  if (made) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return 0;
}
