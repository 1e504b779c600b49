// The 2D primitives: handed to the paint list when they can be drawn, then painted inside the
// damaged rectangles with one shared quad, three kinds of program and uniforms per draw.
#include "platform/render/painter.h"

#include "platform/frame/colour_channels.h"
#include "platform/render/painter_shaders.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// Plays a paint list into the bound framebuffer, one damaged rectangle at a time. Paint sets the
// frame's GL state and the uniforms that stay the same, then picks a base for each rectangle: the
// last primitive covering it whole, or the background. From there it goes through the later
// primitives in list order, and DrawIn narrows the scissor and chooses between the full program
// and a cheaper one. Draw sends one command's own uniforms and the shared quad, so it relies on
// the quad, texture unit and frame uniforms Paint has set. The scissor is shared state: whoever
// narrows it inside a rectangle puts it back.
void SetColour(GLint location, TColour colour) {
  float c[4];
  ColourChannels(colour, c);
  glUniform4fv(location, 1, c);
}

} // namespace

TGlPainter::TGlPainter(TGlLog& log)
    : log_(log), shape_(log, "2D shape", painter_shaders::QuadVertex, painter_shaders::ShapeFragment),
      shapeInside_(log, "2D shape's inside", painter_shaders::QuadVertex,
                   painter_shaders::ShapeInsideFragment),
      texture_(log, "2D texture", painter_shaders::QuadVertex, painter_shaders::TextureFragment) {
  // The locations are matched to the struct's fields by position alone. All are GLint, so a
  // swapped pair would still compile and send values to the wrong uniform; keep this order and the
  // header's the same.
  shapeUniforms_ = {shape_.Uniform("uRect"),       shape_.Uniform("uUv"),     shape_.Uniform("uViewSize"),
                    shape_.Uniform("uShape"),      shape_.Uniform("uRadius"), shape_.Uniform("uFillTop"),
                    shape_.Uniform("uFillBottom"), shape_.Uniform("uStroke"), shape_.Uniform("uStrokeWidth"),
                    shape_.Uniform("uOpacity"),    shape_.Uniform("uScale")};
  shapeInsideUniforms_ = {shapeInside_.Uniform("uRect"),     shapeInside_.Uniform("uUv"),
                          shapeInside_.Uniform("uViewSize"), shapeInside_.Uniform("uShape"),
                          shapeInside_.Uniform("uFillTop"),  shapeInside_.Uniform("uFillBottom"),
                          shapeInside_.Uniform("uOpacity")};
  textureUniforms_ = {texture_.Uniform("uRect"),    texture_.Uniform("uUv"),   texture_.Uniform("uViewSize"),
                      texture_.Uniform("uTexture"), texture_.Uniform("uMask"), texture_.Uniform("uTint"),
                      texture_.Uniform("uOpacity")};
  // Ordered for a triangle strip: (0,0), (1,0), (0,1) make the first triangle and (1,0), (0,1),
  // (1,1) the second, which together fill the square.
  const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadBuffer_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  // Attribute 0 is aCorner in QuadVertex. The vertex array remembers the buffer and this layout,
  // so painting only has to bind the array.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

// The GL context that holds these names must still be current here.
TGlPainter::~TGlPainter() {
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadBuffer_);
}

// The entry stays in view_ even when its program fails to build, so a failure is not compiled
// again every frame. The reference points into a vector and holds only until a new sample count is
// added.
TGlPainter::TViewProgram& TGlPainter::ViewProgram(int samples) {
  for (TViewProgram& v : view_)
    if (v.Samples == samples) return v;
  TViewProgram& v = view_.emplace_back();
  v.Samples = samples;
  if (samples > 1) {
    // GLSL wants the version line before any other directive, so the body comes without one and
    // both lines are put in front. For 4 samples the second reads "#define SAMPLES 4".
    const std::string fragment = "#version 330 core\n#define SAMPLES " + std::to_string(samples) + "\n" +
                                 painter_shaders::ViewFragmentMultisampleBody;
    v.Program = TGlProgram(log_, "2D view image of " + std::to_string(samples) + " samples",
                           painter_shaders::QuadVertex, fragment.c_str());
  } else {
    v.Program = TGlProgram(log_, "2D view image", painter_shaders::QuadVertex, painter_shaders::ViewFragment);
  }
  const TGlProgram& p = v.Program;
  v.U = {p.Uniform("uRect"),  p.Uniform("uUv"),     p.Uniform("uViewSize"),
         p.Uniform("uImage"), p.Uniform("uOrigin"), p.Uniform("uOpacity")};
  return v;
}

// --- Painting -------------------------------------------------------------------------------------

void TGlPainter::UseProgram(GLuint program) {
  // usedProgram_ must match what GL has bound. Paint sets it to 0 at its start and end, so
  // programs bound by others between frames do no harm, but a direct glUseProgram during a frame
  // would.
  if (program == usedProgram_) return;
  glUseProgram(program);
  usedProgram_ = program;
}

void TGlPainter::Draw(const TPaintCommand& c) {
  const TRect& q = c.Quad;
  switch (c.Kind) {
  case TPaintCommand::TKind::Shape: {
    if (!shape_.Ok()) return;
    const auto& u = shapeUniforms_;
    UseProgram(shape_.Id());
    // Quad is the area rasterised and Shape the rectangle the distances are measured from, so the
    // two may differ without moving the edges.
    glUniform4f(u.Rect, q.Left, q.Top, q.Width(), q.Height());
    glUniform4f(u.Shape, c.Shape.Left, c.Shape.Top, c.Shape.Width(), c.Shape.Height());
    glUniform1f(u.Radius, c.Radius);
    SetColour(u.FillTop, c.FillTop);
    SetColour(u.FillBottom, c.FillBottom);
    SetColour(u.Stroke, c.Stroke);
    glUniform1f(u.StrokeWidth, c.StrokeWidth);
    glUniform1f(u.Opacity, c.Opacity);
    break;
  }
  case TPaintCommand::TKind::Image:
  case TPaintCommand::TKind::Mask: {
    int samples = 1;
    // No texture means nothing to draw, and the command is skipped before any state is touched.
    const GLuint texture = textures_->TextureOf(c, samples);
    if (!texture || !texture_.Ok()) return;
    const auto& u = textureUniforms_;
    UseProgram(texture_.Id());
    glUniform4f(u.Rect, q.Left, q.Top, q.Width(), q.Height());
    glUniform4f(u.Uv, c.Uv.U0, c.Uv.V0, c.Uv.U1, c.Uv.V1);
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool mask = c.Kind == TPaintCommand::TKind::Mask;
    glUniform1i(u.Mask, mask ? 1 : 0);
    // The shader reads the tint only for a mask, so an old value left there does not matter to an
    // image.
    if (mask) SetColour(u.Tint, c.Tint);
    glUniform1f(u.Opacity, c.Opacity);
    break;
  }
  case TPaintCommand::TKind::View: {
    int samples = 1;
    const GLuint texture = textures_->TextureOf(c, samples);
    const TViewProgram& v = ViewProgram(samples);
    if (!texture || !v.Program.Ok()) return;
    const bool multi = samples > 1;
    const TViewUniforms& u = v.U;
    UseProgram(v.Program.Id());
    glUniform4f(u.Rect, q.Left, q.Top, q.Width(), q.Height());
    const float scale = list_->Scale();
    // gl_FragCoord counts from the bottom left in framebuffer pixels, while the quad is in client
    // pixels from the top. With a framebuffer 600 high, a scale of 1.5 and Bottom at 300, bottom
    // is 600 - 450 = 150.
    const float left = q.Left * scale, bottom = float(framebufferHeight_) - q.Bottom * scale;
    const float w = q.Width() * scale, h = q.Height() * scale;
    // Texels per framebuffer pixel: an image 400 wide on a quad 800 pixels wide gives 0.5. An
    // empty quad gets 1 instead of a division by zero.
    glUniform4f(u.Origin, left, bottom, w > 0 ? float(c.ImageWidth) / w : 1,
                h > 0 ? float(c.ImageHeight) / h : 1);
    // The target has to agree with the sampler type of the program chosen for this sample count.
    glBindTexture(multi ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, texture);
    glUniform1f(u.Opacity, c.Opacity);
    break;
  }
  }
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// The caller has checked the program and set the scissor to the inside. Quad and Shape are still
// sent whole, so the gradient runs over the full height and meets the strips drawn round it
// without a step.
void TGlPainter::DrawShapeInside(const TPaintCommand& c) {
  const auto& u = shapeInsideUniforms_;
  UseProgram(shapeInside_.Id());
  glUniform4f(u.Rect, c.Quad.Left, c.Quad.Top, c.Quad.Width(), c.Quad.Height());
  glUniform4f(u.Shape, c.Shape.Left, c.Shape.Top, c.Shape.Width(), c.Shape.Height());
  SetColour(u.FillTop, c.FillTop);
  SetColour(u.FillBottom, c.FillBottom);
  glUniform1f(u.Opacity, c.Opacity);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void TGlPainter::Scissor(const TPixelRect& r) const {
  // With a framebuffer 600 high, rows 10 to 30 become y = 570 and height 20.
  glScissor(r.X0, framebufferHeight_ - r.Y1, r.Width(), r.Height()); // GL counts rows from the bottom
}

namespace {

// The least area worth painting apart from the rest of a damaged rectangle.
constexpr long long LargeInside = 64 * 64;

} // namespace

// Expects the scissor already at r and leaves it there on every path, because Paint sets it once
// and then draws many commands in r.
void TGlPainter::DrawIn(const TPaintCommand& c, const TPixelRect& r) {
  // A view's image only where it may show anything: elsewhere it is transparent, and blending it
  // would leave the pixels as they are.
  if (c.Kind == TPaintCommand::TKind::View && c.Cover) {
    // Each cover rectangle is a draw of its own, so they must not overlap: a translucent pixel in
    // two of them would be blended twice.
    for (const TPixelRect& cover : *c.Cover)
      if (const TPixelRect part = cover.Intersection(r); !part.Empty()) {
        Scissor(part);
        Draw(c);
      }
    Scissor(r);
    return;
  }
  // A large inside is drawn by the cheaper program, the strips of r round it by the shape's own.
  const TPixelRect inside = c.Inside.Intersection(r);
  // The split costs up to four more draws, so it is made only from 4096 pixels up: an inside of 60
  // x 60 = 3600 goes with the rest in one draw.
  if (c.Kind != TPaintCommand::TKind::Shape || !shapeInside_.Ok() || inside.Area() < LargeInside) {
    Draw(c);
    return;
  }
  // Top and bottom take the full width, left and right only the rows between, so no pixel is
  // blended twice. For r (0,0)-(300,200) and inside (10,10)-(290,190) the left strip is
  // (0,10)-(10,190).
  const TPixelRect strips[4] = {{r.X0, r.Y0, r.X1, inside.Y0},
                                {r.X0, inside.Y1, r.X1, r.Y1},
                                {r.X0, inside.Y0, inside.X0, inside.Y1},
                                {inside.X1, inside.Y0, r.X1, inside.Y1}};
  for (const TPixelRect& strip : strips)
    if (!strip.Empty()) {
      Scissor(strip);
      Draw(c);
    }
  Scissor(inside);
  DrawShapeInside(c);
  Scissor(r);
}

bool TGlPainter::ViewShown(const TPaintCommand& c) {
  int samples = 1;
  return textures_->TextureOf(c, samples) && ViewProgram(samples).Program.Ok();
}

// One opaque part must hold all of r; two parts that cover it only together do not count. The
// texture and program are asked for last, once the geometry already fits.
bool TGlPainter::Covers(const TPaintCommand& c, const TPixelRect& r) {
  if (c.Kind != TPaintCommand::TKind::View) return c.Opaque.Contains(r);
  if (plain_ || !c.OpaqueParts) return false;
  return std::any_of(c.OpaqueParts->begin(), c.OpaqueParts->end(),
                     [&](const TPixelRect& part) { return part.Contains(r); }) &&
         ViewShown(c);
}

void TGlPainter::OpaqueIn(const TPaintCommand& c, const TPixelRect& r) {
  opaque_.clear();
  if (plain_ || c.Kind != TPaintCommand::TKind::View || !c.OpaqueParts) return;
  // The area is measured after cutting to r, so a large part of which only 100 x 30 pixels lie in
  // r is left out. Paint then blends it like the rest of the view.
  for (const TPixelRect& part : *c.OpaqueParts)
    if (const TPixelRect in = part.Intersection(r); in.Area() >= LargeInside) opaque_.push_back(in);
  // A view that cannot be drawn must not claim its parts, or Paint would leave them without a
  // base.
  if (!opaque_.empty() && !ViewShown(c)) opaque_.clear();
}

void TGlPainter::DrawBeside(const TPaintCommand& c, const TPixelRect& r) {
  // Grows to the box round all the cover pieces in r: (0,0)-(10,5) and (20,5)-(30,10) give
  // (0,0)-(30,10). One draw of that box also avoids blending a pixel twice.
  TPixelRect reach;
  if (c.Cover)
    for (const TPixelRect& cover : *c.Cover)
      if (const TPixelRect part = cover.Intersection(r); !part.Empty())
        reach = reach.Empty() ? part : reach.Union(part);
  if (reach.Empty()) return;
  Scissor(reach);
  Draw(c);
}

// Called with blending off, so what is drawn here replaces the old pixels. The clear serves when
// the whole window is damaged, or as the fallback when the shape program is not there to draw
// reset.
void TGlPainter::PaintBase(const std::optional<std::size_t>& cover, const TPaintCommand& reset,
                           const TPixelRect& r, bool all) {
  Scissor(r);
  if (cover)
    DrawIn(list_->Commands()[*cover], r);
  else if (all || !shape_.Ok())
    glClear(GL_COLOR_BUFFER_BIT);
  else
    Draw(reset);
}

// The viewport is not set here, so the caller must have it on the whole framebuffer. Depth test,
// culling and depth writes stay off and blending stays on afterwards; a caller that needs them
// otherwise sets them again.
void TGlPainter::Paint(const TPaintList& list, const TDamage& damage, const float background[4],
                       TPaintTextures& textures) {
  framebufferHeight_ = damage.Height();
  list_ = &list;
  textures_ = &textures;
  if (!damage.Empty()) {
    const float width = list.Width(), height = list.Height();
    const std::vector<TPaintCommand>& frame = list.Commands();
    // The views' programs are built before the frame's settings are set on every program.
    for (const TPaintCommand& c : frame)
      if (c.Kind == TPaintCommand::TKind::View) {
        // Draw can build a program too, but one built that late would lack this frame's view size
        // and texture unit.
        int samples = 1;
        if (textures.TextureOf(c, samples)) ViewProgram(samples);
      }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Colours arrive already multiplied by alpha, so the source counts in full: white at half
    // opacity is 0.5, and over 0.2 it gives 0.5 + 0.2 * 0.5 = 0.6.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(background[0], background[1], background[2], background[3]);
    glBindVertexArray(quadVao_);
    glActiveTexture(GL_TEXTURE0);
    // What stays the same for the whole frame, set once per program.
    usedProgram_ = 0;
    // Uniform values belong to the program object and survive a switch to another program, which
    // is why once per frame is enough.
    if (shape_.Ok()) {
      UseProgram(shape_.Id());
      glUniform4f(shapeUniforms_.Uv, 0, 0, 1, 1);
      glUniform2f(shapeUniforms_.ViewSize, width, height);
      glUniform1f(shapeUniforms_.Scale, list.Scale());
    }
    if (shapeInside_.Ok()) {
      UseProgram(shapeInside_.Id());
      glUniform4f(shapeInsideUniforms_.Uv, 0, 0, 1, 1);
      glUniform2f(shapeInsideUniforms_.ViewSize, width, height);
    }
    if (texture_.Ok()) {
      UseProgram(texture_.Id());
      // Uv is not set here because Draw sends it with each image or mask.
      glUniform2f(textureUniforms_.ViewSize, width, height);
      glUniform1i(textureUniforms_.Texture, 0);
    }
    for (const TViewProgram& v : view_)
      if (v.Program.Ok()) {
        UseProgram(v.Program.Id());
        glUniform4f(v.U.Uv, 0, 0, 1, 1);
        glUniform2f(v.U.ViewSize, width, height);
        glUniform1i(v.U.Image, 0);
      }
    // Part of the window is reset by painting it opaque in the background colour: the driver's own
    // clear of part of a framebuffer draws with shaders of its own, built anew in every run.
    TPaintCommand reset;
    // One client pixel beyond the window on each side keeps the shape's softened edge out of
    // sight, so border pixels get the full colour.
    reset.Quad = reset.Shape = {-1, -1, width + 1, height + 1};
    // A background of 0.2, 0.4, 0.6 becomes 51, 102, 153, that is 0xFF336699.
    reset.FillTop = reset.FillBottom = 0xFF000000u | TColour(std::lround(background[0] * 255)) << 16 |
                                       TColour(std::lround(background[1] * 255)) << 8 |
                                       TColour(std::lround(background[2] * 255));
    for (const TPixelRect& r : damage.Rects()) {
      // What an opaque primitive covers whole needs nothing drawn under it, and it needs no
      // blending there: its colour is what blending it over anything would give.
      glDisable(GL_BLEND);
      const std::optional<std::size_t> cover =
          list.LastCovering([&](const TPaintCommand& c) { return Covers(c, r); });
      // If the covering primitive is number 6, drawing goes on at 7; without one it starts at 0,
      // on the background.
      std::size_t first = cover ? *cover + 1 : 0;
      // The same where the next primitive that reaches r, a 3D view, is surely opaque (its table):
      // the base is painted round those parts, the view over them unblended, then round them blended.
      std::size_t next = first;
      // The primitives passed over do not touch r, so starting later at next + 1 loses none of
      // them.
      while (next < frame.size() && !frame[next].Bounds.Intersects(r))
        ++next;
      opaque_.clear();
      // With the whole window damaged and no covering primitive the base is a plain clear, and r
      // is not split up for it.
      if (next < frame.size() && (cover || !damage.All())) OpaqueIn(frame[next], r);
      if (opaque_.empty()) {
        PaintBase(cover, reset, r, damage.All());
      } else {
        // Cuts r into full-width bands above, between and below the parts, and side pieces in
        // their rows. For r (0,0)-(800,600) and a part (100,50)-(700,500) that is the band to row
        // 50, two side pieces for rows 50 to 500 and the band from 500. The parts must come from
        // top to bottom without sharing rows, or pieces would overlap.
        around_.clear();
        int y = r.Y0;
        for (const TPixelRect& part : opaque_) {
          if (part.Y0 > y) around_.push_back({{r.X0, y, r.X1, part.Y0}});
          if (part.X0 > r.X0) around_.push_back({{r.X0, part.Y0, part.X0, part.Y1}, true});
          if (part.X1 < r.X1) around_.push_back({{part.X1, part.Y0, r.X1, part.Y1}, true});
          y = part.Y1;
        }
        if (y < r.Y1) around_.push_back({{r.X0, y, r.X1, r.Y1}});
        for (const TAround& a : around_)
          PaintBase(cover, reset, a.Rect, damage.All());
        // Blending is still off, so the view's opaque pixels simply replace what was there.
        for (const TPixelRect& part : opaque_) {
          Scissor(part);
          Draw(frame[next]);
        }
        // The pieces round the parts may show the view translucent, so it is blended there, over
        // the base painted above.
        glEnable(GL_BLEND);
        for (const TAround& a : around_) {
          Scissor(a.Rect);
          if (a.Beside)
            DrawBeside(frame[next], a.Rect);
          else
            DrawIn(frame[next], a.Rect);
        }
        // The view is now complete in r; drawing it again would blend its translucent pixels
        // twice.
        first = next + 1;
      }
      glEnable(GL_BLEND);
      Scissor(r);
      for (std::size_t i = first; i < frame.size(); ++i)
        if (frame[i].Bounds.Intersects(r)) DrawIn(frame[i], r);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    usedProgram_ = 0;
  }
  // Both belong to the caller and are only known to live as long as this call.
  list_ = nullptr;
  textures_ = nullptr;
}
