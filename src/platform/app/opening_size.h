// The window's place and size as it opens: the design's size at the screen's scale, made smaller at
// the design's proportions when it and the frame the window manager adds would not fit the screen's
// work area, never below the least size. Plain arithmetic on window units: no SDL here.
#pragma once

struct TScreenArea {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// The frame around the client area, in window units; zeros where the window manager says none.
struct TWindowFrame {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// Where the client area opens, and its size, in window units.
struct TOpening {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// design and least are logical sizes, units the window units per logical pixel. The largest size of
// the design's proportions that fits, at most the design's; when that is below the least size, each
// side as large as the work area allows between the least size and the design's. Centred in the work
// area with its frame; a window taller or wider than the work area (its least size too large) keeps
// its title bar and left edge on it.
TOpening OpeningFor(int designWidth, int designHeight, int leastWidth, int leastHeight, float units,
                    const TScreenArea& work, const TWindowFrame& frame);
