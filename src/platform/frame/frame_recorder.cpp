// The frame's records: the shown views in tree order, each recorded where it asked or its image is
// not held, and compared with the frame its image holds.
#include "platform/frame/frame_recorder.h"

#include "platform/frame/colour_channels.h"

#include <algorithm>
#include <cmath>

int SamplesOf(TMultisample m) {
  switch (m) {
  case TMultisample::None:
    return 1;
  case TMultisample::TwoSamples:
    return 2;
  case TMultisample::FourSamples:
    return 4;
  }
  // Reached by a value outside the enumerators, which counts as one sample.
  return 1;
}

void AddImageDamage(const TViewport3D& view, float scale, int width, int height, const TDamage& image,
                    TDamage& window) {
  // Where those pixels land in the window: the view's place, scaled as its image is drawn.
  const TRect r = view.AbsoluteRect();
  const double left = r.Left * scale, top = r.Top * scale;
  // The image's size was rounded to whole pixels, so these factors can differ slightly from 1:
  // 33.3 units at scale 1.5 take 49.95 pixels but a 50 pixel image. Width and height must not be
  // 0.
  const double sx = r.Width() * scale / float(width), sy = r.Height() * scale / float(height);
  // Rounded outward, then a pixel more on each side: with left 15 and sx 1, columns 0 to 10 mark
  // 14 to 26. Add clips what falls outside the window.
  for (const TPixelRect& d : image.Rects())
    window.Add({int(std::floor(left + d.X0 * sx)) - 1, int(std::floor(top + d.Y0 * sy)) - 1,
                int(std::ceil(left + d.X1 * sx)) + 1, int(std::ceil(top + d.Y1 * sy)) + 1});
}

TViewRecord* TFrameRecords::Find(const TViewport3D& view) {
  for (const auto& record : Views)
    if (record->View == &view) return record.get();
  return nullptr;
}

const TViewRecord* TFrameRecords::Find(const TViewport3D& view) const {
  // The search itself writes nothing, so the cast changes no record.
  return const_cast<TFrameRecords*>(this)->Find(view);
}

const TFrameRecords& TFrameRecorder::RecordFrame(TWindowRoot& form, const TFrameTarget& target) {
  // Raised before the views are walked: RecordView stamps this number, and the sweep at the end
  // tells by it which views were shown.
  ++frame_;
  records_.Seen = target.Seen;
  records_.PixelWidth = target.PixelWidth;
  records_.PixelHeight = target.PixelHeight;
  records_.Scale = form.InnerWidth() > 0 ? float(target.PixelWidth) / form.InnerWidth() : 1.0f;
  records_.ViewDamage.Reset(target.PixelWidth, target.PixelHeight);
  if (target.Seen) {
    RecordViews(form);
    // The frame seen last becomes the one this is compared with.
    records_.Paint.Keep();
    records_.Paint.Begin(form.InnerWidth(), form.InnerHeight(), records_.Scale);
    controls_.RecordForm(form, records_, records_.Paint);
    // Starts from the views' changes, since Compare adds only differences in the paint commands,
    // not in a view's pixels.
    records_.Damage = records_.ViewDamage;
    records_.Paint.Compare(records_.Damage);
  } else {
    FindViewsIn(form, unseen_);
    RenderUnseenFrames(unseen_);
    // Flags left from an earlier frame would pass for records made in this one.
    for (auto& record : records_.Views)
      record->Recorded = record->Fresh = false;
    records_.Damage = records_.ViewDamage; // nothing: no picture
  }
  // Unseen frames stamp no record, so sweeping then would drop them all, along with the last
  // frames they hold.
  if (target.Seen) std::erase_if(records_.Views, [&](const auto& record) { return record->Frame != frame_; });
  form.Painted();
  return records_;
}

TViewRecord& TFrameRecorder::RecordOf(TViewport3D& view) {
  for (auto& record : records_.Views)
    if (record->View == &view) return *record;
  // Each record has its own allocation, so references to it outlast the growth of Views.
  records_.Views.push_back(std::make_unique<TViewRecord>());
  records_.Views.back()->View = &view;
  return *records_.Views.back();
}

void TFrameRecorder::RecordViews(TWindowItem& control) {
  for (const auto& child : control.Children()) {
    TWindowItem* c = child->AsControl();
    // A hidden control hides its whole subtree: the views in it go unstamped and lose their
    // records.
    if (!c || !c->Visible()) continue;
    if (TViewport3D* view = c->AsViewport3D()) RecordView(*view);
    RecordViews(*c);
  }
}

void TFrameRecorder::RecordView(TViewport3D& view) {
  TViewRecord& record = RecordOf(view);
  record.Frame = frame_;
  record.Recorded = record.Fresh = false;
  record.Damage.Reset(0, 0);
  const float scale = records_.Scale;
  // At least one pixel, so a collapsed view still has an image size that AddImageDamage can divide
  // by.
  const int w = std::max(1, int(std::lround(view.Width() * scale)));
  const int h = std::max(1, int(std::lround(view.Height() * scale)));
  const int samples = SamplesOf(view.Multisample());
  // An image at another size or sampling is made anew: the frame is recorded whatever the view asked.
  if (w != record.Width || h != record.Height || samples != record.Samples) record.Held = false;
  record.Width = w;
  record.Height = h;
  record.Samples = samples;
  // Leaves with the damage empty and Shown unmoved, so the frame already held stays current.
  if (record.Held && !view.NeedsRedraw()) return;
  const TSceneFrame& before = record.Frames[record.Shown];
  // The older slot is overwritten while the shown one stays intact for the comparison; the two
  // trade places below.
  TSceneFrame& now = record.Frames[1 - record.Shown];
  scenes_.Record(view, w, h, now);
  ColourChannels(view.Color, now.Clear);
  // The clear colour is multiplied by its alpha: red 1 at alpha 0.5 becomes 0.5. This precedes
  // CompareFrames, which compares Clear with the previous frame's multiplied values.
  for (int k = 0; k < 3; ++k)
    now.Clear[k] *= now.Clear[3];
  record.Damage.Reset(w, h);
  if (record.Held)
    CompareFrames(before, now, record.Damage);
  else
    record.Damage.AddAll();
  // Read before Held is set below, or no record would ever count as fresh.
  record.Fresh = !record.Held;
  record.Shown = 1 - record.Shown;
  record.Held = true;
  record.Recorded = true;
  AddImageDamage(view, scale, w, h, record.Damage, records_.ViewDamage);
}
