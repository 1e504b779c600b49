// Where an object lands on the image, and where two frames of a view differ. Arithmetic only: the
// meshes and textures an item names belong to the renderer and are never looked into here.
#include "platform/render/scene_frame.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels added around an object's projected box: lines and multisampled edges reach a little past it.
constexpr int BoundsMargin = 2;

} // namespace

bool TSceneItem::SameLook(const TSceneItem& o) const {
  if (Mesh != o.Mesh || Primitive != o.Primitive || Parts != o.Parts || Opacity != o.Opacity ||
      Model != o.Model)
    return false;
  for (int i = 0; i < Parts; ++i)
    if (First[i] != o.First[i] || Count[i] != o.Count[i] || !(Material[i] == o.Material[i])) return false;
  return true;
}

bool TSceneItem::Opaque() const {
  if (!(Opacity >= 1)) return false;
  for (int i = 0; i < Parts; ++i)
    if (Material[i].Texture && !Material[i].TextureOpaque) return false;
  return true;
}

TPixelRect ImageBounds(const glm::mat4& toClip, const float lo[3], const float hi[3], int width, int height) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 p = toClip * glm::vec4(corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
                                           corner & 4 ? hi[2] : lo[2], 1);
    if (!(p.w > 1e-3f)) return {0, 0, width, height};
    const float x = (p.x / p.w * 0.5f + 0.5f) * float(width);
    const float y = (0.5f - p.y / p.w * 0.5f) * float(height);
    x0 = corner == 0 ? x : std::min(x0, x);
    x1 = corner == 0 ? x : std::max(x1, x);
    y0 = corner == 0 ? y : std::min(y0, y);
    y1 = corner == 0 ? y : std::max(y1, y);
  }
  const auto clamp = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
  return TPixelRect{int(std::floor(clamp(x0))), int(std::floor(clamp(y0))), int(std::ceil(clamp(x1))),
                    int(std::ceil(clamp(y1)))}
      .Grown(BoundsMargin);
}

void CompareFrames(const TSceneFrame& before, const TSceneFrame& now, TDamage& damage) {
  bool same = before.Width == now.Width && before.Height == now.Height &&
              std::equal(before.Clear, before.Clear + 4, now.Clear) &&
              before.ViewProjection == now.ViewProjection && before.LightCount == now.LightCount;
  for (int i = 0; same && i < now.LightCount; ++i)
    same = before.ToLight[i] == now.ToLight[i] && before.LightColour[i] == now.LightColour[i];
  if (!same) {
    damage.AddAll();
    return;
  }
  // Objects are matched by identity; one that changed marks where it was and where it is, one that
  // came or went marks its own place. Objects that swapped places in the drawing order blend in
  // another order where they overlap: the whole image then.
  std::size_t next = 0; // where the previous match was found: the lists mostly run in step
  std::size_t matched = 0;
  for (const TSceneItem& item : now.Items) {
    std::size_t j = next;
    while (j < before.Items.size() && before.Items[j].Object != item.Object)
      ++j;
    if (j == before.Items.size()) {
      for (j = 0; j < next && before.Items[j].Object != item.Object; ++j) {
      }
      if (j < next) {
        damage.AddAll();
        return;
      }
      damage.Add(item.Bounds);
      continue;
    }
    ++matched;
    if (!item.SameLook(before.Items[j])) {
      damage.Add(item.Bounds);
      damage.Add(before.Items[j].Bounds);
    }
    next = j + 1;
  }
  if (matched == before.Items.size()) return;
  for (const TSceneItem& old : before.Items) {
    const bool kept = std::any_of(now.Items.begin(), now.Items.end(),
                                  [&](const TSceneItem& item) { return item.Object == old.Object; });
    if (!kept) damage.Add(old.Bounds);
  }
}
