// The frame: first every shown 3D view's image is brought up to date in its own target, then the
// window's framebuffer is cleared and the controls are painted over it, the views' images among them.
#include "platform/render/window_renderer.h"

#include "platform/render/control_painter.h"
#include "platform/render/font.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_glyphs.h"
#include "platform/scene/viewport3d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int GlyphMaskSize = 64; // mipmapped down to the 10-16 pixels the controls use

int SamplesOf(TMultisample m) {
  switch (m) {
  case TMultisample::None:
    return 1;
  case TMultisample::TwoSamples:
    return 2;
  case TMultisample::FourSamples:
    return 4;
  }
  return 1;
}

} // namespace

struct TWindowRenderer::TImpl : TViewImageSource {
  struct TViewImage {
    const TViewport3D* View = nullptr;
    TRenderTarget Target;
    bool Drawn = false;
    unsigned Frame = 0; // the last frame the view was shown in
  };

  TGlLog Log;
  std::unique_ptr<TFontLibrary> Fonts;
  std::unique_ptr<TBitmapTextures> Bitmaps;
  std::unique_ptr<TPainter> Painter;
  std::unique_ptr<TTextPainter> Text;
  std::unique_ptr<TGlSceneRenderer> Scene;
  TGpuTexture Tick, Arrow;
  std::unique_ptr<TPaintKit> Kit;
  std::unique_ptr<TControlPainter> Controls;
  std::vector<std::unique_ptr<TViewImage>> Views;
  unsigned Frame = 0;
  float Scale = 1;
  bool Ready = false;

  void Init() {
    Ready = true;
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl())
      Log.Once("the GL context is older than OpenGL 3.3 core; drawing will fail");
    try {
      Fonts = std::make_unique<TFontLibrary>();
    } catch (const std::exception& e) {
      Log.Once(std::string("no font, text is not drawn: ") + e.what());
    }
    Bitmaps = std::make_unique<TBitmapTextures>(Log);
    Painter = std::make_unique<TPainter>(Log);
    Text = std::make_unique<TTextPainter>(Log, Fonts.get(), *Painter);
    Scene = std::make_unique<TGlSceneRenderer>(Log, Fonts.get(), *Bitmaps);
    const std::vector<std::uint8_t> tick = TickMask(GlyphMaskSize), arrow = DownArrowMask(GlyphMaskSize);
    Tick = TGpuTexture::FromCoverage(Log, "tick", GlyphMaskSize, GlyphMaskSize, GlyphMaskSize, tick.data(),
                                     true);
    Arrow = TGpuTexture::FromCoverage(Log, "arrow", GlyphMaskSize, GlyphMaskSize, GlyphMaskSize, arrow.data(),
                                      true);
    Kit = std::make_unique<TPaintKit>(TPaintKit{*Painter, *Text, *Bitmaps, nullptr, Tick.Id(), Arrow.Id()});
    Controls = std::make_unique<TControlPainter>(*Kit, *this);
  }

  TViewImage& ImageFor(const TViewport3D& view) {
    for (auto& image : Views)
      if (image->View == &view) return *image;
    Views.push_back(std::make_unique<TViewImage>());
    Views.back()->View = &view;
    return *Views.back();
  }

  GLuint ImageOf(const TViewport3D& view) override {
    for (auto& image : Views)
      if (image->View == &view) return image->Drawn && image->Target.Ok() ? image->Target.Texture() : 0;
    return 0;
  }

  void UpdateViews(TControl& control) {
    for (const auto& child : control.Children()) {
      auto* c = dynamic_cast<TControl*>(child.get());
      if (!c || !c->Visible()) continue;
      if (auto* view = dynamic_cast<TViewport3D*>(c)) Update(*view);
      UpdateViews(*c);
    }
  }

  void Update(TViewport3D& view) {
    TViewImage& image = ImageFor(view);
    image.Frame = Frame;
    const int w = std::max(1, int(std::lround(view.Width() * Scale)));
    const int h = std::max(1, int(std::lround(view.Height() * Scale)));
    const bool remade = image.Target.Prepare(Log, w, h, SamplesOf(view.Multisample()));
    if (remade) image.Drawn = false;
    if (image.Drawn && !view.NeedsRedraw()) return;
    if (!image.Target.Ok()) {
      // No image, but the game still hangs rules on the frame's render events.
      if (view.NeedsRedraw()) view.RenderFrame(nullptr);
      return;
    }
    image.Target.BindForDrawing();
    float clear[4];
    ColourChannels(view.Color, clear);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clear[0] * clear[3], clear[1] * clear[3], clear[2] * clear[3], clear[3]);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Scene->BeginFrame(view);
    view.RenderFrame(Scene.get());
    Scene->EndFrame();
    image.Target.Resolve();
    image.Drawn = true;
  }

  void Draw(TForm& form, int pixelWidth, int pixelHeight) {
    if (!Ready) Init();
    ++Frame;
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    Scale = form.ClientWidth() > 0 ? float(pixelWidth) / form.ClientWidth() : 1.0f;
    UpdateViews(form);
    std::erase_if(Views, [&](const auto& image) { return image->Frame != Frame; });

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    float background[4];
    ColourChannels(StyleOf(form).Background, background);
    glClearColor(background[0], background[1], background[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Painter->Begin(form.ClientWidth(), form.ClientHeight(), Scale);
    Controls->PaintForm(form);
    glBindVertexArray(0);
    glUseProgram(0);
  }
};

TWindowRenderer::TWindowRenderer() : impl_(std::make_unique<TImpl>()) {}
TWindowRenderer::~TWindowRenderer() = default;

void TWindowRenderer::DrawForm(TForm& form, int pixelWidth, int pixelHeight) {
  try {
    impl_->Draw(form, pixelWidth, pixelHeight);
  } catch (const std::exception& e) {
    impl_->Log.Once(std::string("a frame could not be drawn: ") + e.what());
  }
}

int TWindowRenderer::ViewSamples() const {
  return impl_->Views.empty() ? 0 : impl_->Views.front()->Target.Samples();
}

std::size_t TWindowRenderer::FailureCount() const {
  return impl_->Log.Count();
}

TBitmap TWindowRenderer::ReadPixels(int pixelWidth, int pixelHeight) const {
  TBitmap image;
  image.Width = pixelWidth;
  image.Height = pixelHeight;
  image.Pixels.resize(std::size_t(pixelWidth) * std::size_t(pixelHeight) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // GL's rows run bottom to top.
  const std::size_t row = std::size_t(pixelWidth) * 4;
  for (int y = 0; y < pixelHeight / 2; ++y)
    std::swap_ranges(image.Pixels.begin() + std::ptrdiff_t(y * row),
                     image.Pixels.begin() + std::ptrdiff_t((y + 1) * row),
                     image.Pixels.begin() + std::ptrdiff_t((pixelHeight - 1 - y) * row));
  return image;
}
