// The 3D text's solid: one line of text in the regular sans-serif face, filled front and back and
// extruded into side walls, in the text object's own unit frame. Plain mesh data built on the CPU
// (GLU's tessellator needs no OpenGL context); knows nothing of the scene objects that show it.
#pragma once

#include "platform/render/font.h"
#include "platform/scene/mesh.h"

#include <string_view>

// One line of text, one em = unitsPerEm units, depth units deep. The ink box is centred on x = 0; the
// face's line box (ascender to descender) is centred on y = 0, so the baseline does not move when the
// text changes. Glyph up is the object's -Y (up on screen). The front face lies at z = -depth / 2
// facing -Z (towards the viewer), the back face at z = +depth / 2 facing +Z, and flat-shaded side
// walls join them along every outline edge. Triangles come in that order: front, back, walls.
// An empty text or a non-positive size or depth gives an empty mesh; text the face lacks draws
// its missing-glyph box.
TUnitMesh BuildText3DMesh(TFontLibrary& fonts, std::string_view utf8, float unitsPerEm = 12,
                          float depth = 0.3f);
