/*
 * Shows a house advert as a full-screen canvas over the paused game. Attach gives the service a
 * Presenter, whose Present builds the widget tree and whose Dismiss destroys it. While the tree
 * lives, Update copies the state of the service's current advert into the countdown and the close
 * button's label, and both the button and the Back key ask the service to close. Building stops
 * the time scale and OnDestroy puts the old one back, so the pause lasts as long as the screen
 * object.
 */
#include "ads/HouseAdvertScreen.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "platform/Input.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/Image.h"
#include "ui/InputMask.h"
#include "ui/LocalizationStore.h"
#include "ui/TextLabel.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

namespace {

constexpr Color kInk = Color::FromBytes(0x2b, 0x22, 0x33);
constexpr Color kGold = Color::FromBytes(0xff, 0xd2, 0x3f);
// Serves as both the canvas's sorting order and the focus scope's priority, which keeps what is
// drawn and what the keyboard reaches in step.
constexpr int kSortingOrder = 1000;

// Each potion's picture, and the keys of its name and its line in assets/strings.
struct Potion {
  const char* sprite;
  const char* name;
  const char* line;
};
constexpr Potion kPotions[] = {
    {"hud/potion_healing", "ads.healing", "ads.healing_line"},
    {"hud/potion_time", "ads.time", "ads.time_line"},
    {"hud/potion_earthquake", "ads.earthquake", "ads.earthquake_line"},
};

std::string Words(const char* key, const std::vector<std::string>& arguments = {}) {
  return LocalizationStore::Format(LocalizationStore::Instance().Get(key), arguments);
}

TextLabel& Text(SceneObject& parent, const char* name, const std::string& text, Vec2 at, Vec2 size,
                float fontSize, Color colour) {
  TextLabel& label = ui::CreateText(parent, name, text, at, size, fontSize);
  label.color = colour;
  return label;
}

SceneObject& Build(Runtime& rt, const HouseAdService::Advert& advert) {
  SceneObject& root = ui::CreateCanvas(rt, "HouseAdvert", kSortingOrder);
  rt.DontDestroyOnLoad(root);
  auto& screen = root.Add<HouseAdvertScreen>();
  // Must be read before the scale is set to 0; in the other order OnDestroy would restore 0 and
  // the game would stay frozen.
  screen.timeScaleBefore = rt.GetTime().timeScale;
  rt.SetTimeScale(0.f);

  Image& shade = ui::CreateImage(root, "Shade", "", {}, {}, Color{0.06f, 0.05f, 0.1f, 0.94f});
  ui::RectOf(shade.Object())->Stretch();
  // The mask on the stretched shade keeps presses from reaching canvases beneath the advert.
  shade.Object().Add<InputMask>();

  Image& card = ui::CreateImage(root, "Card", "ui/widgets/panel", {0.f, -10.f}, {1500.f, 900.f});
  card.type = ImageType::Sliced;
  card.border = {28.f, 28.f, 28.f, 28.f};
  SceneObject& c = card.Object();
  Image& banner = ui::CreateImage(c, "Banner", "ui/widgets/button", {0.f, 372.f}, {900.f, 120.f},
                                  Color::FromBytes(0xe8, 0x41, 0x3c));
  banner.type = ImageType::Sliced;
  banner.border = {30.f, 30.f, 30.f, 30.f};
  TextLabel& title = Text(banner.Object(), "Title",
                          Words(advert.rewarded ? "ads.title_rewarded" : "ads.title_house"),
                          {0.f, 4.f}, {880.f, 110.f}, 46.f, Color::White());
  title.outlineWidth = 4.f;
  title.outlineColor = kInk;

  // The bound matches the length of kPotions. Columns stand at x = -470, -160 and 150; a fourth
  // would land at 460, on top of the city preview centred at 520.
  for (int i = 0; i < 3; ++i) {
    const float x = -470.f + static_cast<float>(i) * 310.f;
    // The picture's object keeps the English name whatever the language.
    ui::CreateImage(c, LocalizationStore::Instance().Get(kPotions[i].name, "English"),
                    kPotions[i].sprite, {x, 150.f}, {220.f, 220.f})
        .preserveAspect = true;
    Text(c, "Name", Words(kPotions[i].name), {x, 10.f}, {300.f, 60.f}, 44.f, kInk);
    Text(c, "Line", Words(kPotions[i].line), {x, -50.f}, {290.f, 90.f}, 28.f, kInk).lineSpacing =
        0.9f;
  }
  ui::CreateImage(c, "NextCity", "hud/city_preview", {520.f, 120.f}, {320.f, 192.f});
  Text(c, "NextCityLine", Words("ads.next_city"), {520.f, -40.f}, {340.f, 110.f}, 32.f, kInk);
  Text(c, "Pitch", Words("ads.pitch"), {0.f, -170.f}, {1300.f, 70.f}, 38.f, kInk);

  TextLabel& countdown =
      Text(c, "Countdown", "", {-360.f, -330.f}, {640.f, 90.f}, 44.f, Color::White());
  countdown.outlineWidth = 4.f;
  countdown.outlineColor = kInk;
  Image& badge = ui::CreateImage(c, "CountdownBadge", "ui/widgets/button", {-360.f, -330.f},
                                 {660.f, 110.f}, Color::FromBytes(0x3a, 0x9b, 0xff));
  badge.type = ImageType::Sliced;
  badge.border = {30.f, 30.f, 30.f, 30.f};
  // The badge is created after the label at the same place and would cover it, so the label is
  // moved to the end of its siblings to be drawn over the badge.
  countdown.Object().SetAsLastSibling();

  Button& close = ui::CreateButton(c, "Close", "ui/widgets/button", "Skip", {420.f, -330.f},
                                   {420.f, 120.f}, [] {
                                     // Looks the service up at the moment of the click instead of
                                     // capturing it, so the button does nothing when none is
                                     // installed.
                                     if (auto* house = HouseAdService::Installed()) house->Close();
                                   });
  close.Object().Get<Image>()->border = {30.f, 30.f, 30.f, 30.f};
  close.Object().Get<Image>()->color = kGold;
  ui::CreateImage(close.Object(), "Icon", "hud/close", {-150.f, 0.f}, {70.f, 70.f});
  TextLabel* closeText = close.Object().Find("Text")->Get<TextLabel>();
  closeText->color = kInk;
  closeText->fontSize = 46.f;
  ui::RectOf(closeText->Object())->SetAnchoredPosition({40.f, 0.f});
  auto& scope = c.Add<FocusScope>();
  scope.priority = kSortingOrder;
  scope.firstSelected = close.HandleAs<Button>();

  if (advert.testMode) {
    Image& test = ui::CreateImage(c, "TestMode", "", {-640.f, 400.f}, {200.f, 64.f}, kGold);
    Text(test.Object(), "Text", Words("ads.test"), {}, {200.f, 64.f}, 34.f, kInk);
  }
  screen.countdown = countdown.HandleAs<TextLabel>();
  screen.closeLabel = closeText->HandleAs<TextLabel>();
  screen.closeButton = close.HandleAs<Button>();
  // The keyboard reaches the close button wherever the advert comes up.
  if (rt.FindObjectOfType<FocusNavigator>() == nullptr) root.Add<FocusNavigator>();
  return root;
}

class Presenter : public HouseAdService::Presenter {
 public:
  void Present(const HouseAdService::Advert& advert) override {
    if (!Runtime::HasCurrent()) return;
    screen_ = Build(Runtime::Current(), advert).Handle();
  }
  void Dismiss() override {
    // The handle yields null once the object is gone, for example when the runtime destroyed it
    // first, so dismissing twice does no harm.
    if (SceneObject* s = screen_.Get()) s->GetRuntime().Destroy(*s);
    screen_ = {};
  }

 private:
  Ref<SceneObject> screen_;
};

}  // namespace

void HouseAdvertScreen::Attach(HouseAdService& service) {
  // A presenter that is already set stays in place, so repeated calls change nothing.
  if (!service.HasPresenter()) service.SetPresenter(std::make_shared<Presenter>());
}

void HouseAdvertScreen::Update() {
  HouseAdService* house = HouseAdService::Installed();
  const HouseAdService::Advert* advert = house != nullptr ? house->Current() : nullptr;
  // Passing this check also proves that house is not null, which the Back key handling below
  // relies on.
  if (advert == nullptr) return;
  if (TextLabel* label = countdown.Get()) {
    // Rounds up so that the count does not show 0 while time remains: 4.2 seconds reads as 5 and
    // 0.3 as 1.
    const int left = static_cast<int>(std::ceil(advert->Remaining()));
    std::string text;
    if (advert->WatchedToEnd()) {
      text = Words(advert->rewarded ? "ads.reward_earned" : "ads.thanks");
    } else {
      text = Words(advert->rewarded ? "ads.reward_in" : "ads.ends_in", {std::to_string(left)});
    }
    label->SetText(text);
  }
  if (TextLabel* label = closeLabel.Get()) {
    label->SetText(Words(advert->WatchedToEnd() ? "common.close" : "common.skip"));
  }
  // Comes after the last use of advert, since closing may end the advert that pointer refers to.
  if (Input::Get().Pressed(Key::Back)) house->Close();
}

void HouseAdvertScreen::OnDestroy() {
  GetRuntime().SetTimeScale(timeScaleBefore);
}
