// The software renderer's thread count follows the window's size, within the CPUs the process may use.
#include "platform/app/renderer_threads.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace {

TEST(RendererThreads, GrowWithTheWindowWithinTheMachine) {
  const struct {
    int Width, Height, Cpus, Threads;
  } cases[] = {
      {345, 540, 15, 0},                      // the design size: the game's own thread draws
      {400, 625, 15, 0},                      // the last size of the smallest step
      {401, 625, 15, 4},                      // past it
      {690, 1080, 15, 4},                     // twice as wide and high
      {1000, 1000, 15, 4},                    // the last size of the middle step
      {1001, 1000, 15, 8},                    // past it
      {1920, 1080, 15, 8},                    // full screen
      {3840, 2160, 15, 8},                    // never more
      {1920, 1080, 6, 6},  {690, 1080, 2, 2}, // no more than the CPUs the process may use
      {1920, 1080, 1, 0},  {0, 0, 15, 0},     // one CPU; no size yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoftwareRendererThreads(c.Width, c.Height, c.Cpus), c.Threads)
        << c.Width << " x " << c.Height << " on " << c.Cpus;
}

// Each step crossed costs the window made again, and the host never goes back down: a window grown
// a pixel at a time from the design size to full screen, either way round, meets a count that only
// grows and at most two new ones.
TEST(RendererThreads, AWindowGrowingToFullScreenCrossesFewSteps) {
  for (const bool widthFirst : {true, false}) {
    int width = 345, height = 540, threads = SoftwareRendererThreads(width, height, 15), changes = 0;
    while (width < 1920 || height < 1080) {
      if (widthFirst ? width < 1920 : height >= 1080)
        ++width;
      else
        ++height;
      const int now = SoftwareRendererThreads(width, height, 15);
      EXPECT_GE(now, threads) << width << " x " << height;
      changes += now != threads;
      threads = now;
    }
    EXPECT_LE(changes, 2) << (widthFirst ? "width first" : "height first");
  }
}

// The CPUs counted are the ones the process may run on: held to one, it draws on its own thread.
TEST(RendererThreads, CountTheCpusTheProcessMayUse) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableCpus(), CPU_COUNT(&all));
  int first = 0;
  while (!CPU_ISSET(first, &all))
    ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int usable = UsableCpus(), threads = SoftwareRendererThreadsFor(690, 1080);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(usable, 1);
  EXPECT_EQ(threads, 0); // one CPU: the game's own thread draws, no thread to wake
}

} // namespace
