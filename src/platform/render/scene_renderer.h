// Plays a 3D view's recorded frame (frame/scene_frame.h) into the bound target: each item's mesh, the
// unit mesh stretched or the 3D text, lit by the frame's lights, depth-tested, back faces culled,
// blended by opacity (opaque ones are written without blending), only inside the damaged parts of
// the image. GPU meshes and textures are made the first time an item needs them, and kept. Also
// builds the 3D text's shapes the recorder asks for, with the fonts. Needs a current GL context.
#pragma once

#include "platform/frame/damage.h"
#include "platform/frame/scene_frame.h"
#include "platform/render/bitmap_textures.h"
#include "platform/render/font.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_target.h"
#include "platform/render/view_sampler.h"

#include <map>
#include <memory>
#include <string>

class TGlSceneRenderer : public TTextShapes {
public:
  // fonts may be null: the 3D text then has no shape, and is not recorded.
  TGlSceneRenderer(TGlLog& log, TFontLibrary* fonts, TGlBitmapTextures& bitmaps);
  ~TGlSceneRenderer() override;

  // Clears the damaged parts of target, bound for drawing, to clear (premultiplied) and draws frame
  // there.
  void Draw(TGlRenderTarget& target, const TSceneFrame& frame, const TDamage& damage, const float clear[4]);

  const TTextShape* Shape(const std::string& text, float depth) override;

private:
  struct TTextMesh : TTextShape {
    TUnitMesh Data; // until it is uploaded
    std::unique_ptr<TGlMesh> Mesh;
    float Depth = 0;
  };
  const TGlMesh* UnitMesh(const TUnitMesh& data); // uploaded the first time it is needed
  const TGlMesh* MeshOf(const TSceneItem& item);
  void SetMaterial(const TSceneMaterial& material);
  void ClearForWhole(TGlRenderTarget& target, const TSceneFrame& frame, const float clear[4]);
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
  std::map<const TUnitMesh*, std::unique_ptr<TGlMesh>> unitMeshes_;
  std::map<std::string, TTextMesh, std::less<>> texts_; // by text: looked up without a copy
  std::uint64_t textsMade_ = 0;
  TSceneMaterial shown_; // what the program's uniforms hold now
  bool shownValid_ = false;
  bool blending_ = false; // GL_BLEND while drawing
};
