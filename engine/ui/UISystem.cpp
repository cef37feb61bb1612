#include "ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "assets/Sprite.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "platform/Input.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "render/RenderDevice.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DissolveEffect.h"
#include "ui/FontLibrary.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/InputMask.h"
#include "ui/Joystick.h"
#include "ui/RectMask.h"
#include "ui/Slider.h"
#include "ui/TransitionEffect.h"
#include "ui/UIPainter.h"
#include "ui/UIRect.h"

namespace {
Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Screen bounds of a rectangle under a matrix.
Rect Bounds(const UIMatrix& m, Rect r) {
  const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                     m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Whether the node paints every pixel of a `screen`-sized output with an opaque flat colour: an
// enabled image without a picture, opaque after its tint, upright, over the whole screen, not
// clipped, with no effect that cuts or fades it. What was drawn before it cannot show.
bool PaintsOverScreen(const UINode& node, Vec2 screen) {
  const SceneObject& object = *node.object;
  if (const auto* d = object.Get<DissolveEffect>(); d != nullptr && d->Enabled()) return false;
  if (const auto* t = object.Get<TransitionEffect>(); t != nullptr && t->Enabled()) return false;
  const UIMatrix& m = node.matrix;
  if (m.b != 0.f || m.c != 0.f || m.a <= 0.f || m.d <= 0.f) return false;
  const Rect r = node.local;
  const float x0 = m.Apply({r.x, r.y}).x, y0 = m.Apply({r.x, r.y}).y;
  const float x1 = m.Apply({r.x + r.width, r.y + r.height}).x;
  const float y1 = m.Apply({r.x + r.width, r.y + r.height}).y;
  if (x0 > 0.f || y0 > 0.f || x1 < screen.x || y1 < screen.y) return false;
  if (node.clip) {
    const Rect c = *node.clip;
    if (c.x > 0.f || c.y > 0.f || c.x + c.width < screen.x || c.y + c.height < screen.y) {
      return false;
    }
  }
  for (const auto& c : object.Components()) {
    const auto* image = dynamic_cast<const Image*>(c.get());
    if (image == nullptr || !image->Enabled() || !image->sprite.Empty()) continue;
    if (image->type == ImageType::Filled && image->FillAmount() < 1.f) continue;
    if (image->color.a * node.tint.a >= 1.f) return true;
  }
  return false;
}

bool Catches(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    if (dynamic_cast<const InputMask*>(c.get()) != nullptr) return true;
    if (dynamic_cast<const Selectable*>(c.get()) != nullptr) return true;
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g != nullptr && g->raycastTarget) {
      return true;
    }
  }
  return false;
}
}  // namespace

UISystem::UISystem(Runtime& runtime) : EngineSystem(SystemPlace::UserInterface), runtime_(runtime) {
  std::weak_ptr<int> alive = alive_;
  auto& render = runtime.GetOrAddSystem<RenderSystem>();
  render.AddOverlay([this, alive](RenderDevice& device) {
    if (!alive.expired()) Draw(device);
  });
  render.SetScreenCover([this, alive] { return !alive.expired() && CoversScreen(); });
}
UISystem::~UISystem() {
  // Glyph pictures belong to the device of this runtime's window.
  FontLibrary::Instance().ReleaseTextures();
}

UISystem& UISystem::Of(Runtime& runtime) {
  return runtime.GetOrAddSystem<UISystem>();
}

Vec2 UISystem::ScreenSize() {
  return Screen::Size();
}

void UISystem::SetScreenSize(Vec2 pixels) {
  if (pixels.x >= 1.f && pixels.y >= 1.f) {
    Screen::SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  }
}

Vec2 UISystem::ToUI(Vec2 devicePoint) {
  return {devicePoint.x, Screen::Size().y - devicePoint.y};
}

Vec2 UISystem::WorldToUI(const Camera& camera, Vec2 world) {
  return ToUI(camera.WorldToScreenPoint(world));
}

Vec2 UISystem::ToDevice(Vec2 uiPoint) {
  return {uiPoint.x, Screen::Size().y - uiPoint.y};
}

void UISystem::Register(Canvas& canvas) {
  for (const auto& [ref, order] : canvases_) {
    if (ref.Get() == &canvas) return;
  }
  canvases_.emplace_back(canvas.HandleAs<Canvas>(), registrations_++);
}

void UISystem::Unregister(Canvas& canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&](const auto& e) {
                                   Canvas* c = e.first.Get();
                                   return c == nullptr || c == &canvas;
                                 }),
                  canvases_.end());
}

void UISystem::Layout() {
  const UIRect::LayoutPass pass;
  prepared_ = false;
  nodes_.clear();
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [](const auto& e) { return e.first.Get() == nullptr; }),
                  canvases_.end());
  std::vector<std::pair<Canvas*, long>> layers;
  for (const auto& [ref, order] : canvases_) {
    Canvas* c = ref.Get();
    if (c != nullptr && c->IsActiveAndEnabled()) layers.emplace_back(c, order);
  }
  std::stable_sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) {
    if (a.first->sortingOrder != b.first->sortingOrder) {
      return a.first->sortingOrder < b.first->sortingOrder;
    }
    return a.second < b.second;
  });
  for (const auto& [canvas, order] : layers) LayoutLayer(*canvas);
}

void UISystem::LayoutLayer(Canvas& canvas) {
  Canvas& root = canvas.RootCanvas();
  root.ApplyScreen();
  const float ppu = root.ScaleFactor();
  const Transform& rt = root.GetTransform();
  Placement p;
  p.matrix = p.hitMatrix = UIMatrix::FromTRS(rt.Position(), rt.Rotation(), rt.LossyScale());
  // On a phone's screen the interface stops at the safe area: a panel parked just outside the
  // canvas must not show under the notch or in a corner.
  const Rect area = root.LayoutArea();
  const Vec2 screen = ScreenSize();
  if (area.x > 0.f || area.y > 0.f || area.width < screen.x || area.height < screen.y) {
    p.clip = area;
  }
  if (&root == &canvas) {
    Visit(canvas.Object(), p, &canvas, ppu, true, true, nodes_);
    return;
  }
  // A nested canvas: its place comes from the chain of objects down from its root canvas.
  std::vector<SceneObject*> chain;
  for (SceneObject* o = canvas.Object().Parent(); o != nullptr && o != &root.Object();
       o = o->Parent()) {
    chain.push_back(o);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    p = Place(**it, p);
    const UIRect* r = (*it)->Get<UIRect>();
    if (const auto* mask = (*it)->Get<RectMask>();
        r != nullptr && mask != nullptr && mask->Enabled()) {
      const Rect b = Bounds(p.hitMatrix, r->GetRect());
      p.clip = p.clip ? Intersect(*p.clip, b) : b;
    }
  }
  Visit(canvas.Object(), p, &canvas, ppu, true, false, nodes_);
}

UISystem::Placement UISystem::Place(SceneObject& object, const Placement& parent) {
  return Place(object, parent, object.Get<UIRect>());
}

UISystem::Placement UISystem::Place(SceneObject& object, const Placement& parent, UIRect* rect) {
  Placement p = parent;
  if (rect != nullptr) rect->Sync();
  const Transform& t = object.GetTransform();
  const UIMatrix local = UIMatrix::FromTRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  p.matrix = parent.matrix * local;
  p.hitMatrix = parent.hitMatrix * local;
  if (auto* button = rect != nullptr ? rect->Near().button : object.Get<Button>()) {
    p.tint = Multiply(p.tint, button->FeedbackTint());
    const float s = button->FeedbackScale();
    if (s != 1.f) p.matrix = p.matrix * UIMatrix::Scaling({s, s});
  }
  return p;
}

void UISystem::Visit(SceneObject& object, const Placement& parent, Canvas* layer,
                     float pixelsPerUnit, bool isLayerRoot, bool placed, std::vector<UINode>& out) {
  if (!object.ActiveSelf() || object.IsDestroying()) return;
  UIRect* rect = object.Get<UIRect>();
  // A rect keeps which widgets lie on its object: most have none, and a lookup that finds
  // nothing costs a comparison of type names per component.
  const UIRect::Neighbours* near = rect != nullptr ? &rect->Near() : nullptr;
  if (!isLayerRoot) {
    Canvas* nested = near != nullptr ? near->canvas : object.Get<Canvas>();
    if (nested != nullptr && nested->Enabled()) return;
  }
  // A placed root's placement already holds its own transform.
  Placement p = placed ? parent : Place(object, parent, rect);
  if (auto* slider = near != nullptr ? near->slider : object.Get<Slider>()) {
    slider->UpdateVisuals();
  }
  if (rect != nullptr) {
    UINode node;
    node.object = &object;
    node.rect = rect;
    node.canvas = layer;
    node.matrix = p.matrix;
    node.hitMatrix = p.hitMatrix;
    node.local = rect->GetRect();
    rect->KeepLayoutSize({node.local.width, node.local.height});
    const bool extended = rect->extendIntoInsets && !isLayerRoot && layer != nullptr &&
                          object.Parent() == &layer->Object() && layer->IsRoot() && p.clip;
    if (extended) {
      // Drawn without the safe area's clip; a side that ends at the safe area's edge (a stretched
      // shade) is carried out to the screen's edge. A picture already larger than the screen
      // keeps its size.
      const Rect area = layer->LayoutArea();
      const Vec2 screen = ScreenSize();
      const Rect drawn = Bounds(p.matrix, node.local);
      const float scale = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
      auto at = [](float a, float b) { return std::abs(a - b) < 0.5f; };
      const float left = at(drawn.x, area.x) ? area.x / scale : 0.f;
      const float bottom = at(drawn.y, area.y) ? area.y / scale : 0.f;
      const float right = at(drawn.x + drawn.width, area.x + area.width)
                              ? (screen.x - area.x - area.width) / scale
                              : 0.f;
      const float top = at(drawn.y + drawn.height, area.y + area.height)
                            ? (screen.y - area.y - area.height) / scale
                            : 0.f;
      node.local = {node.local.x - left, node.local.y - bottom, node.local.width + left + right,
                    node.local.height + bottom + top};
    }
    // What lies on it (a panel's card and buttons) keeps to the safe area.
    node.clip = extended ? std::nullopt : p.clip;
    node.tint = p.tint;
    node.pixelsPerUnit = layer != nullptr ? pixelsPerUnit : p.matrix.AxisScale().y;
    out.push_back(node);
    if (auto* mask = near->mask; mask != nullptr && mask->Enabled()) {
      const Rect b = Bounds(p.hitMatrix, node.local);
      p.clip = p.clip ? Intersect(*p.clip, b) : b;
    }
  }
  // By index, without a copy of the list: laying out adds and removes no objects.
  const auto& children = object.Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    Visit(*children[i], p, layer, pixelsPerUnit, false, false, out);
  }
}

UISystem::Hit UISystem::HitTest(Vec2 uiPoint) {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (!it->Contains(uiPoint) || !Catches(*it->object)) continue;
    Hit hit;
    hit.node = &*it;
    // The press belongs to the nearest widget at or above what caught it, within its canvas.
    for (SceneObject* o = it->object; o != nullptr; o = o->Parent()) {
      if (auto* s = o->Get<Selectable>(); s != nullptr && s->Enabled()) {
        hit.widget = s;
        break;
      }
      if (o == &it->canvas->RootCanvas().Object()) break;
    }
    return hit;
  }
  return {};
}

Selectable* UISystem::WidgetAt(Vec2 devicePoint) {
  Layout();
  Selectable* s = HitTest(ToUI(devicePoint)).widget;
  return s != nullptr && s->IsInteractable() ? s : nullptr;
}

bool UISystem::IsPointerOverUI(Vec2 devicePoint) {
  Layout();
  return HitTest(ToUI(devicePoint)).node != nullptr;
}

Selectable* UISystem::PressedWidget() const {
  return PressedWidget(Input::Get().PrimaryPointer());
}

Selectable* UISystem::PressedWidget(PointerId pointer) const {
  for (const Press& press : presses_) {
    if (press.pointer == pointer) return press.widget.Get();
  }
  return nullptr;
}

// Ends the press at `index`: a release over the widget or elsewhere when its pointer was lifted,
// a cancel when the pointer is gone or was taken away, or the widget stopped being usable.
void UISystem::EndPress(std::size_t index, const Pointer* pointer) {
  const Press press = presses_[index];
  presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
  Selectable* s = press.widget.Get();
  if (s == nullptr || !s->pressed_) return;
  s->pressed_ = false;
  s->heldOver_ = false;
  if (pointer == nullptr || pointer->cancelled || !s->IsInteractable()) {
    s->OnPointerCancel();
    return;
  }
  const Vec2 p = ToUI(pointer->position);
  const bool over = HitTest(p).widget == s;
  s->OnPointerUp({p, press.pressPosition, p - press.last}, over);
}

void UISystem::HandlePointer(const Pointer& pointer) {
  const Vec2 p = ToUI(pointer.position);
  auto held = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& press) { return press.pointer == pointer.id; });
  if (pointer.pressed) {
    // A new touch of the same pointer (pressed and lifted between two frames before) starts over.
    if (held != presses_.end())
      EndPress(static_cast<std::size_t>(held - presses_.begin()), nullptr);
    const Hit hit = HitTest(p);
    Selectable* widget = hit.widget;
    // A widget already held by another finger is not taken over: the second finger is ignored.
    if (widget != nullptr && widget->IsInteractable() && !widget->pressed_) {
      presses_.push_back({pointer.id, widget->HandleAs<Selectable>(), p, p});
      widget->pressed_ = true;
      widget->heldOver_ = true;
      widget->OnPointerDown({p, p, {}});
    }
  } else if (held != presses_.end() && pointer.down && p != held->last) {
    Selectable* widget = held->widget.Get();
    const Vec2 delta = p - held->last;
    held->last = p;
    if (widget != nullptr) {
      widget->heldOver_ = HitTest(p).widget == widget;
      widget->OnPointerDrag({p, held->pressPosition, delta});
    }
  }
  if (pointer.released || !pointer.down) {
    for (std::size_t i = 0; i < presses_.size(); ++i) {
      if (presses_[i].pointer == pointer.id) {
        EndPress(i, &pointer);
        break;
      }
    }
  }
}

void UISystem::HandlePointers() {
  const Input& input = Input::Get();
  // Presses whose widget went away, became unusable, or whose pointer vanished end first.
  for (std::size_t i = presses_.size(); i-- > 0;) {
    Selectable* s = presses_[i].widget.Get();
    const Pointer* pointer = input.FindPointer(presses_[i].pointer);
    if (s == nullptr || !s->pressed_ || !s->IsInteractable() || pointer == nullptr) {
      EndPress(i, nullptr);
    }
  }
  // A copy: a widget's callback may press or reset Input (a test, the bot).
  const std::vector<Pointer> pointers = input.Pointers();
  for (const Pointer& pointer : pointers) HandlePointer(pointer);
}

void UISystem::AfterUpdate(float /*deltaTime*/) {
  Layout();
  HandlePointers();
  // Reports may move things (the spy, a panel): collect the joysticks first.
  std::vector<Ref<Joystick>> sticks;
  for (const UINode& node : nodes_) {
    if (auto* j = node.rect->Near().joystick; j != nullptr && j->IsActiveAndEnabled()) {
      sticks.push_back(j->HandleAs<Joystick>());
    }
  }
  for (const auto& ref : sticks) {
    if (Joystick* j = ref.Get()) j->Report();
  }
}

void UISystem::SceneUnloaded() {
  nodes_.clear();
  presses_.clear();
}

void UISystem::Prepare() {
  Layout();
  const Vec2 screen = ScreenSize();
  firstShown_ = 0;
  covered_ = false;
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    if (PaintsOverScreen(nodes_[i], screen)) {
      firstShown_ = i;
      covered_ = true;
      break;
    }
  }
  preparedFrame_ = runtime_.GetTime().frameCount;
  prepared_ = true;
}

bool UISystem::CoversScreen() {
  Prepare();
  return covered_;
}

void UISystem::Draw(RenderDevice& device) {
  // Laid out already when the render stage asked whether the interface covers the screen (after
  // every update of this frame, nothing has moved since); otherwise now.
  if (!prepared_ || preparedFrame_ != runtime_.GetTime().frameCount) Prepare();
  prepared_ = false;
  DrawNodes(device, ScreenSize(), nodes_, firstShown_);
}

void UISystem::DrawNodes(RenderDevice& device, Vec2 outputSize, const std::vector<UINode>& nodes,
                         std::size_t first) {
  UIPainter painter(device, *this, outputSize);
  for (std::size_t i = first; i < nodes.size(); ++i) {
    const UINode& node = nodes[i];
    for (const auto& c : node.object->Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g == nullptr || !g->Enabled()) continue;
      painter.Begin(node);
      g->Draw(painter, node);
    }
  }
  device.SetClip(std::nullopt);
}

void UISystem::DrawInWorld(SceneObject& root, float unitsPerWorldUnit, RenderDevice& device,
                           const CameraView& view) {
  const Vec2 output = device.OutputSize();
  // World to the output's pixels, with y turned up as the painter expects.
  const Vec2 o = view.WorldToPixel({0.f, 0.f});
  const Vec2 x = view.WorldToPixel({1.f, 0.f}) - o;
  const Vec2 y = view.WorldToPixel({0.f, 1.f}) - o;
  const UIMatrix worldToOutput{x.x, -x.y, y.x, -y.y, o.x, output.y - o.y};
  const Transform& t = root.GetTransform();
  Placement p;
  p.matrix = worldToOutput * UIMatrix::FromTRS(t.Position(), t.Rotation(), t.LossyScale()) *
             UIMatrix::Scaling({1.f / unitsPerWorldUnit, 1.f / unitsPerWorldUnit});
  p.hitMatrix = p.matrix;
  std::vector<UINode> nodes;
  Visit(root, p, nullptr, 1.f, true, true, nodes);
  DrawNodes(device, output, nodes);
}

std::shared_ptr<const Texture> UISystem::ResolveSprite(const Sprite& sprite, int pixelSize) {
  if (sprite.Empty()) return nullptr;
  if (spriteResolver_) return spriteResolver_(sprite, pixelSize);
  return Assets::Get().GetTexture(sprite, pixelSize);
}

std::shared_ptr<const Texture> UISystem::ResolveSpriteAtSize(const Sprite& sprite, int width,
                                                             int height) {
  if (sprite.Empty()) return nullptr;
  if (spriteResolver_) return spriteResolver_(sprite, std::max(width, height));
  return Assets::Get().GetTextureAtSize(sprite, width, height);
}

Vec2 UISystem::SpriteSize(const Sprite& sprite) {
  if (sprite.Empty()) return {};
  if (spriteResolver_) {
    const auto texture = spriteResolver_(sprite, 0);
    return texture != nullptr
               ? Vec2{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
               : Vec2{};
  }
  const Assets::ImageInfo info = Assets::Get().Image(sprite);
  return {static_cast<float>(info.width), static_cast<float>(info.height)};
}

FontLibrary& UISystem::Fonts() {
  return FontLibrary::Instance();
}
