/*
 * Keeps the object tree consistent: each object sits in exactly one list, its parent's children or
 * the runtime's roots, and list order is sibling order. An object counts as active only if it and
 * all its ancestors are, so switching or moving one compares the effective state before and after,
 * and passes a change down to the components through the runtime.
 */
#include "core/SceneObject.h"

#include <algorithm>

#include "core/Runtime.h"

SceneObject::SceneObject(Runtime& runtime, std::string name, int instanceId)
    : transform_(*this), runtime_(&runtime), instanceId_(instanceId), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  RefTargets::CountEnd();
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent only the flag changes, as the effective state stays inactive. The
  // flag is set before the callbacks run, so they already see the new state.
  const bool parentActive = parent_ == nullptr || parent_->ActiveInHierarchy();
  activeSelf_ = active;
  if (parentActive && !destroyed_) PropagateActivation(active);
}

void SceneObject::PropagateActivation(bool nowActive) {
  // Components may create or destroy siblings in their callbacks: walk copies.
  const auto components = components_;
  for (const auto& c : components) {
    if (nowActive) {
      runtime_->ActivateComponent(*c);
    } else {
      runtime_->DeactivateComponent(*c);
    }
  }
  const auto children = children_;
  for (const auto& child : children) {
    // A child switched off itself was inactive before and stays so, hence its whole branch is
    // skipped.
    if (child->activeSelf_) child->PropagateActivation(nowActive);
  }
}

// Does nothing when the parent is unchanged, is this object, or is one of its descendants. World
// placement and active state are read first because both depend on the old parent chain.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  const Vec2 worldPosition = transform_.Position();
  const float worldRotation = transform_.Rotation();
  const bool wasActive = ActiveInHierarchy();

  // The owning list may hold the last reference, so this one keeps the object alive between the
  // erase and the push.
  std::shared_ptr<SceneObject> self = shared_from_this();
  auto& from = parent_ != nullptr ? parent_->children_ : runtime_->roots_;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = parent;
  transform_.parent_ = parent_ != nullptr ? &parent_->transform_ : nullptr;
  auto& to = parent_ != nullptr ? parent_->children_ : runtime_->roots_;
  to.push_back(self);
  // Joining a parent that is being destroyed makes this object share its fate.
  if (parent_ != nullptr && parent_->destroying_) runtime_->MarkDestroying(*this);

  // Must follow the relinking of the transform, so that the world values are applied relative to
  // the new parent.
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  const bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive && !destroyed_) PropagateActivation(nowActive);
}

SceneObject* SceneObject::Child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Takes one path segment per round and follows the first child of that name, without trying a
// later namesake if the rest fails. Empty segments are skipped, so "/A//B" finds the same as
// "A/B"; a path with no names gives nullptr, not this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == segment && !child->destroyed_) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<SceneObject*>(current == this ? nullptr : current);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

std::size_t SceneObject::SiblingIndex() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : runtime_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void SceneObject::SetAsLastSibling() {
  auto& list = parent_ != nullptr ? parent_->children_ : runtime_->roots_;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  // Rotating keeps the others in order: moving B in A, B, C, D gives A, C, D, B.
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

void SceneObject::SetAsFirstSibling() {
  auto& list = parent_ != nullptr ? parent_->children_ : runtime_->roots_;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  // Moving C in A, B, C, D gives C, A, B, D.
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

// The back pointers and stages are filled in before the runtime sees the component, and
// registration comes before activation. On a destroyed object the component is registered but not
// activated.
void SceneObject::AddComponentInternal(std::shared_ptr<Component> component, std::uint8_t stages) {
  component->object_ = this;
  component->runtime_ = runtime_;
  component->stages_ = stages;
  Component& ref = *component;
  components_.push_back(std::move(component));
  runtime_->RegisterComponent(ref);
  if (!destroyed_) runtime_->ActivateComponent(ref);
}
