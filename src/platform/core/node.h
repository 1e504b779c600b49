// The base of everything that lives in a window's tree: 2D controls, 3D objects, animations.
// A parent owns its children; moving an object under another parent moves that ownership.
// Knows nothing of drawing; the float properties that animations drive are found by path here.
// The kinds above (controls, 3D objects, the window) are only named, for the casts without RTTI.
#pragma once

#include "platform/core/handlers.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TNode;
class TWindowRoot;
class TWindowItem;
class TObject3D;
class TAnimationClock;
class TViewport3D;
class TStyleBook;

using THandler = std::function<void(TNode* Sender)>;

// A float property an animation can read and write, resolved once from a path such as "Position.X".
struct TFloatProperty {
  std::function<float()> Get;
  std::function<void(float)> Set;
  explicit operator bool() const { return bool(Get) && bool(Set); }
};

// What the top of a tree gives the objects in it; the window is the one implementation.
class TTreeRoot : public THandlerRunner {
public:
  virtual TAnimationClock& Clock() = 0; // drives the tree's animations
  virtual void Invalidate() = 0;        // something changed that the next frame must show

protected:
  ~TTreeRoot() = default;
};

class TNode {
public:
  TNode() = default;
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;
  virtual ~TNode();

  std::string Name;

  TNode* Parent() const { return parent_; }
  // Moves this object, which must have a parent, to the end of newParent's children.
  // An object without a parent is given one with newParent->AdoptChild(std::move(object)).
  void SetParent(TNode* newParent);
  // Appends an object this one now owns, as its last child. Returns it for convenience.
  TNode* AdoptChild(std::unique_ptr<TNode> child);
  // Takes a child out of this object's list; the caller now owns it.
  std::unique_ptr<TNode> ReleaseChild(TNode* child);

  const std::vector<std::unique_ptr<TNode>>& Children() const { return children_; }

  // The top of the tree, or nullptr while the object is not in a window's tree.
  TTreeRoot* Root() const;
  // The window at the top of the tree, or nullptr.
  TWindowRoot* Form() const;

  // What kind of object this is, without RTTI: these run for every object at every tick and frame.
  virtual TWindowItem* AsControl() { return nullptr; }
  virtual TObject3D* AsObject3D() { return nullptr; }
  virtual TWindowRoot* AsForm() { return nullptr; }
  virtual TTreeRoot* AsTreeRoot() { return nullptr; }
  virtual TViewport3D* AsViewport3D() { return nullptr; }
  virtual const TStyleBook* AsStyleBook() const { return nullptr; }
  const TWindowItem* AsControl() const { return const_cast<TNode*>(this)->AsControl(); }

  // Float properties by path; an empty property when the path names none.
  virtual TFloatProperty FindFloatProperty(std::string_view path);
  // The object's own visibility switch (not its ancestors'); non-visual objects are always "visible".
  virtual bool OwnVisible() const { return true; }

  template <class T> T* Add(std::string name) {
    auto object = std::make_unique<T>();
    object->Name = std::move(name);
    return static_cast<T*>(AdoptChild(std::move(object)));
  }

protected:
  // Called after the object joined a new parent.
  virtual void ParentChanged() {}

private:
  TNode* Top() const;

  TNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TNode>> children_;
};
