// The option controls in the dark style: track bar, drop-down list (closed box and open item list)
// and check box, each part drawn exactly where the control's own geometry says the pointer hits it.
// Knows nothing of input beyond reading that geometry.
#pragma once

#include "platform/controls/option_controls.h"
#include "platform/render/paint_kit.h"

void PaintTrackBar(const TPaintKit& kit, const TTrackBar& bar, const TRect& r, float opacity);
void PaintComboBox(const TPaintKit& kit, const TComboBox& box, const TRect& r, float opacity);
// The open list: drawn after everything else so it lies on top.
void PaintComboList(const TPaintKit& kit, const TComboBox& box, float opacity);
void PaintCheckBox(const TPaintKit& kit, const TCheckBox& box, const TRect& r, float opacity);
