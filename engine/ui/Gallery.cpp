/*
 * Builds a demo scene of UI widgets over a small world and keeps it moving. `BuildGallery` creates
 * the director, then the world, then the panels, and hands the director a handle to each object it
 * drives. After that the director animates fills and effects from the scene clock, while button,
 * slider and joystick callbacks call into it. The world has to come before the panels, because the
 * camera view finds the follow camera by name to share its texture.
 */
#include "ui/Gallery.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/Runtime.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "render/Camera.h"
#include "render/ParticleEffect.h"
#include "render/RenderTexture.h"
#include "render/SpriteRenderer.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DissolveEffect.h"
#include "ui/Image.h"
#include "ui/Joystick.h"
#include "ui/LocalizationStore.h"
#include "ui/RawImage.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/TransitionEffect.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

namespace {

constexpr Color kInk = Color::FromBytes(0x2b, 0x22, 0x33);
constexpr Color kGreen = Color::FromBytes(0x5c, 0xc8, 0x5a);
constexpr Color kBlue = Color::FromBytes(0x3a, 0x9b, 0xff);
constexpr Color kOrange = Color::FromBytes(0xff, 0x9a, 0x3c);
constexpr Color kRed = Color::FromBytes(0xe8, 0x41, 0x3c);
constexpr Color kGrey = Color::FromBytes(0x8c, 0x86, 0x96);
constexpr const char* kPanel = "ui/widgets/panel";
constexpr const char* kButton = "ui/widgets/button";
constexpr const char* kBar = "ui/widgets/bar";

// Moves the gallery along: fills that come and go, the effects on a loop, the spy walking where
// the joystick points and the small camera following it.
class GalleryDirector final : public Component {
 public:
  // Filled in by the builder functions. Each handle is resolved and checked where it is used, so
  // the director keeps running when one is empty.
  Ref<Image> horizontalFill;
  Ref<Image> verticalFill;
  Ref<Image> ringFill;
  Ref<Image> bombFill;
  Ref<TextLabel> clicksLabel;
  Ref<TextLabel> sliderLabel;
  Ref<Slider> slider;
  Ref<DissolveEffect> dissolve;
  Ref<TransitionEffect> transition;
  Ref<SceneObject> spy;
  Ref<SceneObject> followCamera;
  int clicks = 0;

  void Start() override {
    if (Slider* s = slider.Get()) {
      // The builder set the value without notifying anyone, so the label is filled by hand once
      // the listener is attached.
      s->onValueChanged = [this](float v) { ShowSlider(v); };
      ShowSlider(s->Value());
    }
    ShowClicks();
  }

  void OnClicked() {
    ++clicks;
    ShowClicks();
  }

  // Expects one call per frame, since each call moves the spy by one frame's time. A direction of
  // length 1 gives 3 units a second, or 0.06 units in a 0.02 s frame; a shorter one walks more
  // slowly.
  void Walk(Vec2 direction) {
    SceneObject* s = spy.Get();
    // A direction close to zero has no useful angle, so the spy keeps facing the way it last
    // walked.
    if (s == nullptr || direction.LengthSquared() < 1e-10f) return;
    const float dt = GetRuntime().GetTime().deltaTime;
    Vec2 p = s->GetTransform().Position() + direction * (dt * 3.f);
    // Keeps the spy on the tiles, which reach about 10.4 units sideways and 5.6 up and down from
    // the centre.
    p.x = std::clamp(p.x, -9.f, 9.f);
    p.y = std::clamp(p.y, -5.f, 5.f);
    s->GetTransform().SetPosition(p);
    // The picture child turns and the spy object itself does not. Walking left gives 180 + 180 =
    // 360 degrees, an unturned picture, so the sprite is taken to face left.
    if (SceneObject* picture = s->Child(0)) {
      picture->GetTransform().SetRotation(std::atan2(direction.y, direction.x) * math::kRad2Deg +
                                          180.f);
    }
  }

  void Update() override {
    const float t = GetRuntime().GetTime().time;
    // A sine shifted into 0 to 1, repeating about every 4.8 s. The vertical bar takes the
    // complement, so one fills while the other empties.
    const float wave = 0.5f + 0.5f * std::sin(t * 1.3f);
    if (Image* i = horizontalFill.Get()) i->SetFillAmount(wave);
    if (Image* i = verticalFill.Get()) i->SetFillAmount(1.f - wave);
    // Fills in 4 s and then jumps back to empty: at t = 5 the product is 1.25, which leaves 0.25.
    if (Image* i = ringFill.Get()) i->SetFillAmount(std::fmod(t * 0.25f, 1.f));
    if (Image* i = bombFill.Get()) i->SetFillAmount(0.5f + 0.5f * std::sin(t * 0.9f));

    // Every 3 s: whole for a second, dissolving for 1.5 s, gone for a moment.
    const float dissolvePhase = std::fmod(t, 3.f);
    if (DissolveEffect* d = dissolve.Get()) {
      // Play starts at phase 1 and, with the 1.5 s duration set in `BuildGallery`, ends at 2.5.
      // Stop at 2.8 makes the picture whole again, ready for the next loop.
      if (Crossed(lastDissolvePhase_, dissolvePhase, 1.f)) d->Play();
      if (Crossed(lastDissolvePhase_, dissolvePhase, 2.8f)) d->Stop();
    }
    // Stored after both marks are tested, because they need the phase of the previous frame.
    lastDissolvePhase_ = dissolvePhase;
    // Every 4 s: shown for 2 s, then hidden for 2 s.
    const float transitionPhase = std::fmod(t, 4.f);
    if (TransitionEffect* e = transition.Get()) {
      // The two marks lie 2 s apart, more than the 1 s transition needs, so each change can finish
      // before the next begins.
      if (Crossed(lastTransitionPhase_, transitionPhase, 1.5f)) e->Show();
      if (Crossed(lastTransitionPhase_, transitionPhase, 3.5f)) e->Hide();
    }
    lastTransitionPhase_ = transitionPhase;

    if (Input::Get().Pressed(Key::Back)) Application::Quit();
  }

  // Done after the updates, so the camera takes the spy's position from this frame and does not
  // trail behind it.
  void LateUpdate() override {
    SceneObject* s = spy.Get();
    SceneObject* c = followCamera.Get();
    if (s != nullptr && c != nullptr) c->GetTransform().SetPosition(s->GetTransform().Position());
  }

 private:
  // Whether a looping phase passed `mark` since the last frame.
  static bool Crossed(float before, float now, float mark) {
    // Without a wrap, the mark must lie after `before` and up to `now`: 0.98 to 1.01 passes 1.
    // When the phase has wrapped, as from 2.9 to 0.1, a mark is passed if it lies above 2.9 or at
    // most at 0.1. A frame is taken to be shorter than the loop.
    return before <= now ? before < mark && now >= mark : before < mark || now >= mark;
  }
  void ShowClicks() {
    if (TextLabel* l = clicksLabel.Get())
      l->SetLocalizationKey("gallery.clicks", {std::to_string(clicks)});
  }
  void ShowSlider(float v) {
    if (TextLabel* l = sliderLabel.Get()) {
      l->SetLocalizationKey("gallery.slider", {std::to_string(static_cast<int>(std::lround(v)))});
    }
  }

  float lastDissolvePhase_ = 0.f;
  float lastTransitionPhase_ = 0.f;
};

// The component's object must carry a UIRect; the result is used without a check.
UIRect& RectOf(Component& c) {
  return *c.Object().Get<UIRect>();
}

TextLabel& Heading(SceneObject& panel, const std::string& key, float y) {
  TextLabel& label = ui::CreateText(panel, "Heading", "", {0.f, y}, {520.f, 60.f}, 40.f);
  label.SetLocalizationKey(key);
  label.color = kInk;
  return label;
}

Image& Panel(SceneObject& canvas, const char* name, Vec2 at, Vec2 size) {
  Image& panel = ui::CreateImage(canvas, name, kPanel, at, size);
  // Slicing keeps the 28-unit corners at their size while the middle stretches, so panels of
  // different heights can share one sprite.
  panel.type = ImageType::Sliced;
  panel.border = {28.f, 28.f, 28.f, 28.f};
  return panel;
}

Button& GalleryButton(SceneObject& parent, const char* name, const std::string& key, Vec2 at,
                      Color tint, std::function<void()> onClick) {
  // The single space is a placeholder; the localization key set below supplies the real text.
  Button& button =
      ui::CreateButton(parent, name, kButton, " ", at, {400.f, 84.f}, std::move(onClick));
  Image& image = *button.Object().Get<Image>();
  image.border = {30.f, 30.f, 30.f, 30.f};
  image.color = tint;
  TextLabel& label = *button.Object().Find("Text")->Get<TextLabel>();
  label.SetLocalizationKey(key);
  label.fontSize = 36.f;
  label.color = Color::White();
  label.outlineWidth = 3.f;
  label.outlineColor = kInk;
  return button;
}

// Returns the fill and not the background, since the fill is what the director animates. The fill
// is 16 units smaller each way, leaving an 8-unit rim: a 420 x 48 bar holds a 404 x 32 fill.
Image& Bar(SceneObject& parent, const char* name, Vec2 at, Vec2 size, Color color,
           FillMethod method, FillOrigin origin) {
  Image& back = ui::CreateImage(parent, name, kBar, at, size, kInk);
  back.type = ImageType::Sliced;
  back.border = {14.f, 14.f, 14.f, 14.f};
  Image& fill = ui::CreateImage(back.Object(), "Fill", "", {}, size - Vec2{16.f, 16.f}, color);
  fill.type = ImageType::Filled;
  fill.fillMethod = method;
  fill.fillOrigin = origin;
  return fill;
}

void BuildWorld(Runtime& runtime, GalleryDirector& director) {
  SceneObject& cameraObject = runtime.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  Camera& camera = cameraObject.Add<Camera>();
  camera.orthographicSize = 5.4f;
  camera.backgroundColor = Color::FromBytes(0x6a, 0x8f, 0x5a);

  SceneObject& ground = runtime.CreateObject("Ground");
  for (int y = -3; y <= 3; ++y) {
    for (int x = -6; x <= 6; ++x) {
      SceneObject& tile = runtime.CreateObject("Tile", &ground);
      tile.GetTransform().SetLocalPosition({x * 1.6f, y * 1.6f});
      // Every third diagonal is asphalt. Negative sums work too, because in C++ a multiple of 3
      // leaves remainder 0 whatever its sign.
      SpriteRenderer& r =
          tile.Add<SpriteRenderer>((x + y) % 3 == 0 ? "ground/asphalt" : "ground/paving");
      // Slightly larger than the 1.6 grid step, so neighbours overlap by 0.02 and no seams show.
      r.size = {1.62f, 1.62f};
      // Far below the spy's 5 and the sparks' 8, so the ground stays beneath them.
      r.sortingOrder = -10;
    }
  }
  // Each prop has a sprite, a world position and the edge of its square.
  const struct {
    const char* sprite;
    Vec2 at;
    float size;
  } props[] = {{"props/tree", {-7.5f, 3.8f}, 1.8f},    {"props/tree", {7.8f, -4.2f}, 1.8f},
               {"props/crate", {2.2f, -2.6f}, 0.8f},   {"props/van", {-3.f, -4.5f}, 1.9f},
               {"buildings/shop", {5.5f, 3.6f}, 2.6f}, {"buildings/hospital", {-1.8f, 4.2f}, 2.6f}};
  for (const auto& p : props) {
    SceneObject& o = runtime.CreateObject(p.sprite);
    o.GetTransform().SetPosition(p.at);
    o.Add<SpriteRenderer>(p.sprite).size = {p.size, p.size};
  }

  SceneObject& spy = runtime.CreateObject("PlayerSpy");
  spy.GetTransform().SetPosition({0.f, -1.3f});
  // Must stay the spy's first child: `Walk` turns `Child(0)` and moves the parent.
  SceneObject& picture = runtime.CreateObject("Picture", &spy);
  picture.Add<SpriteRenderer>("people/spy").size = {0.9f, 0.9f};
  picture.Get<SpriteRenderer>()->sortingOrder = 5;
  director.spy = spy.Handle();

  SceneObject& fountain = runtime.CreateObject("Sparks");
  fountain.GetTransform().SetPosition({1.7f, -1.7f});
  ParticleEffect& sparks = fountain.Add<ParticleEffect>();
  sparks.loop = true;
  sparks.duration = 2.f;
  sparks.rateOverTime = 40.f;
  sparks.startSpeed = {2.5f, 4.5f};
  sparks.startLifetime = {0.6f, 1.1f};
  sparks.startSize = {0.12f, 0.28f};
  // Sparks leave upwards, and the negative gravity pulls them back down into a fountain.
  sparks.direction = 90.f;
  sparks.spread = 50.f;
  sparks.gravity = {0.f, -6.f};
  sparks.startColor = kOrange;
  sparks.sprite = "particles/spark";
  sparks.blend = BlendMode::Additive;
  sparks.sortingOrder = 8;

  SceneObject& follow = runtime.CreateObject("Follow Camera");
  Camera& small = follow.Add<Camera>();
  small.orthographicSize = 1.6f;
  small.backgroundColor = kInk;
  // Twice as wide as high, like the 460 x 230 view that shows it, so the picture is not stretched.
  small.targetTexture = std::make_shared<RenderTexture>(320, 160);
  director.followCamera = follow.Handle();
}

void BuildGallery(Runtime& runtime) {
  SceneObject& root = runtime.CreateObject("Gallery");
  // The button and joystick callbacks below capture this director by reference, so it must live as
  // long as the widgets that hold them.
  GalleryDirector& director = root.Add<GalleryDirector>();
  BuildWorld(runtime, director);
  SceneObject& canvas = ui::CreateCanvas(runtime);

  // Title along the top, golden with an ink rim.
  TextLabel& title = ui::CreateText(canvas, "Title", "", {0.f, -70.f}, {1600.f, 110.f}, 72.f);
  RectOf(title).anchorMin = RectOf(title).anchorMax = {0.5f, 1.f};
  // Moving the anchors to the top edge changes what the position is measured from, so it is set
  // again: now 70 units below the top.
  RectOf(title).SetAnchoredPosition({0.f, -70.f});
  title.SetLocalizationKey("gallery.title");
  title.colorGradient = ColorGradient::Vertical(Color::FromBytes(0xff, 0xf0, 0x7a), kOrange);
  title.outlineWidth = 5.f;
  title.outlineColor = kInk;

  // Buttons: one to press, one that cannot be pressed, and the language switch.
  Image& buttons = Panel(canvas, "Buttons", {-620.f, 150.f}, {560.f, 500.f});
  Heading(buttons.Object(), "gallery.buttons", 195.f);
  GalleryButton(buttons.Object(), "Press", "gallery.usable", {0.f, 100.f}, kGreen,
                [&director] { director.OnClicked(); });
  TextLabel& clicks =
      ui::CreateText(buttons.Object(), "Clicks", "", {0.f, 20.f}, {500.f, 50.f}, 32.f);
  clicks.color = kInk;
  director.clicksLabel = clicks.HandleAs<TextLabel>();
  // Shows the disabled look. It has no callback, and `Click()` returns before looking for one.
  GalleryButton(buttons.Object(), "Disabled", "gallery.unusable", {0.f, -75.f}, kGrey, {})
      .interactable = false;
  GalleryButton(buttons.Object(), "Language", "gallery.language", {0.f, -180.f}, kBlue, [] {
    LocalizationStore& store = LocalizationStore::Instance();
    const auto& languages = store.KnownLanguages();
    const auto it = std::find(languages.begin(), languages.end(), store.CurrentLanguage());
    // A current language missing from the list has no next one, so nothing changes. Otherwise the
    // choice steps forward and wraps from the last to the first.
    if (it == languages.end()) return;
    store.SetCurrentLanguage(std::next(it) == languages.end() ? languages.front() : *std::next(it));
  });

  // A slider to drag, bars and rings that fill.
  Image& values = Panel(canvas, "Values", {0.f, 150.f}, {560.f, 500.f});
  Heading(values.Object(), "gallery.fill", 195.f);
  SceneObject& sliderObject =
      ui::CreateRect(values.Object(), "Slider", {0.f, 120.f}, {420.f, 60.f});
  Slider& slider = sliderObject.Add<Slider>();
  slider.maxValue = 100.f;
  slider.wholeNumbers = true;
  Image& track = ui::CreateImage(sliderObject, "Track", kBar, {}, {420.f, 30.f}, kInk);
  track.type = ImageType::Sliced;
  track.border = {14.f, 14.f, 14.f, 14.f};
  // The area is 20 units narrower than the track, so the fill stays 10 units inside each end.
  SceneObject& fillArea = ui::CreateRect(sliderObject, "Fill Area", {}, {400.f, 18.f});
  Image& sliderFill = ui::CreateImage(fillArea, "Fill", "", {}, {0.f, 0.f}, kOrange);
  // Both anchors start at the left edge with full height, so the fill has no width until the
  // slider sizes it.
  RectOf(sliderFill).anchorMin = {0.f, 0.f};
  RectOf(sliderFill).anchorMax = {0.f, 1.f};
  SceneObject& handleArea = ui::CreateRect(sliderObject, "Handle Area", {}, {400.f, 60.f});
  Image& handle =
      ui::CreateImage(handleArea, "Handle", "ui/widgets/joystick_knob", {}, {56.f, 56.f});
  slider.fillRect = RectOf(sliderFill).HandleAs<UIRect>();
  slider.handleRect = RectOf(handle).HandleAs<UIRect>();
  // No listener is attached yet; the director's `Start` adds one later and writes the 60 into the
  // label.
  slider.SetValueWithoutNotify(60.f);
  TextLabel& sliderLabel =
      ui::CreateText(values.Object(), "SliderValue", "", {0.f, 60.f}, {500.f, 50.f}, 32.f);
  sliderLabel.color = kInk;
  director.slider = slider.HandleAs<Slider>();
  director.sliderLabel = sliderLabel.HandleAs<TextLabel>();
  director.horizontalFill = Bar(values.Object(), "HorizontalBar", {0.f, -10.f}, {420.f, 48.f},
                                kGreen, FillMethod::Horizontal, FillOrigin::Left)
                                .HandleAs<Image>();
  director.verticalFill = Bar(values.Object(), "VerticalBar", {0.f, -150.f}, {48.f, 150.f}, kBlue,
                              FillMethod::Vertical, FillOrigin::Bottom)
                              .HandleAs<Image>();
  // A faint copy of the ring lies behind the filling one at the same size, so the part not yet
  // filled remains visible.
  Image& ringBack = ui::CreateImage(values.Object(), "RingBack", "ui/widgets/ring",
                                    {-150.f, -150.f}, {150.f, 150.f}, {1.f, 1.f, 1.f, 0.35f});
  Image& ring =
      ui::CreateImage(ringBack.Object(), "Ring", "ui/widgets/ring", {}, {150.f, 150.f}, kRed);
  ring.type = ImageType::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillOrigin = FillOrigin::Top;
  director.ringFill = ring.HandleAs<Image>();
  Image& bombBack = ui::CreateImage(values.Object(), "BombBack", "bombs/bomb0", {150.f, -150.f},
                                    {150.f, 150.f}, {0.f, 0.f, 0.f, 0.35f});
  // Both bomb pictures keep their proportions; if just one did, the dark shape and the filling
  // picture would not line up.
  bombBack.preserveAspect = true;
  Image& bomb = ui::CreateImage(bombBack.Object(), "Bomb", "bombs/bomb0", {}, {150.f, 150.f});
  bomb.type = ImageType::Filled;
  bomb.fillMethod = FillMethod::Vertical;
  bomb.preserveAspect = true;
  director.bombFill = bomb.HandleAs<Image>();

  // Rich text, the same markup in both languages.
  Image& rich = Panel(canvas, "RichText", {620.f, 150.f}, {560.f, 500.f});
  // The text is fetched for a named language and not bound to a key, so both versions stay side by
  // side when the language is switched.
  TextLabel& english = ui::CreateText(rich.Object(), "English",
                                      LocalizationStore::Instance().Get("gallery.rich", "English"),
                                      {0.f, 100.f}, {480.f, 220.f}, 38.f);
  english.color = kInk;
  TextLabel& chinese = ui::CreateText(rich.Object(), "Chinese",
                                      LocalizationStore::Instance().Get("gallery.rich", "Chinese"),
                                      {0.f, -120.f}, {480.f, 220.f}, 38.f);
  chinese.color = kInk;

  // Effects: a dissolving bomb and a building that comes and goes in cells.
  Image& effects = Panel(canvas, "Effects", {0.f, -345.f}, {560.f, 330.f});
  Heading(effects.Object(), "gallery.effects", 115.f);
  Image& dissolving = ui::CreateImage(effects.Object(), "Dissolving", "buildings/policestation",
                                      {-120.f, -30.f}, {190.f, 190.f});
  dissolving.preserveAspect = true;
  DissolveEffect& dissolve = dissolving.Object().Add<DissolveEffect>();
  // Must stay below 1.8 s, the time between the director's Play at 1 and Stop at 2.8, or the
  // dissolve is cut short.
  dissolve.duration = 1.5f;
  director.dissolve = dissolve.HandleAs<DissolveEffect>();
  Image& appearing = ui::CreateImage(effects.Object(), "Appearing", "buildings/library",
                                     {120.f, -30.f}, {190.f, 190.f});
  appearing.preserveAspect = true;
  TransitionEffect& transition = appearing.Object().Add<TransitionEffect>();
  transition.style = TransitionStyle::Cells;
  transition.duration = 1.f;
  director.transition = transition.HandleAs<TransitionEffect>();

  // What the small camera sees, following the spy.
  Image& view = Panel(canvas, "CameraView", {620.f, -345.f}, {560.f, 330.f});
  Heading(view.Object(), "gallery.camera", 115.f);
  RawImage& raw =
      ui::CreateRect(view.Object(), "View", {0.f, -30.f}, {460.f, 230.f}).Add<RawImage>();
  // The name must match the one given in `BuildWorld`, and the lookup is used without a check. The
  // view shows the very texture that camera draws into.
  raw.renderTexture = runtime.Find("Follow Camera")->Get<Camera>()->targetTexture;

  // The joystick in the bottom-left corner walks the spy (WASD and the arrows too).
  SceneObject& area = ui::CreateRect(canvas, "JoystickArea");
  UIRect& areaRect = *area.Get<UIRect>();
  // The zeros pin the area to the corner, so it stays there when a wide screen makes the canvas
  // wider.
  areaRect.Set({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {340.f, 420.f});
  Joystick& joystick = area.Add<Joystick>();
  // Set 40 below the middle to make room for the hint: the base's top edge lies at -40 + 120 = 80
  // and the hint's lower edge at 130 - 45 = 85.
  Image& base =
      ui::CreateImage(area, "Background", "ui/widgets/joystick_base", {0.f, -40.f}, {240.f, 240.f});
  Image& knob =
      ui::CreateImage(base.Object(), "Knob", "ui/widgets/joystick_knob", {}, {110.f, 110.f});
  joystick.background = RectOf(base).HandleAs<UIRect>();
  joystick.knob = RectOf(knob).HandleAs<UIRect>();
  joystick.onMove = [&director](Vec2 d) { director.Walk(d); };
  TextLabel& hint = ui::CreateText(area, "Hint", "", {0.f, 130.f}, {330.f, 90.f}, 28.f);
  hint.SetLocalizationKey("gallery.joystick");
  hint.outlineWidth = 3.f;
  hint.outlineColor = kInk;
}

}  // namespace

// Hands over the builder as a function pointer without calling it, so registering the scene
// creates no objects.
void RegisterGalleryScene(Runtime& runtime) {
  runtime.Scenes().Add(SceneDefinition{"Gallery", &BuildGallery, {}});
}
