// Looks of the option controls: greys of the style for tracks, boxes and frames, the focus glow as
// the accent (the filled part of a bar, the tick, the item under the pointer), the label colour for
// text. Parts come from the controls' geometry in their own pixels, moved to the client rectangle r.
#include "platform/render/option_painter.h"

#include <algorithm>

namespace {

constexpr float DisabledDim = 0.45f; // what is left of a disabled control's opacity
constexpr TColour BoxBottom = 0xFF404040;

float Dim(const TControl& c, float opacity) {
  return c.Enabled() ? opacity : opacity * DisabledDim;
}

TRect Moved(const TRect& part, const TRect& r) {
  return {r.Left + part.Left, r.Top + part.Top, r.Left + part.Right, r.Top + part.Bottom};
}

TTextLook LabelLook(const TStyleBook& style, TColour colour) {
  TTextLook look;
  look.Size = style.FontSize;
  look.Color = colour;
  look.HorzAlign = TTextAlign::Leading;
  look.VertAlign = TTextAlign::Center;
  return look;
}

} // namespace

void PaintTrackBar(const TPaintKit& kit, const TTrackBar& bar, const TRect& r, float opacity) {
  const TStyleBook& s = *kit.Style;
  opacity = Dim(bar, opacity);
  const TRect track = Moved(bar.TrackRect(), r);
  const float radius = track.Height() / 2;
  // The groove reaches under the thumb's rounded ends, so it never seems to stop short of them.
  const TRect groove{track.Left - radius, track.Top, track.Right + radius, track.Bottom};
  kit.Painter.Shape(groove, radius, TFillStyle::Solid(s.TrackDark), s.TrackLight, 1, opacity);
  const float centre = r.Left + bar.ThumbCentreX();
  kit.Painter.Shape({groove.Left, groove.Top, centre, groove.Bottom}, radius,
                    TFillStyle::Solid(bar.Enabled() ? s.FocusGlow : s.TrackLight), 0, 0, opacity);
  const TRect thumb = Moved(bar.ThumbRect(), r);
  kit.Painter.Shape(thumb, std::min(thumb.Width(), thumb.Height()) / 2,
                    TFillStyle::Gradient(0xFFA0A0A0, s.LabelText),
                    bar.IsTracking() ? s.FocusGlow : s.TrackDark, 1, opacity);
}

void PaintComboBox(const TPaintKit& kit, const TComboBox& box, const TRect& r, float opacity) {
  const TStyleBook& s = *kit.Style;
  opacity = Dim(box, opacity);
  kit.Painter.Shape(r, 3, TFillStyle::Gradient(BoxBottom, s.TrackLight),
                    box.DroppedDown ? s.FocusGlow : s.TrackDark, 1, opacity);
  const float arrow = std::min(10.0f, r.Height());
  const TRect text{r.Left + 8, r.Top, r.Right - arrow - 14, r.Bottom};
  kit.Text.Draw(&box, -1, box.SelectedText(), LabelLook(s, s.LabelText), text, opacity);
  const float ax = r.Right - arrow - 8, ay = r.Top + (r.Height() - arrow) / 2;
  kit.Painter.Mask({ax, ay, ax + arrow, ay + arrow}, kit.Marks.Arrow(), 0, {}, s.LabelText, opacity);
}

void PaintComboList(const TPaintKit& kit, const TComboBox& box, float opacity) {
  if (box.Items.empty()) return;
  const TStyleBook& s = *kit.Style;
  kit.Painter.Shape(box.DropDownRect(), 0, TFillStyle::Solid(BoxBottom), s.TrackDark, 1, opacity);
  const int highlighted = box.HoverIndex() >= 0 ? box.HoverIndex() : box.ItemIndex();
  for (int i = 0; i < int(box.Items.size()); ++i) {
    const TRect item = box.ItemRect(i);
    const TRect inside{item.Left + 1, item.Top + 1, item.Right - 1, item.Bottom - 1};
    TColour ink = s.LabelText;
    if (i == highlighted) {
      kit.Painter.Fill(inside, 2, s.FocusGlow, opacity);
      ink = s.TrackDark; // dark on the glow reads better than the light label colour
    } else if (i == box.ItemIndex()) {
      kit.Painter.Fill(inside, 2, s.TrackLight, opacity);
    }
    kit.Text.Draw(&box, i, box.Items[std::size_t(i)], LabelLook(s, ink),
                  {item.Left + 8, item.Top, item.Right - 8, item.Bottom}, opacity);
  }
}

void PaintCheckBox(const TPaintKit& kit, const TCheckBox& box, const TRect& r, float opacity) {
  const TStyleBook& s = *kit.Style;
  opacity = Dim(box, opacity);
  const TRect square = Moved(box.BoxRect(), r);
  kit.Painter.Shape(square, 3, TFillStyle::Gradient(BoxBottom, s.TrackLight), s.TrackDark, 1, opacity);
  if (box.IsChecked())
    kit.Painter.Mask({square.Left + 1, square.Top + 1, square.Right - 1, square.Bottom - 1}, kit.Marks.Tick(),
                     0, {}, s.FocusGlow, opacity);
  kit.Text.Draw(&box, 0, box.Text, LabelLook(s, s.LabelText), Moved(box.TextRect(), r), opacity);
}
