// Recording a view's frame: per object pick the unit mesh (or the text's shape), stretch it, take
// its materials and where it lands on the image.
#include "platform/frame/scene_recorder.h"

#include "platform/frame/colour_channels.h"
#include "platform/scene/camera.h"
#include "platform/scene/meshes.h"

namespace {

// Flattens a 3D view into one frame's list of draw items. Record fills in the size, camera and
// lights, then starts the view's traversal, which calls back into DrawObject, and that appends
// items through recording_. DrawObject needs the frame's size and ViewProjection already set,
// since it projects each object's box at once. Mesh boxes and texture scans are cached in the
// recorder across frames.
TSceneColour Rgb(TColour colour) {
  float c[4];
  ColourChannels(colour, c);
  return {c[0], c[1], c[2]};
}

} // namespace

// The frame's Clear colour is not touched here and keeps whatever the caller left in it.
void TSceneRecorder::Record(TViewport3D& view, int width, int height, TSceneFrame& frame) {
  frame.Width = width;
  frame.Height = height;
  frame.ViewProjection = CameraProjection(view.Width(), view.Height(), view.NarrowestAspect) * CameraView();
  frame.LightCount = 0;
  frame.MoreLights = false;
  for (const auto& child : view.Children()) {
    const TObject3D* object = child->AsObject3D();
    if (!object || object->Kind() != TShapeKind::Light) continue;
    const auto* light = static_cast<const TLight*>(object);
    if (!light->Enabled) continue;
    // Tested after the Enabled check, so switched-off lights take no slot: with five lights on,
    // the first four children are kept and the fifth only sets MoreLights.
    if (frame.LightCount == MaxSceneLights) {
      frame.MoreLights = true;
      break;
    }
    const TPoint3 shine = light->ShineDirection();
    // Negated because the frame stores the direction towards the light: a shine of (0, 0, 1) is
    // kept as (0, 0, -1).
    frame.ToLight[frame.LightCount] = {-shine.X, -shine.Y, -shine.Z};
    frame.LightColour[frame.LightCount] = Rgb(light->Color);
    ++frame.LightCount;
  }
  frame.Items.clear();
  struct TRecording { // ends with the traversal, also when it throws
    TSceneFrame*& Slot;
    ~TRecording() { Slot = nullptr; }
  } recording{recording_};
  recording_ = &frame;
  view.RenderFrame(this);
}

// The reference stays valid while other meshes are added, since a std::map never moves its
// entries. A mesh without vertices keeps an all-zero box.
const TSceneRecorder::TBox& TSceneRecorder::BoxOf(const TUnitMesh& mesh) {
  auto [it, added] = boxes_.try_emplace(&mesh);
  if (added)
    for (std::size_t i = 0; i < mesh.Vertices.size(); ++i) {
      const float p[3] = {mesh.Vertices[i].PX, mesh.Vertices[i].PY, mesh.Vertices[i].PZ};
      for (int k = 0; k < 3; ++k) {
        // The first vertex seeds both bounds; otherwise the initial zeros would count as a point,
        // and X values from 2 to 5 would give a minimum of 0.
        it->second.Min[k] = i == 0 || p[k] < it->second.Min[k] ? p[k] : it->second.Min[k];
        it->second.Max[k] = i == 0 || p[k] > it->second.Max[k] ? p[k] : it->second.Max[k];
      }
    }
  return it->second;
}

TSceneMaterial TSceneRecorder::MaterialOf(const TLightMaterialSource& m) {
  TSceneMaterial s;
  s.Emissive = Rgb(m.Emissive);
  s.Ambient = Rgb(m.Ambient);
  s.Diffuse = Rgb(m.Diffuse);
  s.Specular = Rgb(m.Specular);
  s.Shininess = float(m.Shininess);
  if (const TPixelImage* b = m.Texture; b && b->Width > 0 && b->Height > 0) {
    TBitmapLook& look = bitmaps_[b];
    // A new entry has width 0 and the bitmap's is positive, so the first sight of a bitmap is
    // scanned too.
    if (look.Data != b->Pixels.data() || look.Width != b->Width || look.Height != b->Height) {
      look.Data = b->Pixels.data();
      look.Width = b->Width;
      look.Height = b->Height;
      // One counter serves all bitmaps, so no two scans share a number, and 0 is left for
      // materials without a texture.
      look.Content = ++bitmapLooks_;
      look.Opaque = true;
      // Steps over the alpha bytes and stops at the first one below 255: with alphas 255, 128, 255
      // it reads bytes 3 and 7 only.
      for (std::size_t i = 3; look.Opaque && i < b->Pixels.size(); i += 4)
        look.Opaque = b->Pixels[i] == 255;
    }
    s.Texture = b;
    s.TextureContent = look.Content;
    s.TextureOpaque = look.Opaque;
  }
  return s;
}

// Works only while Record runs, when recording_ is set. The opacity test is written so that NaN is
// refused as well.
void TSceneRecorder::DrawObject(const TObject3D& object, const TMatrix4& absolute, float absoluteOpacity) {
  // Nothing to see, and a fully transparent object must not hide what lies behind it in depth.
  if (!recording_ || !(absoluteOpacity > 0)) return;
  const TShapeKind kind = object.Kind();
  if (kind == TShapeKind::Dummy || kind == TShapeKind::Light) return;
  const TLightMaterialSource& material = object.MaterialSource ? *object.MaterialSource : defaultMaterial_;

  TSceneItem item;
  item.Object = &object;
  item.Opacity = absoluteOpacity;
  const float *lo = nullptr, *hi = nullptr;
  if (kind == TShapeKind::Text3D) {
    const auto& text = static_cast<const TText3D&>(object);
    const TTextShape* shape = texts_ ? texts_->Shape(text.Text(), text.Depth()) : nullptr;
    if (!shape) return;
    item.Text = shape;
    item.TextMade = shape->Made;
    item.Model = ColumnMajor(absolute); // the letters keep the font's size: no stretching
    item.Parts = 3;
    // The parts lie one after another in the index list: with 30 front and 30 back indices they
    // start at 0, 30 and 60.
    item.First[1] = shape->Front;
    item.First[2] = shape->Front + shape->Back;
    item.Count[0] = shape->Front;
    item.Count[1] = shape->Back;
    item.Count[2] = shape->Walls;
    const TLightMaterialSource* back = text.BackFaceMaterial ? text.BackFaceMaterial : &material;
    const TLightMaterialSource* shaft = text.SideWallMaterial ? text.SideWallMaterial : &material;
    item.Material[0] = MaterialOf(material);
    // Compared by address, so a text with one material for all its parts converts it once.
    item.Material[1] = back == &material ? item.Material[0] : MaterialOf(*back);
    item.Material[2] = shaft == back ? item.Material[1] : MaterialOf(*shaft);
    lo = shape->Min;
    hi = shape->Max;
  } else {
    const TUnitMesh* unit = UnitMeshOf(object);
    if (!unit) return;
    item.Mesh = unit;
    // Scaling stands on the left to act first, in the object's own axes, before absolute turns and
    // moves it.
    item.Model = ColumnMajor(TMatrix4::Scaling({object.Width(), object.Height(), object.Depth()}) * absolute);
    item.Count[0] = int(unit->Indices.size());
    if (kind == TShapeKind::StrokeCube) {
      float c[4];
      ColourChannels(static_cast<const TStrokeCube&>(object).Color, c);
      item.Primitive = TScenePrimitive::Lines;
      item.Material[0].Lit = false;
      item.Material[0].Emissive = {c[0], c[1], c[2]};
      // The stroke colour's own alpha joins the opacity: 0.5 of each gives 0.25.
      item.Opacity = absoluteOpacity * c[3];
    } else {
      item.Material[0] = MaterialOf(material);
    }
    const TBox& box = BoxOf(*unit);
    lo = box.Min;
    hi = box.Max;
  }
  // The mesh's box through the model and the camera onto the image.
  const TSceneFrame& f = *recording_;
  const TFrameMatrix toClip = f.ViewProjection * item.Model;
  item.BoxInFront = ProjectBox(toClip, lo, hi, f.Width, f.Height, item.BoxCorners);
  // The depth test runs only for a box in front of the eye, so BoxInDepth implies BoxInFront.
  item.BoxInDepth = item.BoxInFront && BoxWithinDepth(toClip, lo, hi);
  item.WholeCube = kind == TShapeKind::Cube;
  // With a corner behind the eye the projected corners do not hold, so the item claims the whole
  // image.
  item.Bounds = item.BoxInFront ? CornerBounds(item.BoxCorners) : TPixelRect{0, 0, f.Width, f.Height};
  recording_->Items.push_back(item);
}
