// First light: clears the window to the background's gradient colour. The full renderer replaces it.
#include "platform/render/window_renderer.h"

#include "platform/scene/viewport3d.h"

#include <epoxy/gl.h>

struct TWindowRenderer::TImpl {};

TWindowRenderer::TWindowRenderer() : impl_(std::make_unique<TImpl>()) {}
TWindowRenderer::~TWindowRenderer() = default;

namespace {
void RenderScenes(TControl& control) {
  for (const auto& child : control.Children()) {
    if (auto* view = dynamic_cast<TViewport3D*>(child.get())) {
      if (view->NeedsRedraw()) view->RenderFrame(nullptr);
    }
    if (auto* c = dynamic_cast<TControl*>(child.get())) RenderScenes(*c);
  }
}
} // namespace

void TWindowRenderer::DrawForm(TForm& form, int pixelWidth, int pixelHeight) {
  glViewport(0, 0, pixelWidth, pixelHeight);
  glClearColor(0.0f, 0x81 / 255.0f, 0xB3 / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  RenderScenes(form);
}

TBitmap TWindowRenderer::ReadPixels(int pixelWidth, int pixelHeight) const {
  TBitmap image;
  image.Width = pixelWidth;
  image.Height = pixelHeight;
  image.Pixels.resize(std::size_t(pixelWidth) * pixelHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // GL's rows run bottom to top.
  const std::size_t row = std::size_t(pixelWidth) * 4;
  for (int y = 0; y < pixelHeight / 2; ++y)
    std::swap_ranges(image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row,
                     image.Pixels.begin() + (pixelHeight - 1 - y) * row);
  return image;
}
