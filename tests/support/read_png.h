// Reads a PNG file into an RGBA8 bitmap (rows top to bottom), for tests that hold pictures: the GL
// tests' reference frames, and the fast tests that check a layout against them.
#pragma once

#include "platform/core/values.h"

#include <png.h>

#include <cstring>
#include <string>

inline bool ReadPng(const std::string& path, TPixelImage& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.Width = int(image.width);
  out.Height = int(image.height);
  out.Pixels.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}
