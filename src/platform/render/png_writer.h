// Writes a bitmap as a PNG file (screenshots, test evidence). No image is ever read back by the
// game; this is for people and tools to look at. Knows nothing of OpenGL.
#pragma once

#include "platform/controls/control.h"

#include <string>

// Straight RGBA8, rows top to bottom, as the renderer reads them back. False, with the reason in
// error when given, when the file cannot be written or the bitmap is malformed.
bool WritePng(const std::string& path, const TPixelImage& bitmap, std::string* error = nullptr);
