// Texture uploads. Sizes the driver cannot hold are refused before GL is asked, since an oversized
// glTexImage2D fails silently on some drivers and takes the whole frame's memory on others.
#include "platform/render/gl_texture.h"

#include <utility>
#include <vector>

namespace {

bool SizeFits(TGlLog& log, const std::string& name, int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > 0 && height > 0 && width <= maxSize && height <= maxSize) return true;
  log.Once("texture '" + name + "' of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels cannot be made, skipped");
  return false;
}

GLuint Upload(TGlLog& log, const std::string& name, GLint internalFormat, GLenum format, int width,
              int height, int rowLength, const void* pixels, bool mipmaps) {
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The tipped-back table is seen at a grazing angle: plain mipmapping would blur it lengthwise.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
      GLfloat most = 1;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, most < 8 ? most : 8);
    }
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  if (glGetError() != GL_NO_ERROR) {
    log.Once("texture '" + name + "' was refused by the driver, skipped");
    glDeleteTextures(1, &id);
    id = 0;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

} // namespace

TGpuTexture::~TGpuTexture() {
  if (id_) glDeleteTextures(1, &id_);
}

TGpuTexture::TGpuTexture(TGpuTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

TGpuTexture& TGpuTexture::operator=(TGpuTexture&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

TGpuTexture TGpuTexture::FromBitmap(TGlLog& log, const std::string& name, const TBitmap& bitmap) {
  TGpuTexture t;
  if (bitmap.Pixels.size() != std::size_t(bitmap.Width) * std::size_t(bitmap.Height) * 4 ||
      !SizeFits(log, name, bitmap.Width, bitmap.Height))
    return t;
  std::vector<std::uint8_t> premultiplied(bitmap.Pixels);
  for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
    const unsigned a = premultiplied[i + 3];
    for (std::size_t k = 0; k < 3; ++k)
      premultiplied[i + k] = std::uint8_t((premultiplied[i + k] * a + 127) / 255);
  }
  t.id_ = Upload(log, name, GL_RGBA8, GL_RGBA, bitmap.Width, bitmap.Height, bitmap.Width,
                 premultiplied.data(), true);
  if (t.id_) t.width_ = bitmap.Width, t.height_ = bitmap.Height;
  return t;
}

TGpuTexture TGpuTexture::FromCoverage(TGlLog& log, const std::string& name, int width, int height, int pitch,
                                      const std::uint8_t* bytes, bool mipmaps) {
  TGpuTexture t;
  if (!bytes || pitch < width || !SizeFits(log, name, width, height)) return t;
  t.id_ = Upload(log, name, GL_R8, GL_RED, width, height, pitch, bytes, mipmaps);
  if (t.id_) t.width_ = width, t.height_ = height;
  return t;
}
