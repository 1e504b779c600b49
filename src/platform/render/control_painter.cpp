// The control walk and the drawing of the plain controls; the option controls have their own file.
#include "platform/render/control_painter.h"

#include "platform/render/option_painter.h"

#include <algorithm>

namespace {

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

const TStyleBook& StyleOf(const TForm& form) {
  static const TStyleBook fallback;
  for (const auto& child : form.Children())
    if (auto* style = dynamic_cast<const TStyleBook*>(child.get())) return *style;
  return fallback;
}

void TControlPainter::PaintForm(const TForm& form) {
  kit_.Style = &StyleOf(form);
  dropped_.clear();
  for (const auto& child : form.Children())
    PaintTree(*child);
  for (const TComboBox* box : dropped_)
    PaintComboList(kit_, *box, box->AbsoluteOpacity());
}

void TControlPainter::PaintTree(const TNode& object) {
  auto* control = dynamic_cast<const TControl*>(&object);
  if (!control || !control->Visible()) return;
  const float opacity = control->AbsoluteOpacity();
  if (!(opacity > 0)) return; // and so are all its children
  PaintOwn(*control, control->AbsoluteRect(), opacity);
  for (const auto& child : control->Children())
    PaintTree(*child);
}

void TControlPainter::PaintOwn(const TControl& control, const TRect& r, float opacity) {
  TGlPainter& p = kit_.Painter;
  if (auto* rect = dynamic_cast<const TRectangle*>(&control)) {
    const auto* round = dynamic_cast<const TRoundRect*>(rect);
    p.Shape(r, round ? round->Radius() : rect->CornerRadius, rect->Fill, rect->Stroke.Color,
            rect->Stroke.Thickness, opacity);
  } else if (auto* label = dynamic_cast<const TLabel*>(&control)) {
    kit_.Text.Draw(label, 0, label->Text(), LookOf(label->TextStyle, *kit_.Style), r, opacity);
  } else if (auto* image = dynamic_cast<const TImage*>(&control)) {
    const TBitmap* b = image->Bitmap;
    if (!b || b->Width <= 0 || b->Height <= 0) return;
    const float fit = std::min(r.Width() / float(b->Width), r.Height() / float(b->Height));
    const float w = float(b->Width) * fit, h = float(b->Height) * fit;
    const float x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
    std::uint64_t content = 0;
    const GLuint texture = kit_.Bitmaps.Get(*b, &content);
    p.Image({x, y, x + w, y + h}, texture, content, {}, opacity);
  } else if (auto* view = dynamic_cast<const TViewport3D*>(&control)) {
    const TViewImageRef shown = views_.ImageOf(*view);
    p.ViewImage(r, shown.Texture, shown.Samples, shown.Width, shown.Height, opacity);
  } else if (auto* bar = dynamic_cast<const TTrackBar*>(&control)) {
    PaintTrackBar(kit_, *bar, r, opacity);
  } else if (auto* combo = dynamic_cast<const TComboBox*>(&control)) {
    PaintComboBox(kit_, *combo, r, opacity);
    if (combo->DroppedDown) dropped_.push_back(combo);
  } else if (auto* check = dynamic_cast<const TCheckBox*>(&control)) {
    PaintCheckBox(kit_, *check, r, opacity);
  }
}
