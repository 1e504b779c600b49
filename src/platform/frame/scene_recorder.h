// Records what a 3D view's frame shows: its frame traversal runs (the render events fire) and every
// object it hands over becomes an item, each shape's unit mesh stretched to its size, the 3D text as
// its shape source builds it, with its materials and where its box lands on the image. Headless:
// nothing is drawn here, the renderer plays the frame later.
#pragma once

#include "platform/frame/scene_frame.h"
#include "platform/scene/viewport3d.h"

#include <map>

class TSceneRecorder : public TSceneRenderer {
public:
  // texts may be null: the 3D text is then left out of the frame (its render events still fire).
  explicit TSceneRecorder(TTextShapes* texts = nullptr) : texts_(texts) {}
  void SetTextShapes(TTextShapes* texts) { texts_ = texts; }

  // Runs view's frame traversal and records what it shows into frame, for an image of width x
  // height device pixels; the view's client size gives the camera's aspect.
  void Record(TViewport3D& view, int width, int height, TSceneFrame& frame);

  void DrawObject(const TObject3D& object, const TMatrix4& absolute, float absoluteOpacity) override;

private:
  struct TBox {
    float Min[3] = {0, 0, 0}, Max[3] = {0, 0, 0};
  };
  struct TBitmapLook {
    const std::uint8_t* Data = nullptr;
    int Width = 0, Height = 0;
    std::uint64_t Content = 0;
    bool Opaque = false;
  };
  const TBox& BoxOf(const TUnitMesh& mesh);
  TSceneMaterial MaterialOf(const TLightMaterialSource& material);

  TTextShapes* texts_;
  std::map<const TUnitMesh*, TBox> boxes_;            // the unit meshes never change
  std::map<const TPixelImage*, TBitmapLook> bitmaps_; // a bitmap's content changes with its storage
  std::uint64_t bitmapLooks_ = 0;
  TLightMaterialSource defaultMaterial_; // for shapes given none
  TSceneFrame* recording_ = nullptr;     // between the start and end of Record
};
