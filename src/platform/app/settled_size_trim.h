// Memory given back once the window's size has settled. Every new size makes the driver's buffers
// and the 3D view's image anew; the allocator keeps what the old ones took (large blocks freed after
// others stay in its heaps), so quick size changes left the process hundreds of megabytes larger.
// Once no new size came for a moment, the allocator is told to return its free memory to the system.
#pragma once

class TSettledSizeTrim {
public:
  static constexpr double SettleSeconds = 0.5;

  void SizeChanged(double now) {
    changedAt_ = now;
    pending_ = true;
  }
  // Returns the memory when the size has been the same for SettleSeconds since it last changed,
  // and says so: true once per settled size.
  bool Poll(double now);

private:
  double changedAt_ = 0;
  bool pending_ = false;
};
