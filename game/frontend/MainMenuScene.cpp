/*
 * Builds the main menu scene in code: camera, sound, adverts, focus handling and one canvas
 * holding all pages and pop-ups. BuildMainMenuScene creates the controller first and passes it to
 * one builder per page. The builders store handles to the objects it will move, show or write, and
 * wire the buttons back to it through Call and CallWith. Most pages start inactive or off screen,
 * and the controller's operations bring them in. Later children of the canvas lie over earlier
 * ones, so the order of the builder calls is also the stacking order.
 */
#include <array>
#include <cstdio>
#include <string>

#include "ads/OzmirAds.h"
#include "ads/OzmirAdsInitiator.h"
#include "audio/SoundPlayer.h"
#include "common/BombIndex.h"
#include "core/Runtime.h"
#include "frontend/FrontEndLook.h"
#include "frontend/FrontEndScenes.h"
#include "frontend/MainInterfaceController.h"
#include "frontend/MenuBurst.h"
#include "level/EntityManagerSheet.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/Image.h"
#include "ui/Localization.h"
#include "ui/RectMask.h"
#include "ui/TextLabel.h"
#include "ui/TransitionEffect.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

using namespace frontend;
using Menu = MainInterfaceController;

namespace {

// Places a rectangle against a corner or edge of its parent (anchor and pivot alike).
void Pin(SceneObject& object, Vec2 anchor, Vec2 at) {
  // Both anchors fall on one point, so the rectangle does not stretch with its parent. The offset
  // is measured from that point: anchor {1, 1} with {-100, -80} lies 100 left of and 80 below the
  // parent's top right corner.
  UIRect* rect = ui::RectOf(object);
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->SetAnchoredPosition(at);
}

// Seconds as a player reads them: "2", "2.5".
std::string FuseText(float seconds) {
  char text[16];
  // %g drops trailing zeros and keeps six significant digits. Even the longest float, with sign
  // and exponent, fits the 16 characters.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

// An empty rectangle filling its parent. The children's offsets count from it, so the controller
// can slide a whole page by moving this one object.
SceneObject& Page(SceneObject& parent, const std::string& name) {
  SceneObject& page = ui::CreateRect(parent, name);
  ui::RectOf(page)->Stretch();
  return page;
}

// Shows its object's picture and other children only while one child (a label that its owner
// shows and hides) is shown: the restore timer's card comes and goes with its seconds.
class ShownWithChild final : public Component {
 public:
  Ref<SceneObject> child;
  void LateUpdate() override {
    SceneObject* c = child.Get();
    const bool shown = c != nullptr && c->ActiveSelf();
    // Just the picture is switched off, not the object: this component sits on the same object and
    // must keep running to bring the card back.
    if (auto* image = Object().Get<Image>()) image->SetEnabled(shown);
    for (const auto& other : Object().Children()) {
      // The watched child is left out, because its state belongs to its owner and is the input
      // here.
      if (other.get() != c) other->SetActive(shown);
    }
  }
};

// The keyboard and the gamepad reach a page's buttons while it is shown; the page on top (the
// highest priority) has them.
FocusScope& Focus(SceneObject& page, int priority, Button* first = nullptr) {
  // Priorities follow the layers: 0 for the main page, 10 for the shop, the choice of
  // illustrations and the information, 20 for the two sections, 25 settings, 30 drop-downs, 40
  // pop-ups, 50 the rating notice and 60 the reset warning. A new page needs a number that fits
  // its place in this stack.
  FocusScope& scope = page.Add<FocusScope>();
  scope.priority = priority;
  // Optional: pages built without a first button leave the scope's own default in place.
  if (first != nullptr) scope.firstSelected = first->HandleAs<Button>();
  return scope;
}

// Calls an operation of the menu's controller, if it still exists.
std::function<void()> Call(Ref<Menu> menu, void (Menu::*operation)()) {
  // Both values are captured by copy, since the button calls this long after the builder's
  // parameters are gone. The handle is resolved at each press.
  return [menu, operation] {
    if (Menu* m = menu.Get()) (m->*operation)();
  };
}

// As Call, but with a number fixed when the button is built: the button made with index 3 passes 3
// at each press.
std::function<void()> CallWith(Ref<Menu> menu, void (Menu::*operation)(int), int index) {
  return [menu, operation, index] {
    if (Menu* m = menu.Get()) (m->*operation)(index);
  };
}

// Returns a recipe, not an object; each run of it makes one burst. The sprite name is kept as a
// bare pointer, so it must outlive the template, as the string literals passed below do.
Template Burst(const char* sprite) {
  return [sprite](Runtime& runtime) -> SceneObject& {
    // The parent is looked up by its path when the burst is made. The lookup is used without a
    // check, so the "Effects" child of the canvas must exist under that name whenever a template
    // runs.
    SceneObject* effects = runtime.Find("Canvas/Effects");
    Image& image = Picture(*effects, "BombEffect", sprite, {}, {360.f, 360.f});
    image.Object().Add<MenuBurst>();
    return image.Object();
  };
}

// A template like Burst: building the scene creates no music object, and the looping player exists
// only after the recipe has been run.
Template MusicPlayer() {
  return [](Runtime& runtime) -> SceneObject& {
    SceneObject& music = runtime.CreateObject("BackgroundMusicPlayer");
    SoundPlayer& player = music.Add<SoundPlayer>(SoundClip("sounds/music_menu"));
    player.loop = true;
    player.playOnAwake = true;
    return music;
  };
}

// A counter on the top bar: a pill with an icon, the number and a "+" for an advert.
struct Counter {
  // Plain pointers into the scene tree, meant for the time of building. BuildMainPage turns the
  // number and the glow into handles before the controller keeps them.
  Button* pill;
  TextLabel* number;
  TransitionEffect* glow;
};

// The pill as a whole is a button that calls open, and the small plus inside it is a second button
// that calls advert. Hence the two separate callbacks.
Counter MakeCounter(SceneObject& bar, const std::string& name, const std::string& icon, Vec2 at,
                    std::function<void()> open, std::function<void()> advert) {
  Button& pill = MakeButton(bar, name, "", at, {340.f, 110.f}, kCream, std::move(open));
  // The same offset is applied again, this time measured from the top left corner, so the counter
  // keeps its distance to that corner when the canvas changes shape.
  Pin(pill.Object(), {0.f, 1.f}, at);
  // Created before the icon and at the same spot, so the larger glow shows as a rim around it.
  Image& glow = Picture(pill.Object(), "Glow", "frontend/glow", {-110.f, 4.f}, {150.f, 150.f});
  auto& effect = glow.Object().Add<TransitionEffect>();
  effect.duration = 1.f;
  effect.SetAmount(0.f);
  Picture(pill.Object(), "Icon", icon, {-110.f, 4.f}, {88.f, 88.f});
  TextLabel& number = Plain(pill.Object(), "Number", "0", {10.f, 4.f}, {150.f, 90.f}, 62.f);
  Button& plus = IconButton(pill.Object(), "Advert", "frontend/icon_plus", {125.f, 4.f}, 84.f,
                            kGreen, std::move(advert));
  (void)plus;
  return {&pill, &number, &effect};
}

// A drop-down under a counter: it slides out of its masked slot.
SceneObject& DropDown(SceneObject& canvas, const std::string& name, Vec2 at,
                      const std::string& textKey, const std::string& adKey,
                      std::function<void()> advert, Ref<SceneObject>& slidingPart) {
  // The slot and the card are two objects on purpose. The slot stays in place and its mask cuts
  // off what lies outside, while the card moves within it; at 580 by 400 the card fits the 600 by
  // 420 slot with a margin of 10.
  SceneObject& slot = ui::CreateRect(canvas, name, at, {600.f, 420.f});
  Pin(slot, {0.f, 1.f}, at);
  slot.Add<RectMask>();
  Image& card = Card(slot, "DropDown", {}, {580.f, 400.f});
  Text(card.Object(), "Text", textKey, {0.f, 60.f}, {500.f, 230.f}, 36.f);
  MakeButton(card.Object(), "Advert", adKey, {0.f, -120.f}, {460.f, 100.f}, kGreen,
             std::move(advert), 34.f);
  // Two results leave this function: the card through the reference parameter, for sliding, and
  // the slot as the return value, for showing and hiding.
  slidingPart = card.Object().Handle();
  Focus(slot, 30);
  slot.SetActive(false);
  return slot;
}

// menu and m are the same controller. The reference fills its fields during building, and the
// handle goes into the button callbacks, which may outlive it.
void BuildMainPage(SceneObject& canvas, Menu& menu, Ref<Menu> m) {
  SceneObject& page = Page(canvas, "MainMenuPanel");
  menu.MainMenuPanel = ui::RectOf(page)->HandleAs<UIRect>();

  TextLabel& title = Plain(page, "Title", "Cindervale", {0.f, 280.f}, {1400.f, 220.f}, 170.f);
  title.color = kYellow;
  title.outlineWidth = 10.f;
  title.outlineColor = kInk;
  TextLabel& tagline = Text(page, "Tagline", "menu.tagline", {0.f, 150.f}, {1200.f, 70.f}, 44.f);
  Outlined(tagline, 4.f);

  Button& start = MakeButton(page, "StartButton", "menu.start", {0.f, -40.f}, {560.f, 190.f},
                             kGreen, Call(m, &Menu::StartGame), 92.f);
  menu.startButton = start.Object().Handle();
  // Start is the first selected button, so a keyboard or gamepad player can begin the game without
  // moving the focus.
  Focus(page, 0, &start);

  Counter hearts = MakeCounter(page, "HeartCounter", "ui/widgets/heart", {220.f, -80.f},
                               Call(m, &Menu::HeartInfo), Call(m, &Menu::ShowRewardedAdsHeart));
  menu.hearts = hearts.number->HandleAs<TextLabel>();
  menu.heartEffect = hearts.glow->HandleAs<TransitionEffect>();
  Counter coins = MakeCounter(page, "CoinCounter", "frontend/coin", {600.f, -80.f},
                              Call(m, &Menu::CoinInfo), Call(m, &Menu::ShowRewardedAdsCoin));
  menu.coins = coins.number->HandleAs<TextLabel>();
  menu.coinEffect = coins.glow->HandleAs<TransitionEffect>();

  // The next heart's countdown, under the heart counter.
  Image& timer = Card(page, "RestoreTimer", {180.f, -176.f}, {240.f, 70.f}, kCream);
  Pin(timer.Object(), {0.f, 1.f}, {180.f, -176.f});
  Picture(timer.Object(), "Clock", "frontend/icon_clock", {-78.f, 0.f}, {50.f, 50.f});
  TextLabel& restore = Plain(timer.Object(), "Seconds", "300", {22.f, 0.f}, {150.f, 60.f}, 40.f);
  // The label starts inactive, and through ShownWithChild that hides the clock and the card as
  // well. Showing this one label brings back the whole timer.
  restore.Object().SetActive(false);
  menu.heartsRestoreTime = restore.HandleAs<TextLabel>();
  timer.Object().Add<ShownWithChild>().child = restore.Object().Handle();

  Image& level = Card(page, "LevelBadge", {-330.f, -80.f}, {300.f, 110.f}, kCream);
  Pin(level.Object(), {1.f, 1.f}, {-330.f, -80.f});
  Text(level.Object(), "Caption", "menu.level_caption", {-50.f, 4.f}, {170.f, 70.f}, 40.f);
  TextLabel& levelNumber = Plain(level.Object(), "Number", "0", {80.f, 4.f}, {110.f, 80.f}, 60.f);
  menu.levelNowText = levelNumber.HandleAs<TextLabel>();

  Button& settings = IconButton(page, "SettingsButton", "frontend/icon_settings", {-100.f, -80.f},
                                120.f, kBlue, Call(m, &Menu::Settings));
  Pin(settings.Object(), {1.f, 1.f}, {-100.f, -80.f});

  // One row per button under the start button. The operation is a member function pointer, so a
  // further entry needs a row, a larger array size and a spacing that still fits.
  struct Entry {
    const char* name;
    const char* key;
    const char* icon;
    Color face;
    void (Menu::*operation)();
  };
  const std::array<Entry, 3> entries{{
      {"ShopButton", "menu.shop", "frontend/icon_shop", kOrange, &Menu::BuyButton},
      {"IllustrationButton", "menu.illustrations", "frontend/icon_book", kPurple,
       &Menu::IllustrationButton},
      {"InformationButton", "menu.information", "frontend/icon_info", kBlue,
       &Menu::InformationButton},
  }};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    // Centres the row: the indices 0, 1 and 2 give x = -440, 0 and 440. The buttons are 400 wide,
    // which leaves gaps of 40.
    const Vec2 at{(static_cast<float>(i) - 1.f) * 440.f, -330.f};
    // The button gets no caption of its own; the text is added separately so that it can stand to
    // the right of the icon.
    Button& b = MakeButton(page, e.name, "", at, {400.f, 140.f}, e.face, Call(m, e.operation));
    Picture(b.Object(), "Icon", e.icon, {-130.f, 4.f}, {90.f, 90.f});
    TextLabel& label = Text(b.Object(), "Text", e.key, {50.f, 4.f}, {270.f, 100.f}, 40.f);
    Outlined(label);
  }

  TextLabel& version =
      Plain(page, "Version", "", {-170.f, 36.f}, {320.f, 50.f}, 28.f, Color::White());
  Pin(version.Object(), {1.f, 0.f}, {-170.f, 36.f});
  // Pinned to the bottom right corner and aligned right, so a longer text grows to the left, away
  // from the screen edge.
  version.alignment = TextAlignment::Right;
  menu.versionText = version.HandleAs<TextLabel>();
}

void BuildShop(SceneObject& canvas, Menu& menu, Ref<Menu> m) {
  SceneObject& shop = Page(canvas, "BuyPanel");
  menu.BuyPanel = shop.Handle();
  FullScreen(shop, "Shade", Color{0.08f, 0.06f, 0.16f, 0.55f});
  TextLabel& title = Text(shop, "Title", "shop.title", {0.f, 400.f}, {1000.f, 130.f}, 96.f);
  Outlined(title, 7.f);
  Button& back = IconButton(shop, "BackButton", "frontend/icon_back", {110.f, -90.f}, 120.f, kRed,
                            Call(m, &Menu::BackFromBuying));
  Pin(back.Object(), {0.f, 1.f}, {110.f, -90.f});

  Image& purse = Card(shop, "Purse", {-230.f, -90.f}, {330.f, 110.f}, kCream);
  Pin(purse.Object(), {1.f, 1.f}, {-230.f, -90.f});
  Picture(purse.Object(), "Icon", "frontend/coin", {-105.f, 4.f}, {84.f, 84.f});
  TextLabel& coins = Plain(purse.Object(), "Coins", "0", {35.f, 4.f}, {200.f, 90.f}, 60.f);
  menu.BuyPanelCoinsText = coins.HandleAs<TextLabel>();

  // Ties together what belongs to one potion: its look, the price shown, the operation its button
  // calls and the controller field that receives the label of owned pieces.
  struct Potion {
    const char* name;
    const char* sprite;
    const char* key;
    std::int32_t price;
    Color tint;
    void (Menu::*buy)();
    // Points at a field of the controller, so the loop can fill potion1Owned to potion3Owned
    // without naming them.
    Ref<TextLabel>* owned;
  };
  // The pairs must agree with the save slots: BuyTimePotion adds to slot 1, and SetPotionLabels
  // writes slot 1 into potion2Owned. Swapping the labels here would show the counts under the
  // wrong potions.
  const std::array<Potion, 3> potions{{
      {"Healing", "frontend/potion_healing", "shop.healing", Menu::kHealingPrice, kGreen,
       &Menu::BuyHealingPotion, &menu.potion1Owned},
      {"Time", "frontend/potion_time", "shop.time", Menu::kTimePrice, kBlue, &Menu::BuyTimePotion,
       &menu.potion2Owned},
      {"Earthquake", "frontend/potion_earthquake", "shop.earthquake", Menu::kEarthquakePrice,
       kOrange, &Menu::BuyEarthquakePotion, &menu.potion3Owned},
  }};
  for (std::size_t i = 0; i < potions.size(); ++i) {
    const Potion& p = potions[i];
    // x becomes -520, 0 and 520. With cards 470 wide, 50 remain between neighbours.
    const Vec2 at{(static_cast<float>(i) - 1.f) * 520.f, -40.f};
    Image& card = Card(shop, std::string(p.name) + "Card", at, {470.f, 620.f});
    Image& plate = Card(card.Object(), "Plate", {0.f, 150.f}, {400.f, 260.f}, p.tint);
    Picture(plate.Object(), "Picture", p.sprite, {0.f, 0.f}, {230.f, 230.f});
    Text(card.Object(), "Name", p.key, {0.f, -20.f}, {420.f, 60.f}, 44.f);
    // The description's key is derived from the name's: "shop.healing" leads to
    // "shop.healing_info". A new potion needs both texts.
    Text(card.Object(), "Info", std::string(p.key) + "_info", {0.f, -90.f}, {420.f, 80.f}, 30.f,
         kGrey);
    Text(card.Object(), "OwnedCaption", "shop.owned_caption", {-60.f, -150.f}, {220.f, 50.f}, 32.f);
    TextLabel& owned = Plain(card.Object(), "Owned", "0", {90.f, -150.f}, {100.f, 50.f}, 40.f);
    *p.owned = owned.HandleAs<TextLabel>();
    Button& buy = MakeButton(card.Object(), "BuyButton", "", {0.f, -238.f}, {330.f, 104.f}, kGreen,
                             Call(m, p.buy));
    Picture(buy.Object(), "Coin", "frontend/coin", {-90.f, 4.f}, {64.f, 64.f});
    // The figure comes from the same constant that BuyPotion is given, so the price shown and the
    // price charged cannot drift apart.
    TextLabel& price =
        Plain(buy.Object(), "Price", std::to_string(p.price), {30.f, 4.f}, {180.f, 80.f}, 52.f);
    Outlined(price);
  }
  Focus(shop, 10);
  // BuyButton only slides the shop to x = 0 and sets no start position. Parking it one reference
  // width to the left here is what makes the first opening a slide.
  shop.GetTransform().SetLocalPosition({-Canvas::kReferenceSize.x, 0.f});
  shop.SetActive(false);
}

struct BombEntry {
  const char* key;
  int index;
};

// Builds five layers in this order: the choice page, the bomb page, the building page and the two
// pop-ups. The picture buttons pass an index, and the pop-up entries are pushed into the
// controller's lists in the same order, so index and list position must keep matching.
void BuildIllustrations(SceneObject& canvas, Menu& menu, Ref<Menu> m) {
  // The choice of section.
  SceneObject& page = Page(canvas, "IllustrationPanel");
  menu.IllustrationPanel = page.Handle();
  FullScreen(page, "Shade", Color{0.08f, 0.06f, 0.16f, 0.55f});
  TextLabel& title = Text(page, "Title", "menu.illustrations", {0.f, 380.f}, {1000.f, 130.f}, 96.f);
  Outlined(title, 7.f);
  Button& back = IconButton(page, "BackButton", "frontend/icon_back", {110.f, -90.f}, 120.f, kRed,
                            Call(m, &Menu::BackFromIllustration));
  Pin(back.Object(), {0.f, 1.f}, {110.f, -90.f});
  // Bombs stand on the left and buildings on the right, the same sides from which the controller
  // slides in their pages.
  Button& bombs = MakeButton(page, "BombsButton", "", {-340.f, -40.f}, {560.f, 520.f}, kOrange,
                             Call(m, &Menu::BombIllustration));
  Picture(bombs.Object(), "Picture", "bombs/bomb3", {0.f, 50.f}, {300.f, 300.f});
  Outlined(Text(bombs.Object(), "Text", "illustrations.bombs", {0.f, -170.f}, {480.f, 90.f}, 64.f),
           5.f);
  Button& buildings = MakeButton(page, "BuildingsButton", "", {340.f, -40.f}, {560.f, 520.f}, kBlue,
                                 Call(m, &Menu::BuildingIllustration));
  Picture(buildings.Object(), "Picture", "buildings/highbuilding", {0.f, 50.f}, {300.f, 300.f});
  Outlined(Text(buildings.Object(), "Text", "illustrations.buildings", {0.f, -170.f}, {480.f, 90.f},
                64.f),
           5.f);
  Focus(page, 10, &bombs);
  page.SetActive(false);

  // One data sheet with its default values supplies the fuse times, the damage and the building
  // figures below, so no number is typed a second time for these pages.
  const EntityManagerSheet sheet;
  // Indexed directly by bomb number further down, so the position in this array is the bomb's
  // index and the loop's range must stay within 0 to 6.
  const std::array<float, 7> kFuses{sheet.Bomb0ExplodeTime, sheet.Bomb1ExplodeTime,
                                    sheet.Bomb2ExplodeTime, sheet.Bomb3ExplodeTime,
                                    sheet.Bomb4ExplodeTime, sheet.Bomb5ExplodeTime,
                                    sheet.Bomb6ExplodeTime};

  // The bombs: seven picture buttons, each opening its entry in the pop-up.
  SceneObject& bombPage = Page(canvas, "BombIllustration");
  menu.bombIllustration = bombPage.Handle();
  FullScreen(bombPage, "Shade", Color{0.08f, 0.06f, 0.16f, 0.55f});
  Outlined(Text(bombPage, "Title", "illustrations.bombs", {0.f, 400.f}, {900.f, 120.f}, 90.f), 7.f);
  Button& bombBack = IconButton(bombPage, "BackButton", "frontend/icon_back", {110.f, -90.f}, 120.f,
                                kRed, Call(m, &Menu::BackFromBombIllustration));
  Pin(bombBack.Object(), {0.f, 1.f}, {110.f, -90.f});
  for (int i = BombIndex::kFirstBomb; i <= BombIndex::kLastBomb; ++i) {
    // Four bombs stand in the upper row (0 to 3) and the other three (4 to 6) in the lower one.
    const int row = i < 4 ? 0 : 1;
    const int column = row == 0 ? i : i - 4;
    // Each row is centred by half its span. Four columns give -495, -165, 165 and 495, three give
    // -330, 0 and 330. Bomb 5 is column 1 of the lower row and so lands at x = 0.
    const float x = row == 0 ? (static_cast<float>(column) - 1.5f) * 330.f
                             : (static_cast<float>(column) - 1.f) * 330.f;
    const Vec2 at{x, row == 0 ? 110.f : -250.f};
    // The number passed is the one BombIllustrationAnimation uses as an index into bombIllus.
    Button& b = MakeButton(bombPage, "Bomb" + std::to_string(i), "", at, {290.f, 320.f}, kCream,
                           CallWith(m, &Menu::BombIllustrationAnimation, i));
    Picture(b.Object(), "Picture", "bombs/bomb" + std::to_string(i), {0.f, 40.f}, {190.f, 190.f});
    Text(b.Object(), "Name", "bomb" + std::to_string(i) + ".name", {0.f, -110.f}, {260.f, 60.f},
         36.f);
  }
  Focus(bombPage, 20);
  // Inactive until IllustrationAnim switches it on and parks it beside the canvas.
  bombPage.SetActive(false);

  // The buildings: ten picture buttons.
  static constexpr std::array<const char*, 10> kBuildings{
      "supermarket", "shop",         "policestation", "bookshop", "park",
      "hospital",    "highbuilding", "signaltower",   "library",  "factory"};
  SceneObject& buildingPage = Page(canvas, "BuildingIllustration");
  menu.buildingIllustration = buildingPage.Handle();
  FullScreen(buildingPage, "Shade", Color{0.08f, 0.06f, 0.16f, 0.55f});
  Outlined(
      Text(buildingPage, "Title", "illustrations.buildings", {0.f, 400.f}, {900.f, 120.f}, 90.f),
      7.f);
  Button& buildingBack =
      IconButton(buildingPage, "BackButton", "frontend/icon_back", {110.f, -90.f}, 120.f, kRed,
                 Call(m, &Menu::BackFromBuildingIllustration));
  Pin(buildingBack.Object(), {0.f, 1.f}, {110.f, -90.f});
  for (int i = 0; i < 10; ++i) {
    // Five to a row, centred on column 2. Building 7 is column 2 of the second row, at x = 0 and y
    // = -230; building 0 is at x = -600.
    const Vec2 at{(static_cast<float>(i % 5) - 2.f) * 300.f, i < 5 ? 110.f : -230.f};
    // One word yields both the picture's path and the text keys: "park" leads to "buildings/park"
    // and "building.park.name". Renaming an entry means renaming the sprite and the texts too.
    const std::string name = kBuildings[static_cast<std::size_t>(i)];
    Button& b = MakeButton(buildingPage, "Building" + std::to_string(i), "", at, {270.f, 300.f},
                           kCream, CallWith(m, &Menu::BuildingIllustrationAnimation, i));
    Picture(b.Object(), "Picture", "buildings/" + name, {0.f, 35.f}, {180.f, 180.f});
    Text(b.Object(), "Name", "building." + name + ".name", {0.f, -105.f}, {250.f, 60.f}, 32.f);
  }
  Focus(buildingPage, 20);
  buildingPage.SetActive(false);

  // The pop-ups: a shade, a card and one entry per bomb or building.
  auto popup = [&](const std::string& name, void (Menu::*close)()) -> SceneObject& {
    // Shared frame of both pop-ups. The same close operation hangs on the shade and on the cross,
    // so a press beside the card closes the pop-up as well. The card is made after the shade and
    // therefore lies over it.
    SceneObject& root = Page(canvas, name);
    Button& shade =
        MakeButton(root, "Shade", "", {}, {100.f, 100.f}, Color{0, 0, 0, 0.5f}, Call(m, close));
    ui::RectOf(shade.Object())->Stretch();
    // The button's own sprite is taken away and its press feedback switched off, so that the
    // stretched surface acts as a plain dark shade and not as a huge button.
    shade.Object().Get<Image>()->sprite = Sprite{};
    shade.feedback = ButtonFeedback::None;
    Card(root, "Card", {}, {1100.f, 700.f});
    Button& x = IconButton(root, "CloseButton", "frontend/icon_close", {500.f, 300.f}, 100.f, kRed,
                           Call(m, close));
    // The cross is selected first, so a keyboard or gamepad player can leave straight away.
    Focus(root, 40, &x);
    root.SetActive(false);
    return root;
  };
  SceneObject& bombPopup = popup("BombInfoPanel", &Menu::CloseBombIllustration);
  menu.bombInfoPanel = bombPopup.Handle();
  for (int i = BombIndex::kFirstBomb; i <= BombIndex::kLastBomb; ++i) {
    const std::string id = "bomb" + std::to_string(i);
    // All entries occupy the same place on the card. They start hidden, and
    // BombIllustrationAnimation shows the one asked for.
    SceneObject& entry =
        ui::CreateRect(bombPopup, "Entry" + std::to_string(i), {}, {1100.f, 700.f});
    Image& plate = Card(entry, "Plate", {-280.f, 0.f}, {440.f, 500.f}, kOrange);
    Picture(plate.Object(), "Picture", "bombs/" + id, {}, {340.f, 340.f});
    Text(entry, "Name", id + ".name", {240.f, 220.f}, {540.f, 90.f}, 64.f);
    TextLabel& info = Text(entry, "Info", id + ".info", {240.f, 60.f}, {540.f, 200.f}, 34.f);
    info.alignment = TextAlignment::TopLeft;
    // Used without a check, so the sheet must have data for each index from kFirstBomb to
    // kLastBomb.
    const BombData& d = *sheet.GetBombDataFromIndex(i);
    // The number travels beside the text key and not inside the caption, so each language can
    // place it where its sentence needs it.
    Text(entry, "Buildings", "illustrations.damage_buildings", {240.f, -120.f}, {540.f, 60.f}, 34.f,
         kRed, {std::to_string(d.damageToBuilding())});
    Text(entry, "People", "illustrations.damage_people", {240.f, -180.f}, {540.f, 60.f}, 34.f, kRed,
         {std::to_string(d.damageToCrowd())});
    Text(entry, "Fuse", "illustrations.fuse", {240.f, -240.f}, {540.f, 60.f}, 34.f, kOrange,
         {FuseText(kFuses[static_cast<std::size_t>(i)])});
    entry.SetActive(false);
    // The push order is the index order: with the first bomb at 0, bombIllus[3] is the entry that
    // the "Bomb3" button opens.
    menu.bombIllus.push_back(entry.Handle());
  }
  // What the data sheet says of each building, in the order of the pages.
  struct BuildingFacts {
    // Three figures per building, all read from the sheet.
    std::int32_t hitPoints, attraction, detection;
  };
  // Has to list the buildings exactly as kBuildings does: position 4 is "park" there and the
  // park's figures here. A building added to one list alone would shift names against numbers, and
  // the two loops' limit of 10 would have to grow with both.
  const std::array<BuildingFacts, 10> kFacts{{
      {sheet.SupermarketHP, sheet.Supermarket, sheet.SupermarketDetect},
      {sheet.ShopHP, sheet.Shop, sheet.ShopDetect},
      {sheet.PoliceStationHP, sheet.PoliceStation, sheet.PoliceStationDetect},
      {sheet.BookshopHP, sheet.Bookshop, sheet.BookshopDetect},
      {sheet.ParkHP, sheet.Park, sheet.ParkDetect},
      {sheet.HospitalHP, sheet.Hospital, sheet.HospitalDetect},
      {sheet.HighBuildingHP, sheet.HighBuilding, sheet.HighBuildingDetect},
      {sheet.SignalTowerHP, sheet.SignalTower, sheet.SignalTowerDetect},
      {sheet.LibraryHP, sheet.Library, sheet.LibraryDetect},
      {sheet.FactoryHP, sheet.Factory, sheet.FactoryDetect},
  }};
  SceneObject& buildingPopup = popup("BuildingInfoPanel", &Menu::CloseBuildingIllustration);
  menu.buildingInfoPanel = buildingPopup.Handle();
  // Same scheme as the bomb entries: stacked on one card, hidden, and pushed in index order for
  // BuildingIllustrationAnimation.
  for (int i = 0; i < 10; ++i) {
    const std::string name = kBuildings[static_cast<std::size_t>(i)];
    SceneObject& entry =
        ui::CreateRect(buildingPopup, "Entry" + std::to_string(i), {}, {1100.f, 700.f});
    Image& plate = Card(entry, "Plate", {-280.f, 0.f}, {440.f, 500.f}, kBlue);
    Picture(plate.Object(), "Picture", "buildings/" + name, {}, {340.f, 340.f});
    Text(entry, "Name", "building." + name + ".name", {240.f, 220.f}, {540.f, 90.f}, 64.f);
    TextLabel& info =
        Text(entry, "Info", "building." + name + ".info", {240.f, 60.f}, {540.f, 200.f}, 34.f);
    info.alignment = TextAlignment::TopLeft;
    const BuildingFacts& facts = kFacts[static_cast<std::size_t>(i)];
    Text(entry, "HitPoints", "illustrations.hit_points", {240.f, -100.f}, {540.f, 60.f}, 34.f, kRed,
         {std::to_string(facts.hitPoints)});
    Text(entry, "Attraction", "illustrations.attraction", {240.f, -160.f}, {540.f, 60.f}, 34.f,
         kBlue, {std::to_string(facts.attraction)});
    Text(entry, "Detection", "illustrations.detection", {240.f, -220.f}, {540.f, 60.f}, 34.f,
         kOrange, {std::to_string(facts.detection)});
    entry.SetActive(false);
    menu.buildingIllus.push_back(entry.Handle());
  }
}

// Three layers, from back to front: the dark mask, an invisible closer over the whole canvas, and
// the panel's slot. A press on the panel reaches its buttons, while one beside it falls on the
// closer.
void BuildSettings(SceneObject& canvas, Menu& menu, Ref<Menu> m) {
  Image& mask = FullScreen(canvas, "SettingsMask", Color{0.05f, 0.04f, 0.12f, 0.5f});
  menu.settingsMask = mask.Object().Handle();
  mask.Object().SetActive(false);
  // It has zero alpha but is still a button. It calls the toggle, which closes the panel because
  // the controller activates the closer only while the settings are open.
  Button& closer = MakeButton(canvas, "SettingsCloser", "", {}, {100.f, 100.f}, Color{0, 0, 0, 0},
                              Call(m, &Menu::Settings));
  ui::RectOf(closer.Object())->Stretch();
  closer.Object().Get<Image>()->sprite = Sprite{};
  closer.feedback = ButtonFeedback::None;
  menu.settingsCloser = closer.Object().Handle();
  closer.Object().SetActive(false);

  // The panel is 400 wide at the right edge: at x = 400 it is just out of sight.
  SceneObject& slot = ui::CreateRect(canvas, "SettingsSlot", {-200.f, 0.f}, {400.f, 1080.f});
  Pin(slot, {1.f, 0.5f}, {-200.f, 0.f});
  // The card starts at x = 400 within a slot of the same width, the position Settings slides from
  // when opening and back to when closing.
  Image& panel = Card(slot, "SettingsPanel", {400.f, 0.f}, {400.f, 1040.f});
  menu.settingsPanel = panel.Object().Handle();
  SceneObject& p = panel.Object();
  // Open only while the flag says so: the closed panel stays active, out of sight.
  Focus(p, 25);
  Text(p, "Title", "menu.settings", {0.f, 450.f}, {360.f, 80.f}, 58.f);

  // The caption serves as text key and as part of the object's name: "settings.sound" makes an
  // object called "settings.soundCaption".
  auto row = [&](const char* caption, float y) {
    Text(p, std::string(caption) + "Caption", caption, {-70.f, y}, {200.f, 60.f}, 38.f).alignment =
        TextAlignment::Left;
  };
  row("settings.sound", 340.f);
  // The icon shows the present state and the press changes it, so the "on" button calls MuteButton
  // and the "off" button UnMuteButton. Both lie on the same spot, with "on" visible at first.
  Button& soundOn = IconButton(p, "SoundOn", "frontend/icon_sound_on", {110.f, 340.f}, 100.f,
                               kGreen, Call(m, &Menu::MuteButton));
  Button& soundOff = IconButton(p, "SoundOff", "frontend/icon_sound_off", {110.f, 340.f}, 100.f,
                                kGrey, Call(m, &Menu::UnMuteButton));
  soundOff.Object().SetActive(false);
  menu.soundUnmutedButton = soundOn.Object().Handle();
  menu.soundMutedButton = soundOff.Object().Handle();
  row("settings.music", 220.f);
  Button& musicOn = IconButton(p, "MusicOn", "frontend/icon_music_on", {110.f, 220.f}, 100.f,
                               kGreen, Call(m, &Menu::MusicMuteButton));
  Button& musicOff = IconButton(p, "MusicOff", "frontend/icon_music_off", {110.f, 220.f}, 100.f,
                                kGrey, Call(m, &Menu::MusicUnMuteButton));
  musicOff.Object().SetActive(false);
  menu.musicUnmutedButton = musicOn.Object().Handle();
  menu.musicMutedButton = musicOff.Object().Handle();

  Text(p, "ControlsCaption", "settings.controls", {0.f, 120.f}, {340.f, 50.f}, 36.f);
  // Placed exactly under its counterpart. Only one of the pair may be active at a time;
  // LeftMoveButton and RightMoveButton keep it so by switching both.
  Button& left = MakeButton(p, "LeftMoveButton", "settings.joystick_left", {0.f, 50.f},
                            {320.f, 90.f}, kBlue, Call(m, &Menu::LeftMoveButton), 32.f);
  Button& right = MakeButton(p, "RightMoveButton", "settings.joystick_right", {0.f, 50.f},
                             {320.f, 90.f}, kPurple, Call(m, &Menu::RightMoveButton), 32.f);
  right.Object().SetActive(false);
  menu.leftMoveButton = left.Object().Handle();
  menu.rightMoveButton = right.Object().Handle();

  Text(p, "LanguageCaption", "settings.language", {0.f, -40.f}, {340.f, 50.f}, 36.f);
  // The label is itself a text key, so each language's own texts supply the name that is shown.
  MakeButton(p, "LanguageButton", "settings.language_name", {0.f, -110.f}, {320.f, 90.f}, kOrange,
             Call(m, &Menu::ChangeLanguage), 38.f);
  MakeButton(p, "RateButton", "settings.rate", {0.f, -225.f}, {320.f, 90.f}, kYellow,
             Call(m, &Menu::RateGame), 34.f);
  MakeButton(p, "ShareButton", "settings.share", {0.f, -330.f}, {320.f, 90.f}, kGreen,
             Call(m, &Menu::ShareButton), 34.f);
  // This only opens the warning. Nothing is deleted before ResetYes is called from there.
  MakeButton(p, "ResetButton", "settings.reset", {0.f, -435.f}, {320.f, 90.f}, kRed,
             Call(m, &Menu::ResetButton), 32.f);
}

// Two buttons lead back, the arrow and the OK on the card, and both call the same operation. The
// page is built in its resting place; InformationButton lifts it out of view before each slide.
void BuildInformation(SceneObject& canvas, Menu& menu, Ref<Menu> m) {
  SceneObject& page = Page(canvas, "InformationPanel");
  menu.informationPanel = ui::RectOf(page)->HandleAs<UIRect>();
  FullScreen(page, "Shade", Color{0.08f, 0.06f, 0.16f, 0.55f});
  Image& card = Card(page, "Card", {0.f, -20.f}, {1200.f, 760.f});
  Text(card.Object(), "Title", "info.title", {0.f, 300.f}, {1000.f, 100.f}, 72.f);
  TextLabel& body = Text(card.Object(), "Body", "info.body", {0.f, 20.f}, {1040.f, 420.f}, 36.f);
  body.alignment = TextAlignment::Top;
  Button& back = IconButton(page, "BackButton", "frontend/icon_back", {110.f, -90.f}, 120.f, kRed,
                            Call(m, &Menu::BackFromInfoButton));
  Pin(back.Object(), {0.f, 1.f}, {110.f, -90.f});
  Button& ok = MakeButton(card.Object(), "OkButton", "common.ok", {0.f, -290.f}, {300.f, 100.f},
                          kGreen, Call(m, &Menu::BackFromInfoButton));
  Focus(page, 10, &ok);
  page.SetActive(false);
}

void BuildNotices(SceneObject& canvas, Menu& menu, Ref<Menu> m) {
  // The rating notice: its window rises from below.
  Image& rate = FullScreen(canvas, "NoticeToRatePanel", Color{0.05f, 0.04f, 0.12f, 0.6f});
  menu.NoticeToRatePanel = rate.Object().Handle();
  // Starts at the height to which BackFromRating returns it, and NoticeToRate raises it to 0. On a
  // canvas 1080 high the lower edge is at -540, and the window's top at -1000 + 280 = -720 is well
  // below it.
  Image& window = Card(rate.Object(), "RateNoticeWindow", {0.f, -1000.f}, {900.f, 560.f});
  menu.RateNoticeWindow = window.Object().Handle();
  Picture(window.Object(), "Stars", "frontend/stars", {0.f, 170.f}, {420.f, 140.f});
  Text(window.Object(), "Text", "settings.rate_notice", {0.f, 10.f}, {780.f, 160.f}, 44.f);
  Button& rateButton = MakeButton(window.Object(), "RateButton", "settings.rate", {-190.f, -180.f},
                                  {330.f, 110.f}, kGreen, Call(m, &Menu::RateGame), 38.f);
  Focus(rate.Object(), 50, &rateButton);
  // Has no effect until NoticeToRate has set canBackFromRateNotification, so a press during the
  // rise does not close the notice.
  MakeButton(window.Object(), "LaterButton", "common.later", {190.f, -180.f}, {330.f, 110.f}, kGrey,
             Call(m, &Menu::BackFromRatingWindow), 38.f);
  rate.Object().SetActive(false);

  // The reset confirmation.
  Image& warn = FullScreen(canvas, "WarnPanel", Color{0.05f, 0.04f, 0.12f, 0.6f});
  // BackOutOfPage and FocusPage test this panel first, in keeping with its place on top of the
  // stack and its priority of 60.
  menu.WarnPanel = warn.Object().Handle();
  Image& card = Card(warn.Object(), "Window", {}, {900.f, 520.f});
  Picture(card.Object(), "Icon", "frontend/icon_warning", {0.f, 160.f}, {130.f, 130.f});
  Text(card.Object(), "Text", "settings.reset_warning", {0.f, 0.f}, {780.f, 160.f}, 40.f);
  MakeButton(card.Object(), "YesButton", "common.yes", {-190.f, -170.f}, {300.f, 110.f}, kRed,
             Call(m, &Menu::ResetYes), 44.f);
  // "No" receives the first focus, so a hasty press of the confirm key keeps the player's
  // progress.
  Button& no = MakeButton(card.Object(), "NoButton", "common.no", {190.f, -170.f}, {300.f, 110.f},
                          kGreen, Call(m, &Menu::ResetNo), 44.f);
  Focus(warn.Object(), 60, &no);
  warn.Object().SetActive(false);
}

}  // namespace

// The adverts are created before the canvas because the controller is given a handle to them. The
// controller in turn comes before the pages, since their builders fill its fields.
void BuildMainMenuScene(Runtime& runtime) {
  SceneObject& camera = runtime.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetZ(-10.f);
  Camera& view = camera.Add<Camera>();
  view.backgroundColor = Color::FromBytes(0x1f, 0x1b, 0x3a);
  view.orthographicSize = 5.4f;

  runtime.CreateObject("UISound").Add<SoundPlayer>();
  SceneObject& ads = runtime.CreateObject("Ads");
  OzmirAds& ozmir = ads.Add<OzmirAds>();
  ads.Add<OzmirAdsInitiator>().ozmirAds = ozmir.HandleAs<OzmirAds>();
  runtime.CreateObject("FocusNavigator").Add<FocusNavigator>();

  SceneObject& canvas = ui::CreateCanvas(runtime);
  Menu& menu = canvas.Add<Menu>();
  // Handed to all builders for their callbacks; a button pressed after the controller is gone then
  // does nothing.
  Ref<Menu> m = menu.HandleAs<Menu>();
  menu.mainCanvas = ui::RectOf(canvas)->HandleAs<UIRect>();
  menu.ozmirAds = ozmir.HandleAs<OzmirAds>();
  menu.tarnLocalization = canvas.Add<Localization>().HandleAs<Localization>();
  menu.backgroundMusicPlayer = MusicPlayer();
  // Three templates that differ only in their sprite.
  menu.bombEffect1 = Burst("frontend/burst1");
  menu.bombEffect2 = Burst("frontend/burst2");
  menu.bombEffect3 = Burst("frontend/burst3");

  // Behind everything: what the loading scene looks like, uncovered as the backdrop fades out.
  Backdrop(canvas, "LoadingSceneBackground", "frontend/loading_backdrop");
  // Created after the loading picture, so it covers it. The effect on it is given one second.
  Image& backdrop = Backdrop(canvas, "Background", "frontend/menu_background");
  backdrop.Object().Add<TransitionEffect>().duration = 1.f;
  // Lies over the backdrop but under the main page, so the bursts never cover the buttons. Burst
  // finds this object by its name, which therefore must not change.
  ui::RectOf(ui::CreateRect(canvas, "Effects"))->Stretch();

  BuildMainPage(canvas, menu, m);

  // Made after the main page and before the drop-downs. While active it catches presses anywhere
  // beside an open drop-down, and the drop-down above it stays usable.
  Button& closer = MakeButton(canvas, "hAcInfoCloser", "", {}, {100.f, 100.f}, Color{0, 0, 0, 0},
                              Call(m, &Menu::hAcClosing));
  ui::RectOf(closer.Object())->Stretch();
  closer.Object().Get<Image>()->sprite = Sprite{};
  closer.feedback = ButtonFeedback::None;
  menu.hAcInfoCloser = closer.Object().Handle();
  closer.Object().SetActive(false);
  // The returned slot goes into heartInfo, while heartInfoDropDown is filled through the last
  // argument. The two must not be mixed up: BackOutOfPage asks whether the slot is shown, not the
  // card.
  menu.heartInfo = DropDown(canvas, "HeartInfo", {310.f, -360.f}, "menu.hearts_info", "ads.heart",
                            Call(m, &Menu::ShowRewardedAdsHeart), menu.heartInfoDropDown)
                       .Handle();
  menu.coinInfo = DropDown(canvas, "CoinInfo", {690.f, -360.f}, "menu.coins_info", "ads.coins",
                           Call(m, &Menu::ShowRewardedAdsCoin), menu.coinInfoDropDown)
                      .Handle();

  // From here on each builder stacks over the one before. The notices come last, so the rating
  // window and the reset warning cover the settings from which the reset is started.
  BuildShop(canvas, menu, m);
  BuildIllustrations(canvas, menu, m);
  BuildInformation(canvas, menu, m);
  BuildSettings(canvas, menu, m);
  BuildNotices(canvas, menu, m);

  TextLabel& notice =
      Text(canvas, "ShareNotice", "settings.shared", {0.f, 80.f}, {1000.f, 80.f}, 40.f);
  // Pinned to the middle of the bottom edge, 80 above it. It is made last, so no page can hide it,
  // and it stays inactive until the controller shows it.
  Pin(notice.Object(), {0.5f, 0.f}, {0.f, 80.f});
  Outlined(notice, 4.f);
  notice.Object().SetActive(false);
  menu.shareNotice = notice.Object().Handle();
}
