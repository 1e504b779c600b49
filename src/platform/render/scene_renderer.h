// Draws the 3D view's objects as the view's frame traversal hands them over (it never walks the scene
// itself): each shape's unit mesh stretched to its size, the 3D text as it is, lit by the view's lights,
// depth-tested, back faces culled, blended by opacity (opaque ones are written without blending). A
// frame is first recorded into a scene frame (the render events fire as it is), and only where it
// differs from the last is the image drawn again. GPU meshes and textures are made once and kept.
// Needs a current GL context and a bound target.
#pragma once

#include "platform/render/bitmap_textures.h"
#include "platform/render/damage.h"
#include "platform/render/font.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/scene_frame.h"
#include "platform/render/view_sampler.h"
#include "platform/scene/viewport3d.h"

#include <map>
#include <memory>
#include <string>

class TGlSceneRenderer : public TSceneRenderer {
public:
  // fonts may be null: the 3D text is then skipped.
  TGlSceneRenderer(TGlLog& log, TFontLibrary* fonts, TGlBitmapTextures& bitmaps);
  ~TGlSceneRenderer() override;

  // Runs view's frame traversal (its render events fire) and records what it shows into frame, for
  // a target of width x height device pixels; the view's client size gives the camera's aspect.
  void Record(TViewport3D& view, int width, int height, TSceneFrame& frame);
  // Clears the damaged parts of the bound target to clear (premultiplied) and draws frame there.
  void Draw(const TSceneFrame& frame, const TDamage& damage, const float clear[4]);

  void DrawObject(const TObject3D& object, const TMatrix4& absolute, float absoluteOpacity) override;

private:
  struct TTextMesh {
    std::unique_ptr<TGlMesh> Mesh;
    GLsizei Front = 0, Back = 0, Walls = 0; // index counts, in that order in the mesh
    float Depth = 0;
  };
  const TGlMesh* UnitMesh(const TMeshData& data); // uploaded the first time it is needed
  const TTextMesh* TextMesh(const std::string& text, float depth);
  TSceneMaterial MaterialOf(const TLightMaterialSource& material);
  void SetMaterial(const TSceneMaterial& material);
  void ClearInside(const TSceneFrame& frame, const TPixelRect& r, const float clear[4]);
  void SetBlending(bool on);

  TGlLog& log_;
  TFontLibrary* fonts_;
  TGlBitmapTextures& bitmaps_;
  TGlProgram program_;
  TGlViewSampler sampler_;
  struct {
    GLint Model, NormalMatrix, ViewProjection, Lit, Emissive, Ambient, Diffuse, Specular, Shininess,
        LightCount, ToLight, LightColour, Viewpoint, Textured, Texture, Opacity;
  } u_{};
  // The GPU copy of each of the scene's unit meshes.
  std::map<const TMeshData*, std::unique_ptr<TGlMesh>> unitMeshes_;
  std::map<std::string, TTextMesh, std::less<>> texts_; // by text: looked up without a copy
  TLightMaterialSource defaultMaterial_;                // for shapes given none
  TSceneFrame* recording_ = nullptr;                    // between the start and end of Record
  TSceneMaterial shown_;                                // what the program's uniforms hold now
  bool shownValid_ = false;
  bool blending_ = false; // GL_BLEND while drawing
};
