// Ownership and lookup in the object tree.
#include "platform/core/node.h"

#include <algorithm>
#include <cassert>

TNode::~TNode() = default;

void TNode::SetParent(TNode* newParent) {
  // An object without a parent has no list to be released from, so it has to go through AdoptChild
  // instead.
  assert(parent_ && newParent);
  if (newParent == parent_) return;
  // The argument is evaluated first, so the object has left its old list and its parent link is
  // null by the time AdoptChild asserts that.
  newParent->AdoptChild(parent_->ReleaseChild(this));
}

TNode* TNode::AdoptChild(std::unique_ptr<TNode> child) {
  assert(child && child->parent_ == nullptr);
  TNode* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  // The hook comes last, with link and list both in place, so an override can already walk up to
  // Root().
  raw->ParentChanged();
  return raw;
}

std::unique_ptr<TNode> TNode::ReleaseChild(TNode* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  // A pointer that is not a direct child, null included, gives nullptr and changes nothing.
  if (it == children_.end()) return nullptr;
  std::unique_ptr<TNode> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

TNode* TNode::Top() const {
  const TNode* o = this;
  while (o->parent_)
    o = o->parent_;
  return const_cast<TNode*>(o);
}

TTreeRoot* TNode::Root() const {
  return Top()->AsTreeRoot();
}

TWindowRoot* TNode::Form() const {
  return Top()->AsForm();
}

TFloatProperty TNode::FindFloatProperty(std::string_view) {
  return {};
}
