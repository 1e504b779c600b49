// The frame, as recorded: first every shown 3D view's image is brought up to date in its own target,
// where it changed; then the controls' paint list is painted over the window's background inside
// what changed there, the views' images among them.
#include "platform/render/window_renderer.h"

#include "platform/frame/colour_channels.h"
#include "platform/render/bitmap_textures.h"
#include "platform/render/font.h"
#include "platform/render/mark_textures.h"
#include "platform/render/painter.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/viewport3d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// The rows (or columns) of a view's image its target holds, from the bottom (or the left): at least
// those its objects reach, with some to spare when it must grow, so that a turning table does not
// make it anew every frame; fewer only in a target just made, which is drawn whole anyway.
int ToHold(int held, int reached, int extent, bool fresh) {
  constexpr int Spare = 16;
  if (reached > held || (fresh && reached + 2 * Spare < held)) return std::min(extent, reached + Spare);
  return held;
}

// At a new size, as large a part of the extent as the target held before.
int HeldAt(int extent, int held, int heldOf) {
  const int part = heldOf == extent ? held
                   : held > 0       ? int(std::lround(double(extent) * held / heldOf))
                                    : extent;
  return std::clamp(part, 1, extent);
}

} // namespace

struct TWindowRenderer::TImpl : TPaintTextures, TTextRaster {
  struct TViewImage {
    const TViewport3D* View = nullptr;
    const TViewRecord* Record = nullptr; // this frame's
    TGlRenderTarget Target;
    bool Drawn = false;
    unsigned Frame = 0; // the last frame the view was shown in
    TDamage Damage;     // of the image, at its last update
  };
  // A line of text's texture, while a list names it.
  struct TTextTexture {
    TGlTexture Texture;
    bool Named = false;
  };

  TGlLog Log;
  TFrameRecorder Frames; // its 3D text shaped by Scene, once that is made
  std::unique_ptr<TFontLibrary> Fonts;
  std::unique_ptr<TGlBitmapTextures> Bitmaps;
  std::unique_ptr<TGlPainter> Painter;
  std::unique_ptr<TGlSceneRenderer> Scene;
  std::unique_ptr<TGlMarkTextures> Marks;
  std::vector<std::unique_ptr<TViewImage>> Views;
  std::map<std::pair<const TTextBitmap*, std::uint64_t>, TTextTexture> Texts;
  TDamage Damage; // of the window, this frame
  unsigned Frame = 0;
  float Scale = 1;
  bool Ready = false;
  bool Forget = true; // the framebuffer does not hold our last frame
  bool Whole = false; // every frame drawn whole
  GLint LastFramebuffer = -1;

  void Init() {
    Ready = true;
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl())
      Log.Once("le contexte GL est antérieur à OpenGL 3.3 core ; le dessin échouera");
    try {
      Fonts = std::make_unique<TFontLibrary>();
    } catch (const std::exception& e) {
      Log.Once(std::string("aucune police, le texte n'est pas dessiné : ") + e.what());
    }
    Bitmaps = std::make_unique<TGlBitmapTextures>(Log);
    Painter = std::make_unique<TGlPainter>(Log);
    Scene = std::make_unique<TGlSceneRenderer>(Log, Fonts.get(), *Bitmaps);
    Frames.SetTextShapes(Scene.get());
    if (Fonts) Frames.SetTextRaster(this);
    Marks = std::make_unique<TGlMarkTextures>(Log);
  }

  std::shared_ptr<const TTextBitmap> Rasterize(std::string_view utf8, TFontStyle style, float size,
                                               float scale) override {
    try {
      return Fonts->Rasterize(utf8, style, size, scale);
    } catch (const std::exception& e) {
      Log.Once(std::string("le texte ne peut pas être dessiné : ") + e.what());
      throw;
    }
  }

  GLuint TextureOf(const TPaintCommand& c, int& samples) override {
    samples = 1;
    switch (c.Kind) {
    case TPaintCommand::TKind::Image:
      return c.Bitmap ? Bitmaps->Get(*c.Bitmap) : 0;
    case TPaintCommand::TKind::Mask:
      if (c.Mark == TPaintMark::Tick) return Marks->Tick();
      if (c.Mark == TPaintMark::Arrow) return Marks->Arrow();
      if (c.Text) {
        TTextTexture& t = Texts[{c.Text, c.Content}];
        if (!t.Texture.Id() && c.Text->Width > 0 && c.Text->Height > 0)
          t.Texture = TGlTexture::FromCoverage(Log, "text", c.Text->Width, c.Text->Height, c.Text->Pitch,
                                               c.Text->Coverage.data(), false);
        return t.Texture.Id();
      }
      return 0;
    case TPaintCommand::TKind::View:
      for (auto& image : Views)
        if (image->View == c.View && image->Drawn && image->Target.Ok()) {
          samples = image->Target.Samples();
          return image->Target.Texture();
        }
      return 0;
    case TPaintCommand::TKind::Shape:
      break;
    }
    return 0;
  }

  // Textures of lines no list names any more are let go.
  void DropUnnamedTexts(const TPaintList& list) {
    for (auto& [key, text] : Texts)
      text.Named = false;
    for (const TPaintCommand& c : list.Commands())
      if (c.Text)
        if (auto it = Texts.find({c.Text, c.Content}); it != Texts.end()) it->second.Named = true;
    std::erase_if(Texts, [](const auto& entry) { return !entry.second.Named; });
  }

  TViewImage& ImageFor(const TViewport3D& view) {
    for (auto& image : Views)
      if (image->View == &view) return *image;
    Views.push_back(std::make_unique<TViewImage>());
    Views.back()->View = &view;
    return *Views.back();
  }

  // Brings the view's image up to the frame recorded for it: the target made at the size and the
  // rows the frame needs, and what changed in the image found; drawing waits until the whole
  // window is recorded (see Draw).
  void Play(const TViewRecord& record) {
    TViewImage& image = ImageFor(*record.View);
    image.Frame = Frame;
    image.Record = &record;
    image.Damage.Reset(0, 0);
    if (record.Fresh) image.Drawn = false;
    if (!record.Recorded) return;
    if (Whole) image.Drawn = false;
    const int w = record.Width, h = record.Height;
    const TSceneFrame& now = record.Last();
    // At a new size as large a part of the rows and columns as before, unless the frame's objects
    // reach more.
    const TGlRenderTarget& t = image.Target;
    const bool fresh = !image.Drawn;
    if (image.Target.Prepare(
            Log, w, h, ToHold(HeldAt(w, t.Columns(), t.Width()), ColumnsReached(now), w, fresh),
            ToHold(HeldAt(h, t.Rows(), t.Height()), RowsReached(now), h, fresh), record.Samples))
      image.Drawn = false;
    if (!image.Target.Ok()) return;
    image.Damage.Reset(w, h);
    if (image.Drawn) {
      image.Damage = record.Damage;
    } else {
      image.Damage.AddAll();
      image.Target.ForgetDrawn(); // drawn as in a target just made: cleared whole
      if (!record.Damage.All()) AddImageDamage(*record.View, Scale, w, h, image.Damage, Damage);
    }
    image.Drawn = true;
  }

  // Everything is recorded and compared first, then drawn in one go, the views' images before the
  // window that shows them, so a driver that draws on threads of its own gets the two passes back to
  // back.
  void Draw(TWindowRoot& form, const TFrameRecords& records, int pixelWidth, int pixelHeight,
            bool keepsPixels) {
    if (!Ready) Init();
    ++Frame;
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    Scale = records.Scale;
    Damage = records.ViewDamage;
    for (const auto& record : records.Views)
      Play(*record);
    std::erase_if(Views, [&](const auto& image) { return image->Frame != Frame; });
    if (!keepsPixels || Forget || Whole || framebuffer != LastFramebuffer)
      Damage.AddAll();
    else
      records.Paint.Compare(Damage);

    Forget = true; // until this frame is whole
    for (const auto& image : Views)
      if (!image->Damage.Empty()) {
        image->Target.BindForDrawing();
        Scene->Draw(image->Target, image->Record->Last(), image->Damage, image->Record->Last().Clear);
      }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(0, 0, pixelWidth, pixelHeight);
    float background[4];
    ColourChannels(StyleOf(form).Background, background);
    background[3] = 1;
    Painter->SetPlain(Whole);
    Painter->Paint(records.Paint, Damage, background, *this);
    DropUnnamedTexts(records.Paint);
    Forget = false;
    LastFramebuffer = framebuffer;
  }
};

TWindowRenderer::TWindowRenderer() : impl_(std::make_unique<TImpl>()) {}
TWindowRenderer::~TWindowRenderer() = default;

const TDamage& TWindowRenderer::DrawForm(TWindowRoot& form, const TFrameRecords& records, bool keepsPixels) {
  const int pixelWidth = records.PixelWidth, pixelHeight = records.PixelHeight;
  try {
    impl_->Draw(form, records, pixelWidth, pixelHeight, keepsPixels);
  } catch (const std::exception& e) {
    impl_->Log.Once(std::string("une image n'a pas pu être dessinée : ") + e.what());
    impl_->Forget = true;
    impl_->Damage.Reset(pixelWidth, pixelHeight);
    impl_->Damage.AddAll();
  }
  return impl_->Damage;
}

const TFrameRecords& TWindowRenderer::RecordFrame(TWindowRoot& form, const TFrameTarget& target) {
  if (target.Seen && !impl_->Ready) impl_->Init();
  return impl_->Frames.RecordFrame(form, target);
}

void TWindowRenderer::ForgetPixels() {
  impl_->Forget = true;
}

void TWindowRenderer::SetDrawWhole(bool whole) {
  impl_->Whole = whole;
}

namespace {

void LoadFaces(const TNode& object, TFontLibrary& fonts) {
  if (const TWindowItem* control = object.AsControl(); control && control->Kind() == TControlKind::Label) {
    const TTextStyle& t = static_cast<const TLabel*>(control)->TextStyle;
    fonts.Face({t.Bold, t.Italic, t.Underline});
  }
  for (const auto& child : object.Children())
    LoadFaces(*child, fonts);
}

} // namespace

void TWindowRenderer::Prepare(const TWindowRoot& form) {
  if (!impl_->Ready || !impl_->Fonts) return;
  try {
    LoadFaces(form, *impl_->Fonts);
  } catch (const std::exception& e) {
    impl_->Log.Once(std::string("une police n'a pas pu être chargée d'avance : ") + e.what());
  }
}

int TWindowRenderer::ViewSamples() const {
  return impl_->Views.empty() ? 0 : impl_->Views.front()->Target.Samples();
}

std::size_t TWindowRenderer::FailureCount() const {
  return impl_->Log.Count();
}

TPixelImage TWindowRenderer::ReadPixels(int pixelWidth, int pixelHeight) const {
  TPixelImage image;
  image.Width = pixelWidth;
  image.Height = pixelHeight;
  image.Pixels.resize(std::size_t(pixelWidth) * std::size_t(pixelHeight) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // GL's rows run bottom to top.
  const std::size_t row = std::size_t(pixelWidth) * 4;
  for (int y = 0; y < pixelHeight / 2; ++y)
    std::swap_ranges(image.Pixels.begin() + std::ptrdiff_t(std::size_t(y) * row),
                     image.Pixels.begin() + std::ptrdiff_t(std::size_t(y + 1) * row),
                     image.Pixels.begin() + std::ptrdiff_t(std::size_t(pixelHeight - 1 - y) * row));
  return image;
}
