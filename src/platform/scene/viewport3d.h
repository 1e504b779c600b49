// The 3D view: a 2D control that holds the 3D scene, draws it through the fixed camera one frame at
// a time, and turns pointer events into events of the 3D object under the pointer. The traversal
// here is the same with or without a GPU: a renderer, when there is one, draws what it is shown.
#pragma once

#include "platform/controls/control.h"
#include "platform/scene/object3d.h"

#include <vector>

enum class TMultisample { None, TwoSamples, FourSamples };

// What a frame's traversal hands each shown object to: the frame's recorder; a frame nobody sees
// passes none, and the render events still fire.
class TSceneRenderer {
public:
  virtual ~TSceneRenderer() = default;
  // absolute: the object's absolute transform (not yet stretched to its size).
  virtual void DrawObject(const TObject3D& object, const TMatrix4& absolute, float absoluteOpacity) = 0;
  virtual TRenderContext* Context() { return nullptr; }
};

struct TPickResult {
  TObject3D* Object = nullptr;
  double Distance = 0; // from the eye, in world units
};

class TViewport3D;
// The 3D views among the controls under root, in tree order, in views (emptied first: a vector
// kept between frames takes them with no allocation once it has grown).
void FindViewsIn(TWindowItem& root, std::vector<TViewport3D*>& views);
// One frame of every view under root that asked for one, with nothing drawn: the scene's render
// events fire, as the game's rules need, while nobody can see the window.
void RenderUnseenFrames(const std::vector<TViewport3D*>& views);

class TViewport3D : public TWindowItem {
public:
  TColour Color = 0x00000000; // transparent: what lies behind the view shows through
  // Narrower views (width / height) keep the horizontal angle they have at this proportion, so the
  // scene's sides stay in sight; 0: the vertical angle holds at every proportion. Drawing and picking
  // both follow it (TViewCamera).
  double NarrowestAspect = 0;

  TMultisample Multisample() const { return multisample_; }
  void SetMultisample(TMultisample m);

  // While the bracket is open, changes to the scene ask for no redraw; closing it asks for none.
  void BeginUpdate() { ++updating_; }
  void EndUpdate() {
    if (updating_ > 0) --updating_;
  }
  void RequestRedraw();
  bool NeedsRedraw() const { return needsRedraw_; }

  // One frame: every shown 3D object in tree order, each drawn, then its render event, then its
  // shown children. Hidden objects are skipped with all beneath them.
  void RenderFrame(TSceneRenderer* renderer);

  // The nearest shown, hit-testable object on the ray through view pixel (x, y); children first.
  TPickResult ObjectAt(float x, float y) const;

  // Pointer events in view pixels (the window has decided they are the view's).
  void MouseDown(TPointerButton button, THeldInputs shift, float x, float y) override;
  void MouseMove(THeldInputs shift, float x, float y) override;
  void MouseUp(TPointerButton button, THeldInputs shift, float x, float y) override;
  void PressCancelled(TPointerButton button, THeldInputs shift, float x, float y) override;
  // The captured object's cursor, else that of the object under the pointer, else the view's.
  TCursor CursorAt(float x, float y) const override;
  void Click() override {} // clicks are decided per 3D target in MouseUp
  TViewport3D* AsViewport3D() override { return this; }
  TControlKind Kind() const override { return TControlKind::View; }
  TObject3D* Captured() const { return captured_; }

protected:
  void RotationCenterChanged() override { RequestRedraw(); }

private:
  void DrawTree(TObject3D* object, const TMatrix4& parentMatrix, float parentOpacity,
                TSceneRenderer* renderer);
  // The pick ray in an object's own frame: the eye with w = 1 and the unit direction with w = 0.
  void RayIn(const TObject3D& object, float x, float y, TVector4& rayPos, TVector4& rayDir) const;
  void RunHandler(const std::function<void()>& handler);

  TMultisample multisample_ = TMultisample::FourSamples;
  int updating_ = 0;
  bool needsRedraw_ = true;
  TObject3D* captured_ = nullptr;
  TNode* pressed_ = nullptr; // the target of the last left press: the object, or the view itself
};
