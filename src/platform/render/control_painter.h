// Paints a window's 2D controls back to front in tree order (each control before its children,
// hidden ones skipped with all beneath them), then the open drop-down lists over everything. The 3D
// view is a control like the others: it shows the image its source hands over.
#pragma once

#include "platform/controls/form.h"
#include "platform/controls/option_controls.h"
#include "platform/render/paint_kit.h"
#include "platform/scene/viewport3d.h"

#include <vector>

// A 3D view's image as the window renderer keeps it: premultiplied, GL rows bottom-up.
struct TViewImageRef {
  GLuint Texture = 0; // 0 when there is none
  int Samples = 1, Width = 0, Height = 0;
  const std::vector<TPixelRect>* Cover = nullptr; // the window's device pixels it may show anything in
};

class TViewImageSource {
public:
  virtual ~TViewImageSource() = default;
  virtual TViewImageRef ImageOf(const TViewport3D& view) = 0;
};

class TControlPainter {
public:
  TControlPainter(TPaintKit& kit, TViewImageSource& views) : kit_(kit), views_(views) {}
  void PaintForm(const TForm& form);

private:
  void PaintTree(const TNode& object);
  void PaintOwn(const TControl& control, const TRect& r, float opacity);

  TPaintKit& kit_;
  TViewImageSource& views_;
  std::vector<const TComboBox*> dropped_; // kept between frames: no allocation once it has grown
};

// The window's style: its first style book, or the default dark style.
const TStyleBook& StyleOf(const TForm& form);
