/*
 * Overrides the filtering of textures on unit 0 with a plain trilinear sampler when a software
 * renderer draws; elsewhere id_ stays 0, and binding, unbinding and destruction do nothing.
 */
#include "platform/render/view_sampler.h"

#include <cstring>
#include <initializer_list>

bool SoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null when no context is current; that counts as not being a software
  // renderer.
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast"})
    if (std::strstr(name, software)) return true;
  return false;
}

TGlViewSampler::TGlViewSampler() {
  if (!SoftwareRenderer()) return;
  glGenSamplers(1, &id_);
  // As the images' textures are made (gl_texture.cpp), less the anisotropy.
  glSamplerParameteri(id_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(id_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(id_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(id_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

TGlViewSampler::~TGlViewSampler() {
  if (id_) glDeleteSamplers(1, &id_);
}

void TGlViewSampler::Bind() const {
  if (id_) glBindSampler(0, id_);
}

void TGlViewSampler::Unbind() const {
  if (id_) glBindSampler(0, 0);
}
