#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Ref.h"
#include "core/Transform.h"

class Component;
class Runtime;

// A thing in the scene: a name, a tag, a layer, a transform, ordered children and components.
// Created through the runtime (`CreateObject`, `Instantiate`) and owned by its parent, or by the
// runtime when it is a root.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(Runtime& runtime, std::string name, int instanceId);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  [[nodiscard]] int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Unique among all objects of the program run, never 0.
  [[nodiscard]] int InstanceId() const { return instanceId_; }

  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  // Activating calls the enable callbacks of the components that become active, deactivating
  // the disable callbacks and ends their timed sequences.
  void SetActive(bool active);

  [[nodiscard]] Transform& GetTransform() { return transform_; }
  [[nodiscard]] const Transform& GetTransform() const { return transform_; }

  [[nodiscard]] SceneObject* Parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: to the root). With `worldPositionStays` the object
  // keeps its place in the world, otherwise its local values.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  [[nodiscard]] std::size_t ChildCount() const { return children_.size(); }
  [[nodiscard]] SceneObject* Child(std::size_t index) const;
  // A descendant by relative path ("HPbar/HPbarFiller"); inactive ones included.
  [[nodiscard]] SceneObject* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const SceneObject& ancestor) const;
  [[nodiscard]] std::size_t SiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  template <class T, class... Args>
  T& Add(Args&&... args);
  template <class T>
  [[nodiscard]] T* Get() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetAll() const;
  // This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  [[nodiscard]] T* GetInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetInParent() const;

  [[nodiscard]] Ref<SceneObject> Handle() { return Ref<SceneObject>(weak_from_this()); }
  // True from the moment an immediate destruction was asked for, until it completes at the end
  // of the frame; physics queries no longer see such objects.
  [[nodiscard]] bool IsDestroying() const { return destroying_; }
  [[nodiscard]] Runtime& GetRuntime() const { return *runtime_; }
  [[nodiscard]] const std::vector<std::shared_ptr<Component>>& Components() const {
    return components_;
  }
  [[nodiscard]] const std::vector<std::shared_ptr<SceneObject>>& Children() const {
    return children_;
  }

 private:
  friend class Runtime;
  friend class Component;
  void AddComponentInternal(std::shared_ptr<Component> component, std::uint8_t stages);
  void PropagateActivation(bool nowActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  // What the frame loops read of thousands of objects comes first, next to the reference counts
  // at the start of the object's memory; names and lists after.
  Transform transform_;
  SceneObject* parent_ = nullptr;
  Runtime* runtime_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool destroyed_ = false;
  bool persistent_ = false;
  int instanceId_;
  double destroyAt_ = -1.0;
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

#include "core/Component.h"

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be added");
  auto component =
      std::allocate_shared<T>(object_pool::Allocator<T>{}, std::forward<Args>(args)...);
  T& ref = *component;
  AddComponentInternal(std::move(component), Component::StagesOf<T>());
  return ref;
}

template <class T>
T* SceneObject::Get() const {
  // Exact type first. Comparing the type records' addresses is the cheap test that holds in one
  // linked program; the full comparison (a string compare on every miss) is only the fallback.
  for (const auto& c : components_) {
    // Named first: clang warns about typeid of an expression that calls operator*.
    const Component& component = *c;
    if (&typeid(component) == &typeid(T)) return static_cast<T*>(c.get());
  }
  if constexpr (std::is_final_v<T>) {
    // Nothing derives from T: only its exact type can match, and a miss needs no cast.
    for (const auto& c : components_) {
      const Component& component = *c;
      if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
    }
    return nullptr;
  } else {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : children_) {
    if (!includeInactive && !child->ActiveSelf()) continue;
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* SceneObject::GetInParent() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->Get<T>()) return t;
  }
  return nullptr;
}
