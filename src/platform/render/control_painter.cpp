// The control walk and the drawing of the plain controls; the option controls have their own file.
#include "platform/render/control_painter.h"

#include "platform/render/option_painter.h"

#include <algorithm>

namespace {

// A text colour of 0 counts as unset and takes the style book's LabelText, so a style can't ask
// for fully transparent black.
TTextLook LookOf(const TTextStyle& t, const TStyleBook& style) {
  TTextLook look;
  look.Style = {t.Bold, t.Italic, t.Underline};
  look.Size = t.Size;
  look.Color = t.Color ? t.Color : style.LabelText;
  look.HorzAlign = t.HorzAlign;
  look.VertAlign = t.VertAlign;
  return look;
}

} // namespace

// Looks at the form's direct children only; the first style book wins. The fallback is static so
// that the returned reference outlives the call.
const TStyleBook& StyleOf(const TForm& form) {
  static const TStyleBook fallback;
  for (const auto& child : form.Children())
    if (const TStyleBook* style = child->AsStyleBook()) return *style;
  return fallback;
}

// The style is set before the walk because PaintOwn reads it through the kit. The walk also
// gathers the open combo boxes, whose lists are painted last so that no later control covers them.
void TControlPainter::PaintForm(const TForm& form) {
  kit_.Style = &StyleOf(form);
  dropped_.clear();
  for (const auto& child : form.Children())
    PaintTree(*child);
  for (const TComboBox* box : dropped_)
    PaintComboList(kit_, *box, box->AbsoluteOpacity());
}

void TControlPainter::PaintTree(const TNode& object) {
  const TControl* control = object.AsControl();
  if (!control || !control->Visible()) return;
  const float opacity = control->AbsoluteOpacity();
  // Written as a negation so that a NaN opacity is skipped too.
  if (!(opacity > 0)) return; // and so are all its children
  PaintOwn(*control, control->AbsoluteRect(), opacity);
  for (const auto& child : control->Children())
    PaintTree(*child);
}

void TControlPainter::PaintOwn(const TControl& control, const TRect& r, float opacity) {
  TGlPainter& p = kit_.Painter;
  switch (control.Kind()) {
  case TControlKind::Rectangle:
  // Both kinds are read as TRectangle for fill and stroke; only the source of the corner radius
  // differs.
  case TControlKind::RoundRect: {
    const auto& rect = static_cast<const TRectangle&>(control);
    const float radius = control.Kind() == TControlKind::RoundRect
                             ? static_cast<const TRoundRect&>(control).Radius()
                             : rect.CornerRadius;
    p.Shape(r, radius, rect.Fill, rect.Stroke.Color, rect.Stroke.Thickness, opacity);
    break;
  }
  case TControlKind::Label: {
    const auto& label = static_cast<const TLabel&>(control);
    TTextLook look = LookOf(label.TextStyle, *kit_.Style);
    look.CondenseToFit = true;
    kit_.Text.Draw(&label, 0, label.Text(), look, r, opacity);
    break;
  }
  case TControlKind::Image: {
    const TBitmap* b = static_cast<const TImage&>(control).Bitmap;
    // Keeps the divisions below away from a zero size.
    if (!b || b->Width <= 0 || b->Height <= 0) return;
    // The smaller ratio keeps the proportions and the whole bitmap inside r, centred: 200 x 100 in
    // a 100 x 100 rectangle gives fit 0.5, so 100 x 50 drawn 25 below the top.
    const float fit = std::min(r.Width() / float(b->Width), r.Height() / float(b->Height));
    const float w = float(b->Width) * fit, h = float(b->Height) * fit;
    const float x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
    std::uint64_t content = 0;
    const GLuint texture = kit_.Bitmaps.Get(*b, &content);
    p.Image({x, y, x + w, y + h}, texture, content, {}, opacity);
    break;
  }
  case TControlKind::View: {
    const TViewImageRef shown = views_.ImageOf(static_cast<const TViewport3D&>(control));
    p.ViewImage(r, shown.Texture, shown.Samples, shown.Width, shown.Height, shown.Cover, opacity);
    break;
  }
  case TControlKind::TrackBar:
    PaintTrackBar(kit_, static_cast<const TTrackBar&>(control), r, opacity);
    break;
  case TControlKind::ComboBox: {
    const auto& combo = static_cast<const TComboBox&>(control);
    PaintComboBox(kit_, combo, r, opacity);
    // Noted only after the visibility and opacity checks in PaintTree, so a hidden box never shows
    // its list.
    if (combo.DroppedDown) dropped_.push_back(&combo);
    break;
  }
  case TControlKind::CheckBox:
    PaintCheckBox(kit_, static_cast<const TCheckBox&>(control), r, opacity);
    break;
  case TControlKind::Other:
    break;
  }
}
