// How the 3D view samples its images. On a GPU the texture's own filtering (trilinear, 8 x
// anisotropic) holds. On a software renderer every anisotropic lookup runs a much slower path,
// whatever the ratio, and costs about a third of a home-screen frame; the table is seen steeply
// enough there that plain trilinear filtering gives the same picture to within a level or two of 255
// here and there. Needs a current GL context.
#pragma once

#include <epoxy/gl.h>

class TGlViewSampler {
public:
  TGlViewSampler();
  ~TGlViewSampler();
  TGlViewSampler(const TGlViewSampler&) = delete;
  TGlViewSampler& operator=(const TGlViewSampler&) = delete;

  // Binds to texture unit 0 while the 3D view draws, or leaves the textures' own state (0: none).
  void Bind() const;
  void Unbind() const;

private:
  GLuint id_ = 0;
};

// True for Mesa's software renderers (llvmpipe, softpipe, swrast).
bool SoftwareRenderer();
