// A frame size the driver cannot make is refused and the frame keeps the size it had: reading it back
// never sizes its pixels by a buffer that was not made (which allocated hundreds of GiB).
#include "gl_test_support.h"

namespace {

TEST(FrameSize, ASizeTheDriverRefusesKeepsTheOldFrame) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  run.Ticks(5);
  for (const int side : {262136, 1 << 20}) {
    EXPECT_FALSE(run.window.SetSize(side, side)) << side;
    EXPECT_EQ(run.window.Width(), 345);
    EXPECT_EQ(run.window.Height(), 540);
    const TPixelImage frame = run.Frame();
    EXPECT_EQ(frame.Width, 345);
    EXPECT_EQ(frame.Pixels.size(), std::size_t(345) * 540 * 4);
    EXPECT_NE(PixelAt(frame, 172, 300).A, 0) << "nothing drawn after the refused size";
  }
  EXPECT_TRUE(run.window.SetSize(400, 600));
  EXPECT_EQ(run.Frame().Width, 400);
}

} // namespace
