// One recorded frame of a 3D view: the camera, the lights and every object as it is to be drawn, in
// drawing order, each with the device pixels of the image it may touch. Two frames in turn tell
// where the image changed. Plain data and arithmetic: no GL here, nothing of who records a frame
// or draws it. Items name what they draw by the scene's own things (its unit meshes, the bitmaps,
// the 3D text's shape); the renderer finds its GPU copies of them when it plays the frame.
#pragma once

#include "platform/controls/control.h"
#include "platform/frame/damage.h"
#include "platform/frame/frame_matrix.h"
#include "platform/scene/mesh.h"

#include <cstdint>
#include <string>
#include <vector>

class TObject3D;

// Lights a frame holds; the 3D shader takes as many.
inline constexpr int MaxSceneLights = 4;

struct TSceneColour {
  float R = 0, G = 0, B = 0;
  bool operator==(const TSceneColour&) const = default;
};

// The colours of one lit surface as the shader takes them.
struct TSceneMaterial {
  TSceneColour Emissive, Ambient, Diffuse, Specular;
  float Shininess = 0;
  bool Lit = true; // false: the emissive colour alone (wire edges)
  const TPixelImage* Texture = nullptr;
  std::uint64_t TextureContent = 0; // changes whenever the texture's pixels do
  bool TextureOpaque = false;       // every texel has full alpha
  bool operator==(const TSceneMaterial&) const = default;
};

// The 3D text's mesh as a frame needs it: its box and its index counts, front faces, back faces and
// walls in that order. Built by whoever holds the fonts (the renderer); Made changes whenever the
// mesh is built anew.
struct TTextShape {
  float Min[3] = {0, 0, 0}, Max[3] = {0, 0, 0};
  int Front = 0, Back = 0, Walls = 0;
  std::uint64_t Made = 0;
};

class TTextShapes {
public:
  virtual ~TTextShapes() = default;
  // The shape of text extruded to depth, null when there is none to draw (no font, no glyph).
  virtual const TTextShape* Shape(const std::string& text, float depth) = 0;
};

enum class TScenePrimitive : std::uint8_t { Triangles, Lines };

// One object as it is drawn: mesh, ranges, materials, transform, opacity, and the device pixels
// of the image it may touch (y down): its mesh's box there, as a rectangle and as eight corners.
struct TSceneItem {
  const TObject3D* Object = nullptr;
  const TUnitMesh* Mesh = nullptr;  // a shape's unit mesh, stretched by Model
  const TTextShape* Text = nullptr; // or the 3D text's mesh, as it was Made
  std::uint64_t TextMade = 0;
  TScenePrimitive Primitive = TScenePrimitive::Triangles;
  int Parts = 1; // the 3D text: front, back, walls
  int First[3] = {0, 0, 0}, Count[3] = {0, 0, 0};
  TSceneMaterial Material[3];
  TFrameMatrix Model;
  float Opacity = 1;
  TPixelRect Bounds;
  bool BoxInFront = false; // the whole box lies in front of the eye, so BoxCorners hold
  bool BoxInDepth = false; // and between the near and far planes: no part of it is clipped away
  bool WholeCube = false;  // the unit cube drawn whole: a convex solid, its outline covered by its faces
  TFrameVec2 BoxCorners[8];
  bool SameLook(const TSceneItem& o) const;
  // Nothing behind it shows through: its colour replaces what lies below, with no blending.
  bool Opaque() const;
};

// One recorded frame of a view, in a target of Width x Height device pixels.
struct TSceneFrame {
  int Width = 0, Height = 0;
  float Clear[4] = {0, 0, 0, 0}; // premultiplied
  TFrameMatrix ViewProjection;
  int LightCount = 0;
  TSceneColour ToLight[MaxSceneLights], LightColour[MaxSceneLights]; // ToLight: a direction
  bool MoreLights = false;       // the view had lights past MaxSceneLights, left out
  std::vector<TSceneItem> Items; // in drawing order; keeps its storage between frames
};

// The corners of the box lo..hi on a width x height image once toClip takes it to clip space (device
// pixels, y down, held to a million pixels); false when one of them lies behind the eye.
bool ProjectBox(const TFrameMatrix& toClip, const float lo[3], const float hi[3], int width, int height,
                TFrameVec2 corners[8]);

// Whether every corner of the box lo..hi lies between the near and far planes, by a little, once
// toClip takes it to clip space.
bool BoxWithinDepth(const TFrameMatrix& toClip, const float lo[3], const float hi[3]);

// The device pixels of a width x height image that the box lo..hi may touch once toClip takes it to
// clip space; the whole image when part of the box lies behind the eye.
TPixelRect ImageBounds(const TFrameMatrix& toClip, const float lo[3], const float hi[3], int width,
                       int height);
TPixelRect CornerBounds(const TFrameVec2 corners[8]); // the same from the projected corners

// Where the frame's image may show anything but transparent pixels once it is stretched by scale
// and moved to origin on a window (device pixels, y down): in bands of bandHeight of the window's
// rows, the columns the objects' projected boxes reach there (a box's picture is the convex hull of
// its corners), with the bounds' margin and a pixel more for the rounding. Rows nothing reaches are
// left out; the rectangles never overlap. All of the image when the clear colour is not transparent
// or a box reaches behind the eye.
void ImageCover(const TSceneFrame& frame, TFrameVec2 origin, TFrameVec2 scale, int bandHeight,
                std::vector<TPixelRect>& cover);

// Rectangles of a window (device pixels, y down) where the frame's image, moved to origin with one
// of its pixels a window pixel, surely has full alpha in every sample: a few bands of rows well
// inside the outline of a whole cube, when every object is opaque (a sample the outline holds is
// written opaque by the cube, or by an opaque object in front of it). Top to bottom, rows apart.
void ImageOpaque(const TSceneFrame& frame, TFrameVec2 origin, std::vector<TPixelRect>& opaque);

// The image's rows, counted from the bottom, up to the one above the highest object's pixels: a
// target holding only those shows the same image, its top row clear where it is read past.
int RowsReached(const TSceneFrame& frame);
// The same for columns, from the left, up to the one right of the rightmost object's pixels.
int ColumnsReached(const TSceneFrame& frame);

// The damage is better redrawn by clearing and drawing every object whole than rectangle by
// rectangle: it is all of the image, or more than two fifths of the box that holds every object's
// bounds, whose pixels the whole redraw shades.
bool RedrawWhole(const TSceneFrame& frame, const TDamage& damage);

// Adds to damage the parts of the image where now differs from before (everything when the camera,
// the lights, the clear colour or the size changed).
void CompareFrames(const TSceneFrame& before, const TSceneFrame& now, TDamage& damage);
