// The window's size settled: no new size came for a moment. A window being dragged larger, or
// maximised by a manager that tells of it in steps, passes through many sizes; what is costly to
// redo for each (memory given back, the window made again with more drawing threads, its normal
// place noted) waits until they stop.
#pragma once

class TSizeSettle {
public:
  static constexpr double SettleSeconds = 0.5;

  void SizeChanged(double now) {
    changedAt_ = now;
    pending_ = true;
  }
  // True once per settled size: when it has been the same for SettleSeconds since it last changed.
  bool Poll(double now) {
    if (!pending_ || now - changedAt_ < SettleSeconds) return false;
    pending_ = false;
    return true;
  }

private:
  double changedAt_ = 0;
  bool pending_ = false;
};
