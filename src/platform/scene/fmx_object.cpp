// Ownership and lookup in the object tree.
#include "platform/scene/fmx_object.h"

#include "platform/controls/form.h"

#include <algorithm>
#include <cassert>

// Ownership travels as a unique_ptr: RemoveObject hands it out with the parent link cleared,
// AddObject takes it in and sets the link, and SetParent chains the two. Root climbs the same
// links.
TFmxObject::~TFmxObject() = default;

void TFmxObject::SetParent(TFmxObject* newParent) {
  assert(parent_ && newParent);
  if (newParent == parent_) return;
  newParent->AddObject(parent_->RemoveObject(this));
}

TFmxObject* TFmxObject::AddObject(std::unique_ptr<TFmxObject> child) {
  assert(child && child->parent_ == nullptr);
  TFmxObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  // Called last, once both the link and the list are in place, so an override can already rely on
  // Parent().
  raw->ParentChanged();
  return raw;
}

std::unique_ptr<TFmxObject> TFmxObject::RemoveObject(TFmxObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the child along with its slot.
  std::unique_ptr<TFmxObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

TFmxObject* TFmxObject::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->Name == name) return c.get();
  return nullptr;
}

TForm* TFmxObject::Root() const {
  const TFmxObject* o = this;
  while (o->parent_)
    o = o->parent_;
  return const_cast<TFmxObject*>(o)->AsForm();
}

TFloatProperty TFmxObject::FindFloatProperty(std::string_view) {
  return {};
}
