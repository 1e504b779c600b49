// The dark style of the 2D controls: the colours and the label font that controls take when their
// own settings leave them open. Plain data; the renderer reads it.
#pragma once

#include "platform/controls/control.h"

class TStyleBook : public TNode {
public:
  const TStyleBook* AsStyleBook() const override { return this; }
  TColour Background = 0xFF505050;
  TColour LabelText = 0xFFE0E0E0;
  float FontSize = 12;
  TColour TrackDark = 0xFF303030;  // tracks and frames run from this grey...
  TColour TrackLight = 0xFF606060; // ...to this one
  TColour FocusGlow = 0xFFF69E2D;
};
