// The 3D draw calls. Per object: pick the unit mesh, stretch it, set the material, draw.
#include "platform/render/scene_renderer.h"

#include "platform/render/painter.h"
#include "platform/render/scene_camera.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/camera.h"
#include "platform/scene/meshes.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// The viewpoint of the specular term: the camera before its holder tips it, as the lighting rule has it.
const glm::vec3 SpecularViewpoint(0, 0, -20);

glm::vec3 Rgb(TAlphaColor colour) {
  float c[4];
  ColourChannels(colour, c);
  return {c[0], c[1], c[2]};
}

} // namespace

TGlSceneRenderer::TGlSceneRenderer(TGlLog& log, TFontLibrary* fonts, TBitmapTextures& bitmaps)
    : log_(log), fonts_(fonts), bitmaps_(bitmaps),
      program_(log, "3D lit", scene_shaders::Vertex, scene_shaders::Fragment) {
  const TGlProgram& p = program_;
  u_ = {p.Uniform("uModel"),      p.Uniform("uNormalMatrix"), p.Uniform("uViewProjection"),
        p.Uniform("uLit"),        p.Uniform("uEmissive"),     p.Uniform("uAmbient"),
        p.Uniform("uDiffuse"),    p.Uniform("uSpecular"),     p.Uniform("uShininess"),
        p.Uniform("uLightCount"), p.Uniform("uToLight"),      p.Uniform("uLightColour"),
        p.Uniform("uViewpoint"),  p.Uniform("uTextured"),     p.Uniform("uTexture"),
        p.Uniform("uOpacity")};
}

TGlSceneRenderer::~TGlSceneRenderer() = default;

void TGlSceneRenderer::BeginFrame(const TViewport3D& view) {
  active_ = program_.Ok();
  if (!active_) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Meshes wind counter-clockwise seen from outside, and the view matrix is a rotation (no mirror),
  // so GL's default front face holds.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.Id());
  const glm::mat4 viewProjection = CameraProjectionMatrix(view.Width(), view.Height()) * CameraViewMatrix();
  glUniformMatrix4fv(u_.ViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(u_.Viewpoint, 1, glm::value_ptr(SpecularViewpoint));
  glm::vec3 toLight[scene_shaders::MaxLights], colour[scene_shaders::MaxLights];
  int count = 0;
  for (const TLight* light : view.Lights()) {
    if (!light->Enabled) continue;
    if (count == scene_shaders::MaxLights) {
      log_.Once("the 3D view has more than " + std::to_string(scene_shaders::MaxLights) +
                " lights; the others are left out");
      break;
    }
    const TPoint3D shine = light->ShineDirection();
    toLight[count] = glm::vec3(-shine.X, -shine.Y, -shine.Z);
    colour[count] = Rgb(light->Color);
    ++count;
  }
  glUniform1i(u_.LightCount, count);
  if (count > 0) {
    glUniform3fv(u_.ToLight, count, glm::value_ptr(toLight[0]));
    glUniform3fv(u_.LightColour, count, glm::value_ptr(colour[0]));
  }
  glUniform1i(u_.Texture, 0);
}

void TGlSceneRenderer::EndFrame() {
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  active_ = false;
}

const TGpuMesh* TGlSceneRenderer::UnitMesh(const TControl3D& object) {
  auto once = [](std::unique_ptr<TGpuMesh>& slot, const TMeshData& data) {
    if (!slot) slot = std::make_unique<TGpuMesh>(data);
    return slot.get();
  };
  if (dynamic_cast<const TRoundCube*>(&object)) return once(roundCube_, UnitRoundCubeMesh());
  if (dynamic_cast<const TCube*>(&object)) return once(cube_, UnitCubeMesh());
  if (dynamic_cast<const TPlane*>(&object)) return once(plane_, UnitPlaneMesh());
  if (dynamic_cast<const TStrokeCube*>(&object)) return once(wireCube_, UnitWireCubeMesh());
  if (auto* cylinder = dynamic_cast<const TCylinder*>(&object))
    return once(cylinders_[cylinder->SubdivisionsAxes], UnitCylinderMesh(cylinder->SubdivisionsAxes));
  return nullptr;
}

const TGlSceneRenderer::TTextMesh* TGlSceneRenderer::TextMesh(const std::string& text, float depth) {
  auto it = texts_.find(std::string_view(text));
  if (it != texts_.end() && it->second.Depth == depth) return &it->second;
  if (!fonts_) {
    log_.Once("no font for the 3D text; it is not drawn");
    return nullptr;
  }
  TTextMesh entry;
  entry.Depth = depth;
  TMeshData data;
  try {
    data = BuildText3DMesh(*fonts_, text, 12, depth);
  } catch (const std::exception& e) {
    log_.Once(std::string("the 3D text cannot be built: ") + e.what());
  }
  // Faces come front, back, walls; the first vertex of each triangle tells which it belongs to.
  for (std::size_t i = 0; i + 2 < data.Indices.size(); i += 3) {
    const float nz = data.Vertices[data.Indices[i]].NZ;
    (nz < -0.5f ? entry.Front : nz > 0.5f ? entry.Back : entry.Walls) += 3;
  }
  if (!data.Indices.empty()) entry.Mesh = std::make_unique<TGpuMesh>(data);
  if (it == texts_.end()) it = texts_.emplace(text, TTextMesh{}).first;
  it->second = std::move(entry);
  return &it->second;
}

void TGlSceneRenderer::SetMaterial(const TLightMaterialSource& m) {
  glUniform1i(u_.Lit, 1);
  glUniform3fv(u_.Emissive, 1, glm::value_ptr(Rgb(m.Emissive)));
  glUniform3fv(u_.Ambient, 1, glm::value_ptr(Rgb(m.Ambient)));
  glUniform3fv(u_.Diffuse, 1, glm::value_ptr(Rgb(m.Diffuse)));
  glUniform3fv(u_.Specular, 1, glm::value_ptr(Rgb(m.Specular)));
  glUniform1f(u_.Shininess, float(m.Shininess));
  const GLuint texture = m.Texture ? bitmaps_.Get(*m.Texture) : 0;
  glUniform1i(u_.Textured, texture ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void TGlSceneRenderer::SetModel(const TMatrix3D& unitToWorld) {
  const glm::mat4 model = ToColumnMajor(unitToWorld);
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  glUniformMatrix4fv(u_.Model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(u_.NormalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
}

void TGlSceneRenderer::DrawObject(const TControl3D& object, const TMatrix3D& absolute,
                                  float absoluteOpacity) {
  // Nothing to see, and a fully transparent object must not hide what lies behind it in depth.
  if (!active_ || !(absoluteOpacity > 0)) return;
  if (dynamic_cast<const TDummy*>(&object) || dynamic_cast<const TLight*>(&object)) return;
  const TLightMaterialSource& material = object.MaterialSource ? *object.MaterialSource : defaultMaterial_;

  if (auto* text = dynamic_cast<const TText3D*>(&object)) {
    const TTextMesh* mesh = TextMesh(text->Text(), text->Depth());
    if (!mesh || !mesh->Mesh) return;
    SetModel(absolute); // the letters keep the font's size: no stretching
    glUniform1f(u_.Opacity, absoluteOpacity);
    const TLightMaterialSource* back = text->MaterialBackSource ? text->MaterialBackSource : &material;
    const TLightMaterialSource* shaft = text->MaterialShaftSource ? text->MaterialShaftSource : &material;
    SetMaterial(material);
    mesh->Mesh->Draw(GL_TRIANGLES, 0, mesh->Front);
    if (back != &material) SetMaterial(*back);
    mesh->Mesh->Draw(GL_TRIANGLES, mesh->Front, mesh->Back);
    if (shaft != back) SetMaterial(*shaft);
    mesh->Mesh->Draw(GL_TRIANGLES, mesh->Front + mesh->Back, mesh->Walls);
    return;
  }

  const TGpuMesh* mesh = UnitMesh(object);
  if (!mesh) return;
  SetModel(TMatrix3D::Scaling({object.Width(), object.Height(), object.Depth()}) * absolute);
  if (auto* wire = dynamic_cast<const TStrokeCube*>(&object)) {
    float c[4];
    ColourChannels(wire->Color, c);
    glUniform1i(u_.Lit, 0);
    glUniform3f(u_.Emissive, c[0], c[1], c[2]);
    glUniform1i(u_.Textured, 0);
    glUniform1f(u_.Opacity, absoluteOpacity * c[3]);
    mesh->Draw(GL_LINES);
    return;
  }
  SetMaterial(material);
  glUniform1f(u_.Opacity, absoluteOpacity);
  mesh->Draw(GL_TRIANGLES);
}
