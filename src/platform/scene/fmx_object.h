// The base of everything that lives in a window's tree: 2D controls, 3D objects, animations.
// A parent owns its children; moving an object under another parent moves that ownership.
// Knows nothing of drawing; the float properties that animations drive are found by path here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TFmxObject;
class TForm;
class TControl;
class TControl3D;
class TViewport3D;

using TNotifyEvent = std::function<void(TFmxObject* Sender)>;

// A float property an animation can read and write, resolved once from a path such as "Position.X".
struct TFloatProperty {
  std::function<float()> Get;
  std::function<void(float)> Set;
  explicit operator bool() const { return bool(Get) && bool(Set); }
};

class TFmxObject {
public:
  TFmxObject() = default;
  TFmxObject(const TFmxObject&) = delete;
  TFmxObject& operator=(const TFmxObject&) = delete;
  virtual ~TFmxObject();

  std::string Name;

  TFmxObject* Parent() const { return parent_; }
  // Moves this object, which must have a parent, to the end of newParent's children.
  // An object without a parent is given one with newParent->AddObject(std::move(object)).
  void SetParent(TFmxObject* newParent);
  // Appends an object this one now owns, as its last child. Returns it for convenience.
  TFmxObject* AddObject(std::unique_ptr<TFmxObject> child);
  // Takes a child out of this object's list; the caller now owns it.
  std::unique_ptr<TFmxObject> RemoveObject(TFmxObject* child);

  const std::vector<std::unique_ptr<TFmxObject>>& Children() const { return children_; }
  TFmxObject* FindChild(std::string_view name) const; // direct children only

  // The window at the top of the tree, or nullptr while the object is not in one.
  TForm* Root() const;

  // What kind of object this is, without RTTI: these run for every object at every tick and frame.
  virtual TControl* AsControl() { return nullptr; }
  virtual TControl3D* AsControl3D() { return nullptr; }
  virtual TForm* AsForm() { return nullptr; }
  virtual TViewport3D* AsViewport3D() { return nullptr; }

  // Float properties by path; an empty property when the path names none.
  virtual TFloatProperty FindFloatProperty(std::string_view path);
  // The object's own visibility switch (not its ancestors'); non-visual objects are always "visible".
  virtual bool OwnVisible() const { return true; }

  template <class T> T* Add(std::string name) {
    auto object = std::make_unique<T>();
    object->Name = std::move(name);
    return static_cast<T*>(AddObject(std::move(object)));
  }

protected:
  // Called after the object joined a new parent.
  virtual void ParentChanged() {}

private:
  TFmxObject* parent_ = nullptr;
  std::vector<std::unique_ptr<TFmxObject>> children_;
};
