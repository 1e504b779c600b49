// Draws the 3D view's objects as the view's frame traversal hands them over: each shape's unit mesh
// stretched to its size (the 3D text as it is), lit by the view's lights, depth-tested, back faces
// culled, blended by opacity. GPU meshes and textures are made once and kept. Needs a current GL
// context and a bound target; never walks the scene itself.
#pragma once

#include "platform/render/bitmap_textures.h"
#include "platform/render/font.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/scene_shaders.h"
#include "platform/scene/viewport3d.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

class TGlSceneRenderer : public TSceneRenderer {
public:
  // fonts may be null: the 3D text is then skipped.
  TGlSceneRenderer(TGlLog& log, TFontLibrary* fonts, TBitmapTextures& bitmaps);
  ~TGlSceneRenderer() override;

  // Sets the camera for view (its size in client pixels gives the aspect), takes its lights and
  // the GL state of a 3D frame. The caller has bound and cleared the target.
  void BeginFrame(const TViewport3D& view);
  void EndFrame();

  void DrawObject(const TControl3D& object, const TMatrix3D& absolute, float absoluteOpacity) override;

private:
  struct TTextMesh {
    std::unique_ptr<TGpuMesh> Mesh;
    GLsizei Front = 0, Back = 0, Walls = 0; // index counts, in that order in the mesh
    float Depth = 0;
  };
  const TGpuMesh* UnitMesh(const TControl3D& object);
  const TTextMesh* TextMesh(const std::string& text, float depth);
  void SetMaterial(const TLightMaterialSource& material);
  void SetModel(const TMatrix3D& unitToWorld);

  TGlLog& log_;
  TFontLibrary* fonts_;
  TBitmapTextures& bitmaps_;
  TGlProgram program_;
  struct {
    GLint Model, NormalMatrix, ViewProjection, Lit, Emissive, Ambient, Diffuse, Specular, Shininess,
        LightCount, ToLight, LightColour, Viewpoint, Textured, Texture, Opacity;
  } u_{};
  std::unique_ptr<TGpuMesh> cube_, roundCube_, plane_, wireCube_;
  std::map<int, std::unique_ptr<TGpuMesh>> cylinders_;
  std::map<std::string, TTextMesh, std::less<>> texts_; // by text: looked up without a copy
  TLightMaterialSource defaultMaterial_;                // for shapes given none
  bool active_ = false; // between BeginFrame and EndFrame with a working program
};
