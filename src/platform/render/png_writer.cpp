// PNG output through libpng's simplified API, which needs no setjmp handling of our own.
#include "platform/render/png_writer.h"

#include <png.h>

#include <cstring>

// Checks that the pixel buffer fits the stated size before libpng reads it, writes it in one call,
// and passes on libpng's message on failure.
bool WritePng(const std::string& path, const TPixelImage& bitmap, std::string* error) {
  // Widened before multiplying: 40000 x 30000 x 4 would overflow an int.
  const std::size_t expected = std::size_t(bitmap.Width) * std::size_t(bitmap.Height) * 4;
  if (bitmap.Width <= 0 || bitmap.Height <= 0 || bitmap.Pixels.size() != expected) {
    if (error) *error = "the image is empty or its pixels do not match its size";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(bitmap.Width);
  image.height = png_uint_32(bitmap.Height);
  image.format = PNG_FORMAT_RGBA;
  // The zero stride means rows packed without gaps, which the size check has ensured.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, bitmap.Pixels.data(), 0, nullptr);
  if (!ok && error) *error = std::string(path) + ": " + image.message;
  png_image_free(&image);
  return ok != 0;
}
