// Texture uploads. Sizes the driver cannot hold are refused before GL is asked, since an oversized
// glTexImage2D fails silently on some drivers and takes the whole frame's memory on others.
#include "platform/render/gl_texture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

bool SizeFits(TGlLog& log, const std::string& name, int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > 0 && height > 0 && width <= maxSize && height <= maxSize) return true;
  log.Once("la texture « " + name + " » de " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels ne peut pas être faite, elle est laissée de côté");
  return false;
}

// The next smaller level of a mipmap chain, as GL's own generation makes it: each texel a linear
// filtering of the larger level at the texel's centre, which for even sizes is the mean of 2 x 2.
void HalfSize(const std::uint8_t* src, int width, int height, int channels, std::uint8_t* dst, int& w,
              int& h) {
  w = std::max(1, width / 2);
  h = std::max(1, height / 2);
  const std::size_t row = std::size_t(width) * std::size_t(channels);
  if (width % 2 == 0 && height % 2 == 0) {
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* a = src + std::size_t(2 * y) * row;
      const std::uint8_t* c = a + row;
      std::uint8_t* out = dst + std::size_t(y) * std::size_t(w) * std::size_t(channels);
      for (int x = 0; x < w; ++x, a += 2 * channels, c += 2 * channels)
        for (int k = 0; k < channels; ++k)
          *out++ = std::uint8_t((a[k] + a[k + channels] + c[k] + c[k + channels] + 2) / 4);
    }
    return;
  }
  struct TTap {
    int I0 = 0, I1 = 0;
    float F = 0;
  };
  const auto taps = [](int i, int from, int to) {
    const double t = (i + 0.5) * double(from) / to - 0.5;
    TTap tap;
    tap.I0 = std::clamp(int(std::floor(t)), 0, from - 1);
    tap.I1 = std::min(tap.I0 + 1, from - 1);
    tap.F = float(std::clamp(t - std::floor(t), 0.0, 1.0));
    return tap;
  };
  for (int y = 0; y < h; ++y) {
    const TTap ty = taps(y, height, h);
    const std::uint8_t* r0 = src + std::size_t(ty.I0) * row;
    const std::uint8_t* r1 = src + std::size_t(ty.I1) * row;
    std::uint8_t* out = dst + std::size_t(y) * std::size_t(w) * std::size_t(channels);
    for (int x = 0; x < w; ++x) {
      const TTap tx = taps(x, width, w);
      for (int k = 0; k < channels; ++k) {
        const std::size_t i0 = std::size_t(tx.I0) * std::size_t(channels) + std::size_t(k),
                          i1 = std::size_t(tx.I1) * std::size_t(channels) + std::size_t(k);
        const float top = r0[i0] + (r0[i1] - r0[i0]) * tx.F, bottom = r1[i0] + (r1[i1] - r1[i0]) * tx.F;
        *out++ = std::uint8_t(top + (bottom - top) * ty.F + 0.5f);
      }
    }
  }
}

// Uploads level 0 from pixels (rowLength pixels a row) and, when asked, the smaller levels made on
// the CPU: the driver's own generation would compile shaders for it, which costs more at start-up
// than the whole chain here.
GLuint Upload(TGlLog& log, const std::string& name, GLint internalFormat, GLenum format, int channels,
              int width, int height, int rowLength, const std::uint8_t* pixels, bool mipmaps) {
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
    // Each level made from the one before: level 0 as given (packed tightly first when it is not),
    // the others in two buffers the size of level 1, taking turns.
    std::vector<std::uint8_t> packed;
    const std::uint8_t* from = pixels;
    if (rowLength != width) {
      packed.resize(std::size_t(width) * std::size_t(height) * std::size_t(channels));
      for (int y = 0; y < height; ++y)
        std::copy_n(pixels + std::size_t(y) * std::size_t(rowLength) * std::size_t(channels),
                    std::size_t(width) * std::size_t(channels),
                    packed.begin() +
                        std::ptrdiff_t(std::size_t(y) * std::size_t(width) * std::size_t(channels)));
      from = packed.data();
    }
    const std::size_t levelOne =
        std::size_t(std::max(1, width / 2)) * std::size_t(std::max(1, height / 2)) * std::size_t(channels);
    std::vector<std::uint8_t> buffers[2] = {std::vector<std::uint8_t>(levelOne),
                                            std::vector<std::uint8_t>(levelOne)};
    int w = width, h = height;
    for (int i = 1; w > 1 || h > 1; ++i) {
      std::uint8_t* to = buffers[i % 2].data();
      HalfSize(from, w, h, channels, to, w, h);
      glTexImage2D(GL_TEXTURE_2D, i, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, to);
      from = to;
    }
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
    log.Once("la texture « " + name + " » est refusée par le pilote, elle est laissée de côté");
    glDeleteTextures(1, &id);
    id = 0;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

} // namespace

TGlTexture::~TGlTexture() {
  if (id_) glDeleteTextures(1, &id_);
}

TGlTexture::TGlTexture(TGlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_), opaque_(other.opaque_) {
}

TGlTexture& TGlTexture::operator=(TGlTexture&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
    opaque_ = other.opaque_;
  }
  return *this;
}

TGlTexture TGlTexture::FromBitmap(TGlLog& log, const std::string& name, const TPixelImage& bitmap) {
  TGlTexture t;
  if (bitmap.Pixels.size() != std::size_t(bitmap.Width) * std::size_t(bitmap.Height) * 4 ||
      !SizeFits(log, name, bitmap.Width, bitmap.Height))
    return t;
  // An opaque image is its own premultiplied form; only translucent ones need a copy.
  bool opaque = true;
  for (std::size_t i = 3; opaque && i < bitmap.Pixels.size(); i += 4)
    opaque = bitmap.Pixels[i] == 255;
  std::vector<std::uint8_t> premultiplied;
  if (!opaque) {
    premultiplied = bitmap.Pixels;
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
      const unsigned a = premultiplied[i + 3];
      for (std::size_t k = 0; k < 3; ++k)
        premultiplied[i + k] = std::uint8_t((premultiplied[i + k] * a + 127) / 255);
    }
  }
  t.id_ = Upload(log, name, GL_RGBA8, GL_RGBA, 4, bitmap.Width, bitmap.Height, bitmap.Width,
                 opaque ? bitmap.Pixels.data() : premultiplied.data(), true);
  if (t.id_) t.width_ = bitmap.Width, t.height_ = bitmap.Height, t.opaque_ = opaque;
  return t;
}

TGlTexture TGlTexture::FromCoverage(TGlLog& log, const std::string& name, int width, int height, int pitch,
                                    const std::uint8_t* bytes, bool mipmaps) {
  TGlTexture t;
  if (!bytes || pitch < width || !SizeFits(log, name, width, height)) return t;
  t.id_ = Upload(log, name, GL_R8, GL_RED, 1, width, height, pitch, bytes, mipmaps);
  if (t.id_) t.width_ = width, t.height_ = height;
  return t;
}
