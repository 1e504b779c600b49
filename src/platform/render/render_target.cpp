// Framebuffers for the 3D image: a colour and a depth texture (multisample or plain) of the same
// sample count.
#include "platform/render/render_target.h"

#include <algorithm>
#include <string>

// Holds the textures and framebuffer a 3D view is drawn into, and rebuilds them only when the
// wanted size or sample count changes. Prepare comes first; BindForDrawing and ClearPart then work
// on what it made. The stored image, columns by rows, may be smaller than the view and is its
// bottom left part. samples_ also carries the state: 0 for nothing made, -1 for a refused request,
// otherwise the samples per pixel.
TGlRenderTarget::~TGlRenderTarget() {
  Release();
}

// The names go back to 0, so a second call deletes nothing. The remembered sizes stay, which
// Prepare needs to recognise a refused request.
void TGlRenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = depth_ = fbo_ = 0;
  samples_ = 0;
}

// True means the old image is gone and has to be drawn anew, or that this request was just
// refused; false means nothing changed.
bool TGlRenderTarget::Prepare(TGlLog& log, int width, int height, int columns, int rows, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  columns = std::clamp(columns, 1, width);
  rows = std::clamp(rows, 1, height);
  // The limits are asked for once, at the first call, when a context must be current. The smaller
  // one counts, since the colour is a texture.
  if (maxSamples_ == 0) {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    GLint textureSamples = 1;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &textureSamples);
    maxSamples_ = std::max(1, int(std::min(maxSamples_, textureSamples)));
    clearsTextures_ = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_clear_texture");
  }
  samples = std::clamp(samples, 1, int(maxSamples_));
  // Compares with the count requested, not the one given: a driver may answer 3 with 4, and
  // comparing with that would rebuild the image on every call.
  if (width == width_ && height == height_ && columns == columns_ && rows == rows_ && samples == requested_ &&
      (Ok() || samples_ < 0))
    return false;
  Release();
  width_ = width;
  height_ = height;
  columns_ = columns;
  rows_ = rows;
  requested_ = samples;
  ForgetDrawn();

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  // Old errors are taken out first, so the check after the allocation sees only its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &texture_);
  glGenTextures(1, &depth_);
  samples_ = 1;
  if (samples > 1) {
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture_);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, columns, rows, GL_TRUE);
    GLint given = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &given);
    samples_ = std::max(1, int(given));
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, depth_);
    // Sample count and fixed sample locations must be the same as the colour texture's, or the
    // framebuffer would be incomplete.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_DEPTH_COMPONENT24, columns, rows, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  } else {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, columns, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter expects mipmaps; without this the texture, which has one level, would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, columns, rows, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Storage the driver could not give (too large, out of memory) is refused as a whole.
  const bool stored = glGetError() == GL_NO_ERROR;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                         samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, texture_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                         samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, depth_, 0);
  const bool complete = stored && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (!complete) {
    log.Once("l'image de " + std::to_string(columns) + " x " + std::to_string(rows) + " de la vue 3D à " +
             std::to_string(samples) + " échantillons ne peut pas être faite, la vue n'est pas dessinée");
    // Release sets samples_ to 0, so the mark for a refusal has to come after it. Another size or
    // count is tried afresh.
    Release();
    samples_ = -1; // remembered as refused: asking again every frame would only fail again
  }
  return true;
}

// Leaves out columns and rows, so a true answer does not promise that Prepare will keep the image.
// Before the first Prepare it is false.
bool TGlRenderTarget::Keeps(int width, int height, int samples) const {
  return maxSamples_ > 0 && std::max(width, 1) == width_ && std::max(height, 1) == height_ &&
         std::clamp(samples, 1, int(maxSamples_)) == requested_ && (Ok() || samples_ < 0);
}

void TGlRenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  // The viewport spans the whole view even when less is stored, so the scale of the picture stays
  // the same and GL drops what falls outside.
  glViewport(0, 0, width_, height_);
}

bool TGlRenderTarget::ClearPart(const TPixelRect& r, const float clear[4]) {
  // Channels of 0 or 1 only: the driver's two clears might round others differently.
  const auto exact = [](float c) { return c == 0 || c == 1; };
  // On false nothing has been touched, and the caller has to clear in another way.
  if (!clearsTextures_ || !Ok() || !std::all_of(clear, clear + 4, exact)) return false;
  const TPixelRect part = r.Clipped(width_, height_);
  // drawn_ is emptied only when the part holds all of it; after a partial clear it stays as it was
  // and may be larger than needed.
  if (!drawn_.Empty() && part.Contains(drawn_)) drawn_ = {};
  // GL counts rows from the bottom; what the target does not hold needs no clearing.
  const TPixelRect held =
      TPixelRect{part.X0, height_ - part.Y1, part.X1, height_ - part.Y0}.Clipped(columns_, rows_);
  // In a view 600 high with 400 rows stored, rows 100 to 300 from the top are 300 to 500 from the
  // bottom, of which 300 to 400 are held.
  if (held.Empty()) return true;
  const float far = 1;
  glClearTexSubImage(texture_, 0, held.X0, held.Y0, 0, held.Width(), held.Height(), 1, GL_RGBA, GL_FLOAT,
                     clear);
  glClearTexSubImage(depth_, 0, held.X0, held.Y0, 0, held.Width(), held.Height(), 1, GL_DEPTH_COMPONENT,
                     GL_FLOAT, &far);
  return true;
}
