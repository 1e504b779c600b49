// "The size has settled": said once per settled size, half a second after the last change, and
// never while changes keep coming (a window dragged larger) nor before any change.
#include "platform/app/size_settle.h"

#include <gtest/gtest.h>

TEST(SizeSettle, SaysOncePerSizeAfterTheLastChange) {
  TSizeSettle settle;
  EXPECT_FALSE(settle.Poll(10)) << "no size changed yet";
  settle.SizeChanged(1.0);
  EXPECT_FALSE(settle.Poll(1.4));
  settle.SizeChanged(1.4); // a drag goes on: the wait starts again
  EXPECT_FALSE(settle.Poll(1.6));
  EXPECT_TRUE(settle.Poll(1.9));
  EXPECT_FALSE(settle.Poll(2.5)) << "said once";
  settle.SizeChanged(3.0);
  EXPECT_TRUE(settle.Poll(3.5));
}
