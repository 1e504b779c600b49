// One frame of a window, recorded before anything is drawn: every shown 3D view that asked for a
// frame (or whose image is not held at its size) goes through its frame traversal, which fires the
// render events the rules hang on, and is recorded with the damage to its image; then the 2D
// controls are recorded into the paint list, and the window's damage found. Every host calls
// RecordFrame once a frame; a host with a display then hands the records to its renderer to play,
// the headless host plays nothing. Headless: no GL, no fonts (the 3D text's shapes and the lines of
// text come from whoever has them).
#pragma once

#include "platform/controls/window_root.h"
#include "platform/frame/control_recorder.h"
#include "platform/frame/damage.h"
#include "platform/frame/paint_list.h"
#include "platform/frame/scene_frame.h"
#include "platform/frame/scene_recorder.h"
#include "platform/scene/viewport3d.h"

#include <memory>
#include <vector>

// Where the frame goes.
struct TFrameTarget {
  int PixelWidth = 0, PixelHeight = 0; // the framebuffer, in device pixels
  bool Seen = true; // false: nobody can see the window; the views that ask are only traversed
};

// A shown 3D view's part of the frame.
struct TViewRecord {
  TViewport3D* View = nullptr;
  int Width = 0, Height = 0, Samples = 1; // its image, device pixels
  TSceneFrame Frames[2];                  // the last recorded, at Shown, and the one before
  int Shown = 0;
  bool Recorded = false; // recorded this frame
  bool Fresh = false;    // recorded with no image held before it (new, or at a new size): damaged whole
  bool Held = false;     // an image of Frames[Shown] is held (made at its size)
  TDamage Damage;        // of the image, this frame: where it differs from the one held
  unsigned Frame = 0;    // the last frame the view was shown in
  std::vector<TPixelRect> Cover;  // the window's device pixels where its image may show anything
  std::vector<TPixelRect> Opaque; // and where it is surely opaque
  const TSceneFrame& Last() const { return Frames[Shown]; }
};

struct TFrameRecords {
  int PixelWidth = 0, PixelHeight = 0;
  float Scale = 1; // device pixels per logical pixel
  bool Seen = false;
  std::vector<std::unique_ptr<TViewRecord>> Views; // the shown views, in tree order
  TDamage ViewDamage; // the window's device pixels where a view's image changed this frame
  TPaintList Paint;   // the 2D frame, the last seen one kept for the comparison
  TDamage Damage;     // the window's device pixels that differ from the last seen frame
  TViewRecord* Find(const TViewport3D& view);
  const TViewRecord* Find(const TViewport3D& view) const;
};

// The samples per pixel a view asks for.
int SamplesOf(TMultisample m);

// Adds to window the device pixels that the damaged rectangles of a width x height image of view
// cover once it is stretched over the view's place at scale.
void AddImageDamage(const TViewport3D& view, float scale, int width, int height, const TDamage& image,
                    TDamage& window);

class TFrameRecorder {
public:
  // texts may be null: the 3D text is then left out of the records.
  // texts, raster may be null: the 3D text, the 2D text are then left out of the records.
  explicit TFrameRecorder(TTextShapes* texts = nullptr, TTextRaster* raster = nullptr)
      : scenes_(texts), controls_(raster) {}
  void SetTextShapes(TTextShapes* texts) { scenes_.SetTextShapes(texts); }
  void SetTextRaster(TTextRaster* raster) { controls_.SetTextRaster(raster); }

  // One frame of form into target: the views recorded (their render events fire), then the
  // controls, or, unseen, the views only traversed where they asked; then the form is told it was
  // painted.
  const TFrameRecords& RecordFrame(TWindowRoot& form, const TFrameTarget& target);
  const TFrameRecords& Records() const { return records_; }

private:
  void RecordViews(TWindowItem& control);
  void RecordView(TViewport3D& view);
  TViewRecord& RecordOf(TViewport3D& view);

  TSceneRecorder scenes_;
  TControlRecorder controls_;
  TFrameRecords records_;
  std::vector<TViewport3D*> unseen_; // kept between frames: no allocation once it has grown
  unsigned frame_ = 0;
};
