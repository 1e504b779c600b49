// The control walk, the plain controls, the option controls and the text's placement.
#include "platform/frame/control_recorder.h"

#include "platform/frame/frame_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr float DisabledDim = 0.45f; // what is left of a disabled control's opacity
constexpr TColour BoxBottom = 0xFF404040;
constexpr int CoverBand = 16; // rows per band of a view's cover: thinner follows a tilted table closer

// CondenseToFit stays false here; the label case switches it on for itself.
TTextLook LookOf(const TTextStyle& t, const TStyleBook& style) {
  TTextLook look;
  look.Style = {t.Bold, t.Italic, t.Underline};
  look.Size = t.Size;
  // A colour of 0 counts as unset and takes the style's label colour.
  look.Color = t.Color ? t.Color : style.LabelText;
  look.HorizontalPlace = t.HorizontalPlace;
  look.VerticalPlace = t.VerticalPlace;
  return look;
}

// A disabled control at opacity 0.8 is drawn at 0.8 * 0.45 = 0.36.
float Dim(const TWindowItem& c, float opacity) {
  return c.Enabled() ? opacity : opacity * DisabledDim;
}

// Shifts a part measured from its control's top left corner into the space of r, whose right and
// bottom play no role: {2, 4, 12, 14} in a control at (100, 50) becomes {102, 54, 112, 64}.
TRect Moved(const TRect& part, const TRect& r) {
  return {r.Left + part.Left, r.Top + part.Top, r.Left + part.Right, r.Top + part.Bottom};
}

TTextLook LabelLook(const TStyleBook& style, TColour colour) {
  TTextLook look;
  look.Size = style.FontSize;
  look.Color = colour;
  look.HorizontalPlace = TTextPlace::Start;
  look.VerticalPlace = TTextPlace::Center;
  return look;
}

// Columns from the first inked one to the last: how wide the line is drawn.
int InkWidth(const TTextBitmap& b) {
  // Starting with first past the end and last before the beginning lets a blank bitmap come out
  // negative, which the final max turns into 0. Ink in columns 2 to 7 gives 7 - 2 + 1 = 6.
  int first = b.Width, last = -1;
  for (int row = 0; row < b.Height; ++row) {
    // Rows are stepped by Pitch but scanned only up to Width, so padding bytes at the end of a row
    // are never counted as ink.
    const std::uint8_t* line = b.Coverage.data() + std::size_t(row) * std::size_t(b.Pitch);
    for (int col = 0; col < b.Width; ++col)
      if (line[col]) first = std::min(first, col), last = std::max(last, col);
  }
  return std::max(0, last - first + 1);
}

void Shape(TPaintList& list, const TRect& r, float radius, const TFillStyle& fill, TColour stroke,
           float strokeWidth, float opacity) {
  // Empty or inverted rectangles stop here, so callers may pass the result of a subtraction
  // without checking it.
  if (opacity <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
  list.Shape(r, radius, fill, stroke, strokeWidth, opacity);
}

void Fill(TPaintList& list, const TRect& r, float radius, TColour colour, float opacity) {
  Shape(list, r, radius, TFillStyle::Solid(colour), 0, 0, opacity);
}

void Mark(TPaintList& list, const TRect& r, TPaintMark mark, TColour colour, float opacity) {
  if (opacity <= 0) return;
  list.Mask(r, mark, nullptr, 0, {}, colour, opacity);
}

// Painted in three layers that rely on their order: the groove, the lit part from its left end to
// the thumb's centre, then the thumb over the end of the lit part.
void RecordTrackBar(TControlRecorder& rec, const TTrackBar& bar, const TRect& r, float opacity) {
  const TStyleBook& s = rec.Style();
  TPaintList& list = rec.List();
  opacity = Dim(bar, opacity);
  const TRect track = Moved(bar.TrackRect(), r);
  // Half the height makes each end a half circle. A track from 20 to 120 that is 4 high has radius
  // 2, and its groove runs from 18 to 122.
  const float radius = track.Height() / 2;
  // The groove reaches under the thumb's rounded ends, so it never seems to stop short of them.
  const TRect groove{track.Left - radius, track.Top, track.Right + radius, track.Bottom};
  Shape(list, groove, radius, TFillStyle::Solid(s.TrackDark), s.TrackLight, 1, opacity);
  const float centre = r.Left + bar.ThumbCentreX();
  Shape(list, {groove.Left, groove.Top, centre, groove.Bottom}, radius,
        TFillStyle::Solid(bar.Enabled() ? s.FocusGlow : s.TrackLight), 0, 0, opacity);
  const TRect thumb = Moved(bar.ThumbRect(), r);
  // Half the shorter side rounds the thumb fully: a circle when it is square, a pill otherwise.
  Shape(list, thumb, std::min(thumb.Width(), thumb.Height()) / 2,
        TFillStyle::Gradient(0xFFA0A0A0, s.LabelText), bar.IsTracking() ? s.FocusGlow : s.TrackDark, 1,
        opacity);
}

void RecordComboBox(TControlRecorder& rec, const TComboBox& box, const TRect& r, float opacity) {
  const TStyleBook& s = rec.Style();
  opacity = Dim(box, opacity);
  Shape(rec.List(), r, 3, TFillStyle::Gradient(BoxBottom, s.TrackLight),
        box.DroppedDown ? s.FocusGlow : s.TrackDark, 1, opacity);
  // The arrow is 10 wide but shrinks with a lower box. In a box 100 wide and 20 high the text gets
  // 8 to 76 and the arrow 82 to 92, which leaves 6 between them and 8 at the right edge.
  const float arrow = std::min(10.0f, r.Height());
  const TRect text{r.Left + 8, r.Top, r.Right - arrow - 14, r.Bottom};
  // Slot -1 keeps the closed box's text apart from the list rows, which use the same owner with
  // slots from 0 up; a shared slot would be rasterised anew whenever the two texts differ.
  rec.Text(&box, -1, box.SelectedText(), LabelLook(s, s.LabelText), text, opacity);
  const float ax = r.Right - arrow - 8, ay = r.Top + (r.Height() - arrow) / 2;
  Mark(rec.List(), {ax, ay, ax + arrow, ay + arrow}, TPaintMark::Arrow, s.LabelText, opacity);
}

// DropDownRect and ItemRect are used as they come, without Moved, so they must already be in the
// window's coordinates.
void RecordComboList(TControlRecorder& rec, const TComboBox& box, float opacity) {
  if (box.Items.empty()) return;
  const TStyleBook& s = rec.Style();
  Shape(rec.List(), box.DropDownRect(), 0, TFillStyle::Solid(BoxBottom), s.TrackDark, 1, opacity);
  // A hovered row takes the glow from the selected one. With row 2 hovered and row 0 selected, row
  // 2 glows and row 0 gets the plain TrackLight fill; with no hover, row 0 glows.
  const int highlighted = box.HoverIndex() >= 0 ? box.HoverIndex() : box.ItemIndex();
  for (int i = 0; i < int(box.Items.size()); ++i) {
    const TRect item = box.ItemRect(i);
    // One unit in from each side, so a row's fill leaves the list's outline visible.
    const TRect inside{item.Left + 1, item.Top + 1, item.Right - 1, item.Bottom - 1};
    TColour ink = s.LabelText;
    if (i == highlighted) {
      Fill(rec.List(), inside, 2, s.FocusGlow, opacity);
      ink = s.TrackDark; // dark on the glow reads better than the light label colour
    } else if (i == box.ItemIndex()) {
      Fill(rec.List(), inside, 2, s.TrackLight, opacity);
    }
    rec.Text(&box, i, box.Items[std::size_t(i)], LabelLook(s, ink),
             {item.Left + 8, item.Top, item.Right - 8, item.Bottom}, opacity);
  }
}

void RecordCheckBox(TControlRecorder& rec, const TCheckBox& box, const TRect& r, float opacity) {
  const TStyleBook& s = rec.Style();
  opacity = Dim(box, opacity);
  const TRect square = Moved(box.BoxRect(), r);
  Shape(rec.List(), square, 3, TFillStyle::Gradient(BoxBottom, s.TrackLight), s.TrackDark, 1, opacity);
  if (box.IsChecked())
    Mark(rec.List(), {square.Left + 1, square.Top + 1, square.Right - 1, square.Bottom - 1}, TPaintMark::Tick,
         s.FocusGlow, opacity);
  rec.Text(&box, 0, box.Text, LabelLook(s, s.LabelText), Moved(box.TextRect(), r), opacity);
}

} // namespace

const TStyleBook& StyleOf(const TWindowRoot& form) {
  // Static, so the reference handed back stays valid after the call when the form has no style
  // book.
  static const TStyleBook fallback;
  // Only the form's direct children are searched, and the first book in child order wins.
  for (const auto& child : form.Children())
    if (const TStyleBook* style = child->AsStyleBook()) return *style;
  return fallback;
}

// Sets the pointers that every other recording method reads, so List(), Style(), Text and Image
// can be used only once this has run, and only while the form's objects, the records and the list
// still live.
void TControlRecorder::RecordForm(const TWindowRoot& form, TFrameRecords& records, TPaintList& list) {
  list_ = &list;
  records_ = &records;
  style_ = &StyleOf(form);
  dropped_.clear();
  for (const auto& child : form.Children())
    RecordTree(*child);
  // With several lists open, the one whose box comes later in the tree ends up on top.
  for (const TComboBox* box : dropped_)
    RecordComboList(*this, *box, box->AbsoluteOpacity());
}

void TControlRecorder::RecordTree(const TNode& object) {
  const TWindowItem* control = object.AsControl();
  // An object that is not a control ends the walk as well, so controls placed beneath one are not
  // recorded.
  if (!control || !control->Visible()) return;
  const float opacity = control->AbsoluteOpacity();
  // Written as a negated comparison so that a NaN opacity is skipped too.
  if (!(opacity > 0)) return; // and so are all its children
  RecordOwn(*control, control->AbsoluteRect(), opacity);
  for (const auto& child : control->Children())
    RecordTree(*child);
}

void TControlRecorder::RecordOwn(const TWindowItem& control, const TRect& r, float opacity) {
  // The casts below are unchecked: Kind() must name the object's real class, or one derived from
  // the class cast to.
  switch (control.Kind()) {
  case TControlKind::Rectangle:
  case TControlKind::RoundRect: {
    const auto& rect = static_cast<const TRectangle&>(control);
    // The cast to TRectangle above serves both kinds; only the radius differs, computed by
    // Radius() for a round rectangle and read from a field for a plain one.
    const float radius = control.Kind() == TControlKind::RoundRect
                             ? static_cast<const TRoundRect&>(control).Radius()
                             : rect.CornerRadius;
    Shape(*list_, r, radius, rect.Fill, rect.Stroke.Color, rect.Stroke.Thickness, opacity);
    break;
  }
  case TControlKind::Label: {
    const auto& label = static_cast<const TLabel&>(control);
    TTextLook look = LookOf(label.TextStyle, *style_);
    look.CondenseToFit = true;
    Text(&label, 0, label.Text(), look, r, opacity);
    break;
  }
  case TControlKind::Image:
    if (const TPixelImage* b = static_cast<const TImage&>(control).Bitmap) Image(*b, r, opacity);
    break;
  case TControlKind::View: {
    const auto& view = static_cast<const TViewport3D&>(control);
    TViewRecord* record = records_->Find(view);
    // A view without a held image paints nothing, not even a background. The width and height of a
    // held one are divisors below, so they must not be zero.
    if (!record || !record->Held || opacity <= 0) return;
    const int w = record->Width, h = record->Height;
    const float scale = list_->Scale();
    // Cover is worked out in device pixels: the image's corner, then the size of one image pixel.
    // A 400 wide image in a view 200 wide at scale 2 gives 200 / 400 * 2 = 1.
    ImageCover(record->Last(), {r.Left * scale, r.Top * scale},
               {r.Width() / float(w) * scale, r.Height() / float(h) * scale}, CoverBand, record->Cover);
    // One image pixel a window pixel, placed on whole pixels: where the image is surely opaque,
    // nothing under it needs painting.
    const bool even = r.Width() * scale == float(w) && r.Height() * scale == float(h) &&
                      std::floor(r.Left * scale) == r.Left * scale &&
                      std::floor(r.Top * scale) == r.Top * scale &&
                      std::floor(r.Bottom * scale) == r.Bottom * scale;
    // A view that is see-through or off the pixel grid hides nothing for certain, so its list is
    // emptied; otherwise the areas from an earlier frame would remain in the record.
    if (even && opacity >= 1)
      ImageOpaque(record->Last(), {r.Left * scale, r.Top * scale}, record->Opaque);
    else
      record->Opaque.clear();
    list_->View(r, view, record->Samples, w, h, &record->Cover, &record->Opaque, opacity);
    break;
  }
  case TControlKind::TrackBar:
    RecordTrackBar(*this, static_cast<const TTrackBar&>(control), r, opacity);
    break;
  case TControlKind::ComboBox: {
    const auto& combo = static_cast<const TComboBox&>(control);
    RecordComboBox(*this, combo, r, opacity);
    // Noted only when the walk reaches the box, so a hidden combo box shows no list even if it is
    // still marked as dropped down.
    if (combo.DroppedDown) dropped_.push_back(&combo);
    break;
  }
  case TControlKind::CheckBox:
    RecordCheckBox(*this, static_cast<const TCheckBox&>(control), r, opacity);
    break;
  // Draws nothing itself, but RecordTree still goes on to its children.
  case TControlKind::Other:
    break;
  }
}

void TControlRecorder::Image(const TPixelImage& b, const TRect& r, float opacity) {
  // Also keeps the divisions below from meeting a zero width or height.
  if (b.Width <= 0 || b.Height <= 0 || opacity <= 0) return;
  // The smaller ratio makes both sides fit. A 200 by 100 bitmap in a 100 by 100 box has fit 0.5,
  // becomes 100 by 50 and starts 25 down.
  const float fit = std::min(r.Width() / float(b.Width), r.Height() / float(b.Height));
  const float w = float(b.Width) * fit, h = float(b.Height) * fit;
  const float x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
  TBitmapLook& look = bitmaps_[&b];
  // A bitmap counts as changed when its buffer's address or its size differs; the pixels are not
  // compared.
  if (look.Data != b.Pixels.data() || look.Width != b.Width || look.Height != b.Height) {
    look.Data = b.Pixels.data();
    look.Width = b.Width;
    look.Height = b.Height;
    // Counted up before use, so numbers start at 1 and no two bitmaps of this recorder share one.
    look.Content = ++bitmapsMade_;
  }
  list_->Image({x, y, x + w, y + h}, b, look.Content, {}, opacity);
}

const TControlRecorder::TTextEntry* TControlRecorder::Prepare(const void* owner, int slot,
                                                              std::string_view text, const TTextLook& look) {
  if (!raster_ || text.empty() || look.Size <= 0) return nullptr;
  const float scale = list_->Scale();
  // Creates the entry on first use, with a null Bitmap that forces rasterising. Map entries do not
  // move when others are added, so the pointer returned stays good.
  TTextEntry& e = texts_[{owner, slot}];
  // Colour and placement are left out because they are applied when the mask is drawn: a
  // recoloured text reuses its bitmap. Scale is included since the glyphs are made for device
  // pixels.
  if (e.Bitmap && e.Text == text && e.Style == look.Style && e.Size == look.Size && e.Scale == scale)
    return &e;
  e.Text.assign(text);
  e.Style = look.Style;
  e.Size = look.Size;
  e.Scale = scale;
  e.Content = ++textsMade_;
  try {
    e.Bitmap = raster_->Rasterize(text, look.Style, look.Size, scale);
  } catch (const std::exception&) {
    // Kept like any other result, with the text and settings already stored, so Prepare does not
    // try a failing text again until one of them changes.
    e.Bitmap = std::make_shared<TTextBitmap>(); // the raster reports it
  }
  return &e;
}

// The width is in device pixels, like the bitmap measured against it. At scale 2 a box 50 wide
// allows 100 columns of ink: 100 keeps the style, 101 switches to condensed. The condensed line is
// not measured again, so it can still run past the box.
TFontStyle TControlRecorder::StyleToFit(std::string_view text, const TTextLook& look, float width) {
  if (!look.CondenseToFit || !raster_ || text.empty() || look.Size <= 0) return look.Style;
  try {
    if (float(InkWidth(*raster_->Rasterize(text, look.Style, look.Size, list_->Scale()))) <= width)
      return look.Style;
  } catch (const std::exception&) {
    return look.Style; // Prepare reports it
  }
  TFontStyle condensed = look.Style;
  condensed.Condensed = true;
  return condensed;
}

void TControlRecorder::Text(const void* owner, int slot, std::string_view text, const TTextLook& asked,
                            const TRect& r, float opacity) {
  TTextLook look = asked;
  // Chosen before Prepare, so the cached entry is compared with the style really drawn, condensed
  // or not.
  look.Style = StyleToFit(text, asked, (r.Right - r.Left) * list_->Scale());
  const TTextEntry* e = Prepare(owner, slot, text, look);
  if (!e || e->Bitmap->Width <= 0 || e->Bitmap->Height <= 0 || opacity <= 0) return;
  const TTextBitmap& b = *e->Bitmap;
  const float s = list_->Scale();
  // Placement in device pixels, then snapped: a glyph image drawn between pixels turns to mush.
  const float lineWidth = b.Metrics.Advance, lineHeight = b.Metrics.Ascent + b.Metrics.Descent;
  const float left = r.Left * s, top = r.Top * s, right = r.Right * s, bottom = r.Bottom * s;
  float penX = left, lineTop = top;
  if (look.HorizontalPlace == TTextPlace::Center) penX = left + (right - left - lineWidth) / 2;
  if (look.HorizontalPlace == TTextPlace::End) penX = right - lineWidth;
  if (look.VerticalPlace == TTextPlace::Center) lineTop = top + (bottom - top - lineHeight) / 2;
  if (look.VerticalPlace == TTextPlace::End) lineTop = bottom - lineHeight;
  // The pen and the baseline are rounded, not the bitmap's corner, and the offsets come off
  // afterwards: a pen at 45.4 with OriginX 2 puts the left edge at 43.
  const float x = std::round(penX) - float(b.OriginX);
  const float y = std::round(lineTop + b.Metrics.Ascent) - float(b.BaselineY);
  // Divided back by the scale because the list takes client units; scaled up again, the box is
  // exactly the bitmap's own size, so glyphs are not stretched.
  const TRect dst{x / s, y / s, (x + float(b.Width)) / s, (y + float(b.Height)) / s};
  list_->Mask(dst, TPaintMark::None, &b, e->Content, {}, look.Color, opacity);
}
