// The window's opening size and place within the screen's work area.
#include "platform/app/opening_size.h"

#include <algorithm>
#include <cmath>

namespace {

int Units(int logical, float units) {
  return int(std::lround(float(logical) * units));
}

// The window's start on one axis: centred in the work area with its frame, never before its start.
int Start(int workStart, int workSize, int size, int before, int after) {
  return workStart + std::max(0, (workSize - (before + size + after)) / 2) + before;
}

} // namespace

TOpening OpeningFor(int designWidth, int designHeight, int leastWidth, int leastHeight, float units,
                    const TScreenArea& work, const TWindowFrame& frame) {
  const int designW = Units(designWidth, units), designH = Units(designHeight, units);
  const int leastW = Units(leastWidth, units), leastH = Units(leastHeight, units);
  const int roomW = work.Width - frame.Left - frame.Right, roomH = work.Height - frame.Top - frame.Bottom;

  TOpening o{0, 0, designW, designH};
  if (work.Width > 0 && work.Height > 0 && (designW > roomW || designH > roomH)) {
    const double k = std::min(double(roomW) / designW, double(roomH) / designH);
    const int w = int(std::floor(designW * k)), h = int(std::floor(designH * k));
    if (w >= leastW && h >= leastH) {
      o.Width = w, o.Height = h;
    } else { // the proportions give way to the least size
      o.Width = std::max(leastW, std::min(roomW, designW));
      o.Height = std::max(leastH, std::min(roomH, designH));
    }
  }
  o.X = Start(work.X, work.Width, o.Width, frame.Left, frame.Right);
  o.Y = Start(work.Y, work.Height, o.Height, frame.Top, frame.Bottom);
  return o;
}
