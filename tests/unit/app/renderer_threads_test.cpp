// The software renderer's thread count follows the window's size, within the CPUs the process may use.
#include "platform/app/renderer_threads.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace {

TEST(RendererThreads, GrowWithTheWindowWithinTheMachine) {
  const struct {
    int Width, Height, Cpus, Threads;
  } cases[] = {
      {345, 540, 15, 2},                  // the design size
      {200, 300, 15, 2},                  // never fewer than two
      {500, 560, 15, 3},                  // a little over the design size's two thirds per thread
      {690, 1080, 15, 6},                 // twice as wide and high
      {1080, 1920, 15, 6},                // never more than six
      {690, 1080, 4, 4},                  // no more than the machine has
      {345, 540, 1, 1},    {0, 0, 15, 2}, // no size yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoftwareRendererThreads(c.Width, c.Height, c.Cpus), c.Threads)
        << c.Width << " x " << c.Height << " on " << c.Cpus;
}

// The CPUs counted are the ones the process may run on: held to one, it draws with one thread.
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
  EXPECT_EQ(threads, 1);
}

} // namespace
