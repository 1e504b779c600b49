// The 3D draw calls: per damaged rectangle, clear it and draw every item that may touch it, in the
// traversal's order, so the rectangle ends up as a whole new frame would. And the 3D text's shapes.
#include "platform/render/scene_renderer.h"

#include "platform/frame/colour_channels.h"
#include "platform/render/text_mesh.h"
#include "platform/render/scene_shaders.h"
#include "platform/scene/meshes.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <string>

#include <span>

namespace {

// The viewpoint of the specular term: the camera before its holder tips it, as the lighting rule has it.
const glm::vec3 SpecularViewpoint(0, 0, -20);

static_assert(scene_shaders::MaxLights == MaxSceneLights);
static_assert(sizeof(TSceneColour) == 3 * sizeof(float)); // a frame's lights go up as one array

} // namespace

TGlSceneRenderer::TGlSceneRenderer(TGlLog& log, TFontLibrary* fonts, TGlBitmapTextures& bitmaps)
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

// --- The 3D text's shapes ------------------------------------------------------------------------

const TTextShape* TGlSceneRenderer::Shape(const std::string& text, float depth) {
  auto it = texts_.find(std::string_view(text));
  if (it != texts_.end() && it->second.Depth == depth)
    return it->second.Front + it->second.Back + it->second.Walls > 0 ? &it->second : nullptr;
  if (!fonts_) {
    log_.Once("aucune police pour le texte 3D ; il n'est pas dessiné");
    return nullptr;
  }
  TTextMesh entry;
  entry.Depth = depth;
  entry.Made = ++textsMade_;
  try {
    entry.Data = BuildText3DMesh(*fonts_, text, 12, depth);
  } catch (const std::exception& e) {
    log_.Once(std::string("le texte 3D ne peut pas être construit : ") + e.what());
  }
  const TUnitMesh& data = entry.Data;
  // Faces come front, back, walls; the first vertex of each triangle tells which it belongs to.
  for (std::size_t i = 0; i + 2 < data.Indices.size(); i += 3) {
    const float nz = data.Vertices[data.Indices[i]].NZ;
    (nz < -0.5f ? entry.Front : nz > 0.5f ? entry.Back : entry.Walls) += 3;
  }
  for (std::size_t i = 0; i < data.Vertices.size(); ++i) {
    const float p[3] = {data.Vertices[i].PX, data.Vertices[i].PY, data.Vertices[i].PZ};
    for (int k = 0; k < 3; ++k) {
      entry.Min[k] = i == 0 || p[k] < entry.Min[k] ? p[k] : entry.Min[k];
      entry.Max[k] = i == 0 || p[k] > entry.Max[k] ? p[k] : entry.Max[k];
    }
  }
  if (data.Indices.empty()) entry.Front = entry.Back = entry.Walls = 0;
  if (it == texts_.end()) it = texts_.emplace(text, TTextMesh{}).first;
  it->second = std::move(entry);
  return it->second.Front + it->second.Back + it->second.Walls > 0 ? &it->second : nullptr;
}

const TGlMesh* TGlSceneRenderer::UnitMesh(const TUnitMesh& data) {
  std::unique_ptr<TGlMesh>& slot = unitMeshes_[&data];
  if (!slot) slot = std::make_unique<TGlMesh>(data);
  return slot.get();
}

const TGlMesh* TGlSceneRenderer::MeshOf(const TSceneItem& item) {
  if (item.Mesh) return UnitMesh(*item.Mesh);
  // Only this renderer's shapes are in its frames.
  auto* text = const_cast<TTextMesh*>(static_cast<const TTextMesh*>(item.Text));
  if (!text->Mesh) {
    text->Mesh = std::make_unique<TGlMesh>(text->Data);
    text->Data = TUnitMesh();
  }
  return text->Mesh.get();
}

// --- Drawing --------------------------------------------------------------------------------------

void TGlSceneRenderer::SetMaterial(const TSceneMaterial& m) {
  if (shownValid_ && m == shown_) return;
  glUniform1i(u_.Lit, m.Lit ? 1 : 0);
  glUniform3fv(u_.Emissive, 1, &m.Emissive.R);
  if (m.Lit) {
    glUniform3fv(u_.Ambient, 1, &m.Ambient.R);
    glUniform3fv(u_.Diffuse, 1, &m.Diffuse.R);
    glUniform3fv(u_.Specular, 1, &m.Specular.R);
    glUniform1f(u_.Shininess, m.Shininess);
  }
  const GLuint texture = m.Texture ? bitmaps_.Get(*m.Texture) : 0;
  glUniform1i(u_.Textured, texture ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  shown_ = m;
  shownValid_ = true;
}

// Where the driver cannot clear part of a texture (or the clear colour is not one it clears
// exactly), the scissored rectangle r reset to the clear colour and the far depth by drawing: the
// driver's own clear of part of an image draws with shaders of its own, built anew in every run,
// while this one is the view's shader, built once and then found in the shader cache. The plane
// covers r exactly, edges on its pixels' borders: a multisampled target's scissor lets a primitive
// reach samples of the pixels just outside it (the row below and the column to the left on the
// software renderer), and a clear there would wipe what no object of r draws back.
void TGlSceneRenderer::ClearInside(const TSceneFrame& frame, const TPixelRect& r, const float clear[4]) {
  const TGlMesh* plane = UnitMesh(UnitPlaneMesh());
  // The unit plane onto r at the far plane: z = w = 1 in clip space, y up there.
  const float w = float(frame.Width), h = float(frame.Height);
  const float x0 = 2 * float(r.X0) / w - 1, x1 = 2 * float(r.X1) / w - 1;
  const float y0 = 1 - 2 * float(r.Y1) / h, y1 = 1 - 2 * float(r.Y0) / h;
  const glm::mat4 toFar(glm::vec4(x1 - x0, 0, 0, 0), glm::vec4(0, y1 - y0, 0, 0), glm::vec4(0, 0, 0, 0),
                        glm::vec4((x0 + x1) / 2, (y0 + y1) / 2, 1, 1));
  SetBlending(false);
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_ALWAYS);
  glUniformMatrix4fv(u_.ViewProjection, 1, GL_FALSE, glm::value_ptr(glm::mat4(1)));
  glUniformMatrix4fv(u_.Model, 1, GL_FALSE, glm::value_ptr(toFar));
  TSceneMaterial m;
  m.Lit = false;
  if (clear[3] > 0) m.Emissive = {clear[0] / clear[3], clear[1] / clear[3], clear[2] / clear[3]};
  SetMaterial(m);
  glUniform1f(u_.Opacity, clear[3]);
  plane->Draw(GL_TRIANGLES);
  glUniformMatrix4fv(u_.ViewProjection, 1, GL_FALSE, &frame.ViewProjection.M[0][0]);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

// Before the image is drawn whole: only the box of what was drawn before and what is drawn now needs
// clearing, everything else already holds the clear values. The software renderer's clear of a
// whole multisampled image writes every sample of every tile the target holds, most of them clear
// already (the home screen's table turns in the middle third of a wide window).
void TGlSceneRenderer::ClearForWhole(TGlRenderTarget& target, const TSceneFrame& frame,
                                     const float clear[4]) {
  TPixelRect box = target.DrawnBox();
  for (const TSceneItem& item : frame.Items)
    if (const TPixelRect in = item.Bounds.Clipped(frame.Width, frame.Height); !in.Empty())
      box = box.Empty() ? in : box.Union(in);
  // What the target holds of the image (y down): its lowest rows and leftmost columns.
  const TPixelRect held{0, frame.Height - target.Rows(), target.Columns(), frame.Height};
  if (box.Contains(held) || !target.ClearPart(box, clear)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    target.Cleared();
  }
}

// An opaque colour written over what lies below is what blending it would give, for less work.
void TGlSceneRenderer::SetBlending(bool on) {
  if (on == blending_) return;
  if (on)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  blending_ = on;
}

void TGlSceneRenderer::Draw(TGlRenderTarget& target, const TSceneFrame& frame, const TDamage& damage,
                            const float clear[4]) {
  if (frame.MoreLights)
    log_.Once("la vue 3D a plus de " + std::to_string(scene_shaders::MaxLights) +
              " lumières ; les autres sont laissées de côté");
  if (damage.Empty()) return;
  glEnable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClearDepth(1);
  const bool drawing = program_.Ok() && !frame.Items.empty();
  if (drawing) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind counter-clockwise seen from outside, and the view matrix is a rotation (no mirror),
    // so GL's default front face holds.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    blending_ = true;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.Id());
    glUniformMatrix4fv(u_.ViewProjection, 1, GL_FALSE, &frame.ViewProjection.M[0][0]);
    glUniform3fv(u_.Viewpoint, 1, glm::value_ptr(SpecularViewpoint));
    glUniform1i(u_.LightCount, frame.LightCount);
    if (frame.LightCount > 0) {
      glUniform3fv(u_.ToLight, frame.LightCount, &frame.ToLight[0].R);
      glUniform3fv(u_.LightColour, frame.LightCount, &frame.LightColour[0].R);
    }
    glUniform1i(u_.Texture, 0);
    glActiveTexture(GL_TEXTURE0);
    sampler_.Bind();
    shownValid_ = false; // other programs drew since, and the texture unit is shared
  }
  // Where much of what the objects reach changed, all of the image is drawn again.
  const TPixelRect all{0, 0, damage.Width(), damage.Height()};
  const bool whole = !drawing || RedrawWhole(frame, damage);
  const std::span<const TPixelRect> rects = whole ? std::span(&all, 1) : std::span(damage.Rects());
  for (const TPixelRect& r : rects) {
    glScissor(r.X0, frame.Height - r.Y1, r.Width(), r.Height()); // GL counts rows from the bottom
    if (whole)
      ClearForWhole(target, frame, clear);
    else if (!target.ClearPart(r, clear))
      ClearInside(frame, r, clear);
    if (!drawing) continue;
    for (const TSceneItem& item : frame.Items) {
      if (!item.Bounds.Intersects(r)) continue;
      // A multisampled target's scissor lets a primitive reach the pixels just outside it.
      target.Drew(item.Bounds.Intersection(r.Grown(1)));
      const GLenum mode = item.Primitive == TScenePrimitive::Lines ? GL_LINES : GL_TRIANGLES;
      const glm::mat4 model = glm::make_mat4(&item.Model.M[0][0]);
      const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
      glUniformMatrix4fv(u_.Model, 1, GL_FALSE, &item.Model.M[0][0]);
      glUniformMatrix3fv(u_.NormalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
      glUniform1f(u_.Opacity, item.Opacity);
      SetBlending(!item.Opaque());
      const TGlMesh* mesh = MeshOf(item);
      for (int part = 0; part < item.Parts; ++part) {
        SetMaterial(item.Material[part]);
        mesh->Draw(mode, item.First[part], item.Count[part]);
      }
    }
  }
  glDisable(GL_SCISSOR_TEST);
  if (drawing) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    SetBlending(true); // as the window's pass expects it
    glBindVertexArray(0);
    sampler_.Unbind();
  }
}
