// What changed between two frames of an image: a few rectangles of device pixels (y down, the top
// left pixel at 0, 0) that the next frame redraws, the rest being kept. Overlapping and nearby
// rectangles are merged, so a frame redraws at most MaxRects of them; they stay that small however
// much of the image they cover (a drawer may take the whole image instead, see Area).
// Plain arithmetic, no GL.
#pragma once

#include <algorithm>
#include <vector>

struct TPixelRect {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // X1, Y1 exclusive
  int Width() const { return X1 - X0; }
  int Height() const { return Y1 - Y0; }
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  long long Area() const { return Empty() ? 0 : (long long)Width() * Height(); }
  bool Intersects(const TPixelRect& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
  bool Contains(const TPixelRect& o) const {
    return !Empty() && X0 <= o.X0 && Y0 <= o.Y0 && o.X1 <= X1 && o.Y1 <= Y1;
  }
  TPixelRect Union(const TPixelRect& o) const {
    return {std::min(X0, o.X0), std::min(Y0, o.Y0), std::max(X1, o.X1), std::max(Y1, o.Y1)};
  }
  TPixelRect Intersection(const TPixelRect& o) const {
    return {std::max(X0, o.X0), std::max(Y0, o.Y0), std::min(X1, o.X1), std::min(Y1, o.Y1)};
  }
  TPixelRect Clipped(int width, int height) const {
    return {std::max(X0, 0), std::max(Y0, 0), std::min(X1, width), std::min(Y1, height)};
  }
  TPixelRect Grown(int by) const { return {X0 - by, Y0 - by, X1 + by, Y1 + by}; }
  bool operator==(const TPixelRect&) const = default;
};

class TDamage {
public:
  static constexpr int MaxRects = 4;

  // Starts an image of width x height pixels with nothing changed.
  void Reset(int width, int height) {
    width_ = width;
    height_ = height;
    rects_.clear();
  }
  void AddAll() { Add({0, 0, width_, height_}); }
  void Add(TPixelRect r) {
    r = r.Clipped(width_, height_);
    if (r.Empty()) return;
    rects_.push_back(r);
    Merge();
  }
  bool Empty() const { return rects_.empty(); }
  bool All() const { return rects_.size() == 1 && rects_[0] == TPixelRect{0, 0, width_, height_}; }
  // The pixels the rectangles cover (they never overlap).
  long long Area() const {
    long long area = 0;
    for (const TPixelRect& r : rects_)
      area += r.Area();
    return area;
  }
  const std::vector<TPixelRect>& Rects() const { return rects_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

private:
  // Overlapping rectangles become one, then the cheapest pairs to join until few are left.
  void Merge() {
    for (bool again = true; again;) {
      again = false;
      for (std::size_t i = 0; i < rects_.size() && !again; ++i)
        for (std::size_t j = i + 1; j < rects_.size() && !again; ++j)
          if (rects_[i].Grown(2).Intersects(rects_[j])) {
            rects_[i] = rects_[i].Union(rects_[j]);
            rects_.erase(rects_.begin() + std::ptrdiff_t(j));
            again = true;
          }
    }
    while (rects_.size() > std::size_t(MaxRects)) {
      std::size_t bi = 0, bj = 1;
      long long best = -1;
      for (std::size_t i = 0; i < rects_.size(); ++i)
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
          const long long extra = rects_[i].Union(rects_[j]).Area() - rects_[i].Area() - rects_[j].Area();
          if (best < 0 || extra < best) best = extra, bi = i, bj = j;
        }
      rects_[bi] = rects_[bi].Union(rects_[bj]);
      rects_.erase(rects_.begin() + std::ptrdiff_t(bj));
      Merge();
    }
  }

  int width_ = 0, height_ = 0;
  std::vector<TPixelRect> rects_; // keeps its storage between frames
};
