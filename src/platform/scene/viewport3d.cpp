// Frames, picking and pointer routing of the 3D view.
#include "platform/scene/viewport3d.h"

#include "platform/controls/window_root.h"
#include "platform/scene/camera.h"
#include "platform/scene/meshes.h"

#include <cmath>

namespace {

void FindViews(TWindowItem& control, std::vector<TViewport3D*>& views) {
  for (const auto& child : control.Children()) {
    if (TViewport3D* view = child->AsViewport3D()) views.push_back(view);
    if (TWindowItem* c = child->AsControl()) FindViews(*c, views);
  }
}

} // namespace

void FindViewsIn(TWindowItem& root, std::vector<TViewport3D*>& views) {
  views.clear();
  FindViews(root, views);
}

void RenderUnseenFrames(const std::vector<TViewport3D*>& views) {
  for (TViewport3D* view : views)
    if (view->NeedsRedraw()) view->RenderFrame(nullptr);
}

void TViewport3D::SetMultisample(TMultisample m) {
  if (m == multisample_) return;
  multisample_ = m;
  RequestRedraw();
}

void TViewport3D::RequestRedraw() {
  if (updating_ > 0) return;
  needsRedraw_ = true;
  Changed();
}

// Outside a window's tree there is nobody to report to: the handler runs as it is.
void TViewport3D::RunHandler(const std::function<void()>& handler) {
  if (TTreeRoot* root = Root())
    root->RunHandler(handler);
  else
    handler();
}

TCursor TViewport3D::CursorAt(float x, float y) const {
  if (captured_) return captured_->Cursor;
  if (const TObject3D* object = ObjectAt(x, y).Object) return object->Cursor;
  return Cursor;
}

void TViewport3D::RenderFrame(TSceneRenderer* renderer) {
  needsRedraw_ = false;
  for (const auto& child : Children())
    if (TObject3D* object = child->AsObject3D()) DrawTree(object, TMatrix4::Identity(), 1, renderer);
}

void TViewport3D::DrawTree(TObject3D* object, const TMatrix4& parentMatrix, float parentOpacity,
                           TSceneRenderer* renderer) {
  if (!object->Visible()) return;
  // Without a renderer only the render events matter: no transform is built.
  TMatrix4 absolute;
  float opacity = 1;
  if (renderer) {
    absolute = object->LocalMatrix() * parentMatrix;
    opacity = object->Opacity() * parentOpacity;
    renderer->DrawObject(*object, absolute, opacity);
  }
  if (object->OnRender)
    RunHandler([&] { object->OnRender(object, renderer ? renderer->Context() : nullptr); });
  // Index loop: a render handler must not invalidate the walk even if it changes the tree.
  for (std::size_t i = 0; i < object->Children().size(); ++i)
    if (TObject3D* child = object->Children()[i]->AsObject3D()) DrawTree(child, absolute, opacity, renderer);
}

namespace {

// The ray o + t d against one object's own shape, in its unit-mesh frame; t in world units along a
// unit world direction, since the same parameter runs in every frame.
bool HitsShape(const TObject3D& object, const TMatrix4& unitToWorld, const TPoint3& eye, const TPoint3& dir,
               double& t) {
  const TMatrix4 worldToUnit = unitToWorld.Inverse();
  const TMatrix4& m = worldToUnit;
  double o[3], d[3];
  for (std::size_t k = 0; k < 3; ++k) {
    o[k] = eye.X * m.M[0][k] + eye.Y * m.M[1][k] + eye.Z * m.M[2][k] + m.M[3][k];
    d[k] = dir.X * m.M[0][k] + dir.Y * m.M[1][k] + dir.Z * m.M[2][k];
  }
  switch (object.Kind()) {
  case TShapeKind::RoundCube:
  case TShapeKind::Cylinder:
    return RayHitsMesh(*UnitMeshOf(object), o, d, t);
  case TShapeKind::Plane: {
    if (std::fabs(d[2]) < 1e-15) return false;
    const double tt = -o[2] / d[2];
    const double x = o[0] + tt * d[0], y = o[1] + tt * d[1];
    if (tt <= 0 || std::fabs(x) > 0.5 || std::fabs(y) > 0.5) return false;
    t = tt;
    return true;
  }
  case TShapeKind::Cube:
  case TShapeKind::StrokeCube:
  case TShapeKind::Text3D:
    return RayHitsUnitCube(o, d, t); // hit anywhere on their box
  case TShapeKind::Dummy:
  case TShapeKind::Light:
    break; // never hit
  }
  return false;
}

// Children first: the object itself only when none of them is hit.
TPickResult PickTree(TObject3D* object, const TMatrix4& parentMatrix, const TPoint3& eye,
                     const TPoint3& dir) {
  TPickResult best;
  if (!object->Visible()) return best;
  const TMatrix4 absolute = object->LocalMatrix() * parentMatrix;
  for (const auto& child : object->Children()) {
    TObject3D* child3d = child->AsObject3D();
    if (!child3d) continue;
    const TPickResult hit = PickTree(child3d, absolute, eye, dir);
    if (hit.Object && (!best.Object || hit.Distance < best.Distance)) best = hit;
  }
  if (best.Object || !object->HitTest) return best;
  const TMatrix4 unitToWorld =
      TMatrix4::Scaling({object->Width(), object->Height(), object->Depth()}) * absolute;
  double t = 0;
  if (HitsShape(*object, unitToWorld, eye, dir, t)) best = {object, t};
  return best;
}

} // namespace

TPickResult TViewport3D::ObjectAt(float x, float y) const {
  const TPoint3 eye = TViewCamera::Eye();
  const TPoint3 dir = TViewCamera::RayDirection(x, y, Width(), Height(), NarrowestAspect);
  TPickResult best;
  for (const auto& child : Children()) {
    TObject3D* object = child->AsObject3D();
    if (!object) continue;
    const TPickResult hit = PickTree(object, TMatrix4::Identity(), eye, dir);
    if (hit.Object && (!best.Object || hit.Distance < best.Distance)) best = hit;
  }
  return best;
}

void TViewport3D::RayIn(const TObject3D& object, float x, float y, TVector4& rayPos, TVector4& rayDir) const {
  const TMatrix4 toLocal = object.AbsoluteMatrix().Inverse();
  const TPoint3 eye = toLocal.Transform(TViewCamera::Eye());
  const TPoint3 dir =
      toLocal.TransformVector(TViewCamera::RayDirection(x, y, Width(), Height(), NarrowestAspect))
          .Normalize();
  rayPos = TVector4(eye.X, eye.Y, eye.Z, 1);
  rayDir = TVector4(dir.X, dir.Y, dir.Z, 0);
}

void TViewport3D::MouseDown(TPointerButton button, THeldInputs shift, float x, float y) {
  TObject3D* target = captured_ ? captured_ : ObjectAt(x, y).Object;
  if (button == TPointerButton::Left) pressed_ = target ? static_cast<TNode*>(target) : this;
  if (!target) return;
  TVector4 rayPos, rayDir;
  RayIn(*target, x, y, rayPos, rayDir);
  if (target->OnMouseDown)
    RunHandler([&] { target->OnMouseDown(target, button, shift, x, y, rayPos, rayDir); });
  if (target->AutoCapture) captured_ = target;
}

void TViewport3D::MouseMove(THeldInputs shift, float x, float y) {
  TObject3D* target = captured_ ? captured_ : ObjectAt(x, y).Object;
  if (!target) return;
  TVector4 rayPos, rayDir;
  RayIn(*target, x, y, rayPos, rayDir);
  if (target->OnMouseMove) RunHandler([&] { target->OnMouseMove(target, shift, x, y, rayPos, rayDir); });
}

void TViewport3D::MouseUp(TPointerButton button, THeldInputs shift, float x, float y) {
  TObject3D* under = ObjectAt(x, y).Object;
  TObject3D* target = captured_ ? captured_ : under;
  captured_ = nullptr; // released before the handler runs
  if (target) {
    TVector4 rayPos, rayDir;
    RayIn(*target, x, y, rayPos, rayDir);
    if (target->OnMouseUp)
      RunHandler([&] { target->OnMouseUp(target, button, shift, x, y, rayPos, rayDir); });
  }
  if (button != TPointerButton::Left) return;
  TNode* pressed = pressed_;
  pressed_ = nullptr;
  // A click: pressed and released on the same target, the pointer still over it (and not over a
  // control lying on top of the view).
  const TRect r = AbsoluteRect();
  TWindowRoot* form = Form();
  if (form && form->ControlAt(r.Left + x, r.Top + y) != this) return;
  TNode* over = under ? static_cast<TNode*>(under) : this;
  if (!pressed || pressed != over) return;
  if (under) {
    if (under->OnClick) RunHandler([&] { under->OnClick(under); });
  } else if (OnClick) {
    RunHandler([&] { OnClick(this); });
  }
}

void TViewport3D::PressCancelled(TPointerButton button, THeldInputs shift, float x, float y) {
  pressed_ = nullptr; // no click: the release did not happen here
  MouseUp(button, shift, x, y);
}
