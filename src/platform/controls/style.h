// The dark style of the 2D controls: the colours and the label font that controls take when their
// own settings leave them open. Plain data; the renderer reads it.
#pragma once

#include "platform/controls/control.h"

class TStyleBook : public TFmxObject {
public:
  TAlphaColor Background = 0xFF505050;
  TAlphaColor LabelText = 0xFFE0E0E0;
  float FontSize = 12;
  TAlphaColor TrackDark = 0xFF303030;  // tracks and frames run from this grey...
  TAlphaColor TrackLight = 0xFF606060; // ...to this one
  TAlphaColor FocusGlow = 0xFFF69E2D;
};
