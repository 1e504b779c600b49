// Records a window's 2D controls into the frame's paint list, back to front in tree order (each
// control before its children, hidden ones skipped with all beneath them), then the open drop-down
// lists over everything. Text is placed from the bitmap its raster hands over, on whole device
// pixels so it stays crisp; a 3D view shows the image its record holds. Headless: no GL, no fonts.
#pragma once

#include "platform/controls/window_root.h"
#include "platform/controls/option_controls.h"
#include "platform/controls/style.h"
#include "platform/frame/paint_list.h"
#include "platform/frame/text_bitmap.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TFrameRecords;

struct TTextLook {
  TFontStyle Style;
  float Size = 12; // client pixels per em
  TColour Color = 0xFFFFFFFF;
  TTextPlace HorizontalPlace = TTextPlace::Start;
  TTextPlace VerticalPlace = TTextPlace::Center;
  // A line drawn wider than its box is drawn with the family's condensed face instead (a label's
  // design sizes stay; only the text that would run out of its box changes).
  bool CondenseToFit = false;
};

class TControlRecorder {
public:
  // raster may be null (no fonts): text is then left out.
  explicit TControlRecorder(TTextRaster* raster = nullptr) : raster_(raster) {}
  void SetTextRaster(TTextRaster* raster) { raster_ = raster; }

  // Records form into list, already begun for the frame; views show their images as records hold them.
  void RecordForm(const TWindowRoot& form, TFrameRecords& records, TPaintList& list);

  // One line in r, aligned by the look; owner and slot name the place, so its bitmap is kept there
  // until its text or settings change.
  void Text(const void* owner, int slot, std::string_view text, const TTextLook& look, const TRect& r,
            float opacity);
  // A bitmap scaled to fit r, proportions kept, centred.
  void Image(const TPixelImage& bitmap, const TRect& r, float opacity);

  TPaintList& List() { return *list_; }
  const TStyleBook& Style() const { return *style_; }

private:
  struct TTextEntry {
    std::string Text;
    TFontStyle Style;
    float Size = 0, Scale = 0;
    std::shared_ptr<const TTextBitmap> Bitmap;
    std::uint64_t Content = 0; // a new number for every bitmap rasterised
  };
  struct TBitmapLook {
    const std::uint8_t* Data = nullptr;
    int Width = 0, Height = 0;
    std::uint64_t Content = 0;
  };
  void RecordTree(const TNode& object);
  void RecordOwn(const TWindowItem& control, const TRect& r, float opacity);
  const TTextEntry* Prepare(const void* owner, int slot, std::string_view text, const TTextLook& look);
  TFontStyle StyleToFit(std::string_view text, const TTextLook& look, float width);

  TTextRaster* raster_;
  TPaintList* list_ = nullptr;
  TFrameRecords* records_ = nullptr;
  const TStyleBook* style_ = nullptr;
  std::vector<const TComboBox*> dropped_; // kept between frames: no allocation once it has grown
  std::map<std::pair<const void*, int>, TTextEntry> texts_;
  std::uint64_t textsMade_ = 0;
  std::map<const TPixelImage*, TBitmapLook> bitmaps_;
  std::uint64_t bitmapsMade_ = 0;
};

// The window's style: its first style book, or the default dark style.
const TStyleBook& StyleOf(const TWindowRoot& form);
