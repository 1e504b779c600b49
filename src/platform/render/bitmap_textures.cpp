// The bitmap texture cache.
#include "platform/render/bitmap_textures.h"

#include <string>

GLuint TGlBitmapTextures::Get(const TPixelImage& bitmap, std::uint64_t* content, bool* opaque) {
  TEntry& e = entries_[&bitmap];
  if (e.Data != bitmap.Pixels.data() || e.Width != bitmap.Width || e.Height != bitmap.Height) {
    // Recorded before the upload, so a bitmap that fails to upload is not retried until its
    // storage or size changes.
    e.Data = bitmap.Pixels.data();
    e.Width = bitmap.Width;
    e.Height = bitmap.Height;
    // One counter serves all entries: two bitmaps uploaded in turn get 1 and 2, never the same
    // number.
    e.Content = ++uploads_;
    // Reset first, so a bitmap that has become empty does not keep its old texture.
    e.Texture = TGlTexture();
    if (bitmap.Width > 0 && bitmap.Height > 0)
      e.Texture = TGlTexture::FromBitmap(
          log_, "bitmap " + std::to_string(bitmap.Width) + " x " + std::to_string(bitmap.Height), bitmap);
  }
  if (content) *content = e.Content;
  if (opaque) *opaque = e.Texture.Opaque();
  return e.Texture.Id();
}
