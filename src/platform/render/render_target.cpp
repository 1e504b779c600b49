// Framebuffers for the 3D image: a colour texture (multisample or plain) and a depth renderbuffer
// of the same sample count.
#include "platform/render/render_target.h"

#include <algorithm>
#include <string>

TGlRenderTarget::~TGlRenderTarget() {
  Release();
}

void TGlRenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = depth_ = fbo_ = 0;
  samples_ = 0;
}

bool TGlRenderTarget::Prepare(TGlLog& log, int width, int height, int columns, int rows, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  columns = std::clamp(columns, 1, width);
  rows = std::clamp(rows, 1, height);
  if (maxSamples_ == 0) {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    GLint textureSamples = 1;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &textureSamples);
    maxSamples_ = std::max(1, int(std::min(maxSamples_, textureSamples)));
  }
  samples = std::clamp(samples, 1, int(maxSamples_));
  if (width == width_ && height == height_ && columns == columns_ && rows == rows_ && samples == requested_ &&
      (Ok() || samples_ < 0))
    return false;
  Release();
  width_ = width;
  height_ = height;
  columns_ = columns;
  rows_ = rows;
  requested_ = samples;

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &texture_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  samples_ = 1;
  if (samples > 1) {
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture_);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, columns, rows, GL_TRUE);
    GLint given = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &given);
    samples_ = std::max(1, int(given));
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, columns, rows);
  } else {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, columns, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, columns, rows);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Storage the driver could not give (too large, out of memory) is refused as a whole.
  const bool stored = glGetError() == GL_NO_ERROR;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                         samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = stored && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (!complete) {
    log.Once("l'image de " + std::to_string(columns) + " x " + std::to_string(rows) + " de la vue 3D à " +
             std::to_string(samples) + " échantillons ne peut pas être faite, la vue n'est pas dessinée");
    Release();
    samples_ = -1; // remembered as refused: asking again every frame would only fail again
  }
  return true;
}

bool TGlRenderTarget::Keeps(int width, int height, int samples) const {
  return maxSamples_ > 0 && std::max(width, 1) == width_ && std::max(height, 1) == height_ &&
         std::clamp(samples, 1, int(maxSamples_)) == requested_ && (Ok() || samples_ < 0);
}

void TGlRenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}
