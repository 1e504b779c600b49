// GLSL of the 2D painter, as C++ raw strings. Every shape is one quad in client pixels; edges are
// anti-aliased from a signed distance, so capsule ends and rounded corners cost no extra geometry.
// All output is premultiplied alpha, the convention of the whole window.
#pragma once

namespace painter_shaders {

// Corners (0,0)..(1,1) of the quad, placed on uRect (x, y, width, height) in client pixels, y down.
inline constexpr const char* QuadVertex = R"glsl(
#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec4 uUv;        // u0, v0, u1, v1 across the quad
uniform vec2 uViewSize;  // the client area in pixels
out vec2 vPixel;         // client pixels
out vec2 vUv;
void main() {
  vPixel = uRect.xy + aCorner * uRect.zw;
  vUv = mix(uUv.xy, uUv.zw, aCorner);
  vec2 ndc = vPixel / uViewSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)glsl";

// A rounded rectangle (radius 0: square corners; half the height: a capsule) with a fill that is
// solid or a vertical gradient, and an outline lying inside the edge. Colours are straight alpha.
inline constexpr const char* ShapeFragment = R"glsl(
#version 330 core
in vec2 vPixel;
uniform vec4 uShape;        // the shape's rectangle: x, y, width, height
uniform float uRadius;
uniform vec4 uFillTop;      // at the top edge
uniform vec4 uFillBottom;   // at the bottom edge
uniform vec4 uStroke;
uniform float uStrokeWidth;
uniform float uOpacity;
uniform float uScale;       // device pixels per client pixel, for one-device-pixel edges
out vec4 fragColour;

float Coverage(float distance) { return clamp(0.5 - distance * uScale, 0.0, 1.0); }

void main() {
  vec2 half_ = uShape.zw * 0.5;
  vec2 p = vPixel - (uShape.xy + half_);
  float r = min(uRadius, min(half_.x, half_.y));
  vec2 q = abs(p) - half_ + r;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float outer = Coverage(d);
  float inner = uStrokeWidth > 0.0 ? Coverage(d + uStrokeWidth) : outer;
  float t = clamp((vPixel.y - uShape.y) / max(uShape.w, 1e-6), 0.0, 1.0);
  vec4 fill = mix(uFillTop, uFillBottom, t);
  vec4 colour = vec4(fill.rgb * fill.a, fill.a) * inner +
                vec4(uStroke.rgb * uStroke.a, uStroke.a) * (outer - inner);
  fragColour = colour * uOpacity;
}
)glsl";

// The inside of such a shape, where neither its edge, its corners nor its outline reach: the fill
// alone, worked out as the shape's program works it out there (its coverages are exactly 1 and its
// outline's weight exactly 0), so the pixels are the same for a fraction of the work.
inline constexpr const char* ShapeInsideFragment = R"glsl(
#version 330 core
in vec2 vPixel;
uniform vec4 uShape;
uniform vec4 uFillTop;
uniform vec4 uFillBottom;
uniform float uOpacity;
out vec4 fragColour;
void main() {
  float t = clamp((vPixel.y - uShape.y) / max(uShape.w, 1e-6), 0.0, 1.0);
  vec4 fill = mix(uFillTop, uFillBottom, t);
  fragColour = vec4(fill.rgb * fill.a, fill.a) * uOpacity;
}
)glsl";

// A texture on the quad: premultiplied colour (images, the 3D view's image), or an 8-bit coverage
// mask tinted with one straight colour (text, the controls' marks).
inline constexpr const char* TextureFragment = R"glsl(
#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uMask;
uniform vec4 uTint;
uniform float uOpacity;
out vec4 fragColour;
void main() {
  vec4 texel = texture(uTexture, vUv);
  vec4 colour = uMask ? vec4(uTint.rgb * uTint.a, uTint.a) * texel.r : texel;
  fragColour = colour * uOpacity;
}
)glsl";

// The 3D view's image, one texel per framebuffer pixel where sizes agree: a plain texture, or a
// multisampled one whose samples are averaged as a resolve would. uOrigin: the quad's bottom-left
// corner in framebuffer pixels (xy) and image texels per framebuffer pixel (zw).
inline constexpr const char* ViewFragment = R"glsl(
#version 330 core
uniform sampler2D uImage;
uniform vec4 uOrigin;
uniform float uOpacity;
out vec4 fragColour;
void main() {
  ivec2 texel = min(ivec2((gl_FragCoord.xy - uOrigin.xy) * uOrigin.zw), textureSize(uImage, 0) - 1);
  fragColour = texelFetch(uImage, texel, 0) * uOpacity;
}
)glsl";

// The same from a multisampled image; the program is made once per sample count, with SAMPLES
// defined after the version line, so the loop has a constant count the compiler unrolls.
inline constexpr const char* ViewFragmentMultisampleBody = R"glsl(
uniform sampler2DMS uImage;
uniform vec4 uOrigin;
uniform float uOpacity;
out vec4 fragColour;
void main() {
  ivec2 texel = min(ivec2((gl_FragCoord.xy - uOrigin.xy) * uOrigin.zw), textureSize(uImage) - 1);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < SAMPLES; ++i)
    sum += texelFetch(uImage, texel, i);
  fragColour = sum / float(SAMPLES) * uOpacity;
}
)glsl";

} // namespace painter_shaders
