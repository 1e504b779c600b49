// The 2D primitives: one shared quad, two programs, uniforms per draw.
#include "platform/render/painter.h"

#include "platform/render/painter_shaders.h"

void ColourChannels(TAlphaColor colour, float out[4]) {
  out[0] = float((colour >> 16) & 0xFF) / 255.0f;
  out[1] = float((colour >> 8) & 0xFF) / 255.0f;
  out[2] = float(colour & 0xFF) / 255.0f;
  out[3] = float((colour >> 24) & 0xFF) / 255.0f;
}

namespace {
void SetColour(GLint location, TAlphaColor colour) {
  float c[4];
  ColourChannels(colour, c);
  glUniform4fv(location, 1, c);
}
} // namespace

TPainter::TPainter(TGlLog& log)
    : shape_(log, "2D shape", painter_shaders::QuadVertex, painter_shaders::ShapeFragment),
      texture_(log, "2D texture", painter_shaders::QuadVertex, painter_shaders::TextureFragment) {
  shapeUniforms_ = {shape_.Uniform("uRect"),       shape_.Uniform("uUv"),     shape_.Uniform("uViewSize"),
                    shape_.Uniform("uShape"),      shape_.Uniform("uRadius"), shape_.Uniform("uFillTop"),
                    shape_.Uniform("uFillBottom"), shape_.Uniform("uStroke"), shape_.Uniform("uStrokeWidth"),
                    shape_.Uniform("uOpacity"),    shape_.Uniform("uScale")};
  textureUniforms_ = {texture_.Uniform("uRect"),    texture_.Uniform("uUv"),   texture_.Uniform("uViewSize"),
                      texture_.Uniform("uTexture"), texture_.Uniform("uMask"), texture_.Uniform("uTint"),
                      texture_.Uniform("uOpacity")};
  const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadBuffer_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

TPainter::~TPainter() {
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadBuffer_);
}

void TPainter::Begin(float clientWidth, float clientHeight, float scale) {
  width_ = clientWidth > 0 ? clientWidth : 1;
  height_ = clientHeight > 0 ? clientHeight : 1;
  scale_ = scale > 0 ? scale : 1;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void TPainter::SetQuad(GLuint program, GLint rect, GLint uvLoc, const TRectF& r, const TUvRect& uv) {
  glBindVertexArray(quadVao_);
  glUseProgram(program);
  glUniform4f(rect, r.Left, r.Top, r.Width(), r.Height());
  glUniform4f(uvLoc, uv.U0, uv.V0, uv.U1, uv.V1);
}

void TPainter::Shape(const TRectF& r, float radius, const TBrush& fill, TAlphaColor stroke, float strokeWidth,
                     float opacity) {
  if (!shape_.Ok() || opacity <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
  // One device pixel of margin, so the anti-aliased rim outside the edge is not cut off.
  const float m = 1 / scale_;
  const TRectF quad{r.Left - m, r.Top - m, r.Right + m, r.Bottom + m};
  SetQuad(shape_.Id(), shapeUniforms_.Rect, shapeUniforms_.Uv, quad, {});
  glUniform2f(shapeUniforms_.ViewSize, width_, height_);
  glUniform4f(shapeUniforms_.Shape, r.Left, r.Top, r.Width(), r.Height());
  glUniform1f(shapeUniforms_.Radius, radius);
  TAlphaColor top = 0, bottom = 0;
  if (fill.Kind == TBrush::TKind::Solid) top = bottom = fill.Color;
  if (fill.Kind == TBrush::TKind::Gradient) top = fill.Top, bottom = fill.Bottom;
  SetColour(shapeUniforms_.FillTop, top);
  SetColour(shapeUniforms_.FillBottom, bottom);
  SetColour(shapeUniforms_.Stroke, stroke);
  glUniform1f(shapeUniforms_.StrokeWidth, strokeWidth);
  glUniform1f(shapeUniforms_.Opacity, opacity);
  glUniform1f(shapeUniforms_.Scale, scale_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void TPainter::Fill(const TRectF& r, float radius, TAlphaColor colour, float opacity) {
  TBrush brush;
  brush.Kind = TBrush::TKind::Solid;
  brush.Color = colour;
  Shape(r, radius, brush, 0, 0, opacity);
}

void TPainter::Image(const TRectF& r, GLuint texture, const TUvRect& uv, float opacity) {
  if (!texture_.Ok() || !texture || opacity <= 0) return;
  SetQuad(texture_.Id(), textureUniforms_.Rect, textureUniforms_.Uv, r, uv);
  glUniform2f(textureUniforms_.ViewSize, width_, height_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(textureUniforms_.Texture, 0);
  glUniform1i(textureUniforms_.Mask, 0);
  glUniform1f(textureUniforms_.Opacity, opacity);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void TPainter::Mask(const TRectF& r, GLuint texture, const TUvRect& uv, TAlphaColor colour, float opacity) {
  if (!texture_.Ok() || !texture || opacity <= 0) return;
  SetQuad(texture_.Id(), textureUniforms_.Rect, textureUniforms_.Uv, r, uv);
  glUniform2f(textureUniforms_.ViewSize, width_, height_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(textureUniforms_.Texture, 0);
  glUniform1i(textureUniforms_.Mask, 1);
  SetColour(textureUniforms_.Tint, colour);
  glUniform1f(textureUniforms_.Opacity, opacity);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
