// The software renderer's thread count follows the window's size, within what the machine has.
#include "platform/app/renderer_threads.h"

#include <gtest/gtest.h>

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

} // namespace
