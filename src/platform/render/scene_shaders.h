// GLSL of the 3D view, as C++ raw strings. Lighting is per vertex and interpolated across each
// triangle: emissive + ambient, then per light a diffuse term and, on lit vertices, a specular term
// toward the fixed viewpoint; clamped, times the texture, times the opacity (premultiplied output).
#pragma once

namespace scene_shaders {

inline constexpr int MaxLights = 4;

inline constexpr const char* Vertex = R"glsl(
#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;          // the unit mesh to the world frame
uniform mat3 uNormalMatrix;   // inverse transpose of uModel's 3 x 3 part
uniform mat4 uViewProjection;
uniform bool uLit;            // false: the emissive colour alone (wire edges)
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform vec3 uDiffuse;
uniform vec3 uSpecular;
uniform float uShininess;
uniform int uLightCount;
uniform vec3 uToLight[4];     // unit direction toward each light
uniform vec3 uLightColour[4];
uniform vec3 uViewpoint;      // where the specular highlight is seen from
out vec3 vColour;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vUv = aUv;
  if (!uLit) {
    vColour = clamp(uEmissive, 0.0, 1.0);
    return;
  }
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 v = normalize(uViewpoint - world.xyz);
  vec3 c = uEmissive + uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l = uToLight[i];
    float lambert = max(0.0, dot(n, l));
    c += uLightColour[i] * lambert * uDiffuse;
    if (lambert > 0.0) {
      vec3 h = normalize(l + v);
      float facing = max(0.0, dot(n, h));
      c += (uShininess > 0.0 ? pow(facing, uShininess) : 1.0) * uSpecular;
    }
  }
  vColour = clamp(c, 0.0, 1.0);
}
)glsl";

inline constexpr const char* Fragment = R"glsl(
#version 330 core
in vec3 vColour;
in vec2 vUv;
uniform bool uTextured;
uniform sampler2D uTexture;   // premultiplied
uniform float uOpacity;
out vec4 fragColour;
void main() {
  vec4 c = vec4(vColour, 1.0);
  if (uTextured) c *= texture(uTexture, vUv);
  fragColour = c * uOpacity;
}
)glsl";

} // namespace scene_shaders
