// Framebuffers for the 3D image. The single-sample target draws straight into the texture; the
// multisampled one draws into renderbuffers and blits into it.
#include "platform/render/render_target.h"

#include <algorithm>
#include <string>

TRenderTarget::~TRenderTarget() {
  Release();
}

void TRenderTarget::Release() {
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msColour_) glDeleteRenderbuffers(1, &msColour_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveDepth_) glDeleteRenderbuffers(1, &resolveDepth_);
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = resolveFbo_ = resolveDepth_ = msFbo_ = msColour_ = msDepth_ = 0;
  samples_ = 0;
}

bool TRenderTarget::Prepare(TGlLog& log, int width, int height, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::clamp(samples, 1, std::max(1, int(maxSamples)));
  if (width == width_ && height == height_ && samples == requested_ && (Ok() || samples_ < 0)) return false;
  Release();
  width_ = width;
  height_ = height;
  requested_ = samples;

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  if (samples == 1) {
    glGenRenderbuffers(1, &resolveDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  samples_ = 1;
  if (complete && samples > 1) {
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glGenRenderbuffers(1, &msColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    GLint given = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    samples_ = int(given);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (!complete) {
    log.Once("the 3D view's " + std::to_string(width) + " x " + std::to_string(height) + " image at " +
             std::to_string(samples) + " samples cannot be made, the view is not drawn");
    Release();
    samples_ = -1; // remembered as refused: asking again every frame would only fail again
  }
  return true;
}

void TRenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, msFbo_ ? msFbo_ : resolveFbo_);
  glViewport(0, 0, width_, height_);
}

void TRenderTarget::Resolve() const {
  if (!msFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
