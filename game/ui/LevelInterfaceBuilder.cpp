/*
 * Builds the whole in-level interface out of scene objects, without a layout file. Build makes the
 * advert objects, the map camera and the canvas, then has one helper after another create a panel;
 * each helper leaves handles to its parts in the fields of InGameUIManager, which is how the
 * manager reaches them during play. Button callbacks hold Ref handles to the controller or the
 * manager and look them up at the click, so a missing target makes the button do nothing. Order
 * matters in Build: the handles and the map texture must exist before the panels that take them,
 * and the map's viewers are gathered only after both map panels are built.
 */
#include "ui/LevelInterfaceBuilder.h"

#include <array>
#include <string>

#include "ads/OzmirAds.h"
#include "ads/OzmirAdsInitiator.h"
#include "assets/Assets.h"
#include "audio/SoundPlayer.h"
#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "player/MinimapBuilder.h"
#include "player/SpyPlayer.h"
#include "render/Camera.h"
#include "render/RenderTexture.h"
#include "scenes/LevelFile.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DissolveEffect.h"
#include "ui/FocusNavigator.h"
#include "ui/Image.h"
#include "ui/InGameUIManager.h"
#include "ui/InGameUITutotialExtension.h"
#include "ui/InputMask.h"
#include "ui/Joystick.h"
#include "ui/LargeMapRefresh.h"
#include "ui/LocalizationStore.h"
#include "ui/RawImage.h"
#include "ui/RectMask.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/TutorialBuilder.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

namespace {

// The look: cream cards with ink outlines, chunky tinted buttons, white text with an ink rim.
constexpr Color kInk = Color::FromBytes(0x2b, 0x22, 0x33);
constexpr Color kCream = Color::FromBytes(0xff, 0xf4, 0xdc);
constexpr Color kGreen = Color::FromBytes(0x5c, 0xc8, 0x5a);
constexpr Color kBlue = Color::FromBytes(0x3a, 0x9b, 0xff);
constexpr Color kRed = Color::FromBytes(0xe8, 0x41, 0x3c);
constexpr Color kGold = Color::FromBytes(0xff, 0xd2, 0x3f);
constexpr Color kOrange = Color::FromBytes(0xff, 0x9a, 0x3c);
constexpr Color kShade{0.05f, 0.04f, 0.09f, 0.1f};
constexpr const char* kPanel = "ui/widgets/panel";
constexpr const char* kButton = "ui/widgets/button";

// Anchors are fractions of the parent with y pointing up, so a part hung from a top anchor needs a
// negative y to come down into view, and one on a right anchor a negative x.
constexpr Vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
constexpr Vec2 kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f}, kCentre{0.5f, 0.5f};

// The items of the bomb panel by bomb index: seven bombs, then the healing, time and earthquake
// potions (indices 7, 8, 9).
constexpr std::array<const char*, 10> kItemSprites = {
    "bombs/bomb0", "bombs/bomb1", "bombs/bomb2",        "bombs/bomb3",     "bombs/bomb4",
    "bombs/bomb5", "bombs/bomb6", "hud/potion_healing", "hud/potion_time", "hud/potion_earthquake"};

// Pins the rect to a single point: the same anchor serves as both minimum and maximum, so the size
// stays fixed and `at` is the offset of the pivot from that point. An existing UIRect is reused,
// so this also re-anchors parts that a factory has already placed, and bare objects get their rect
// here.
UIRect& Place(SceneObject& o, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
  UIRect* rect = o.Get<UIRect>();
  if (rect == nullptr) rect = &o.Add<UIRect>();
  rect->Set(anchor, anchor, pivot, at, size);
  return *rect;
}

SceneObject& Box(SceneObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 at,
                 Vec2 size) {
  SceneObject& o = ui::CreateRect(parent, name);
  Place(o, anchor, pivot, at, size);
  return o;
}

SceneObject& Stretched(SceneObject& parent, const char* name) {
  SceneObject& o = ui::CreateRect(parent, name);
  o.Get<UIRect>()->Stretch();
  return o;
}

// Gives all four sides the same border, so that the corners keep their shape when the sprite is
// stretched to any size. It hands the same image back so that callers can chain the tint or
// another property.
Image& Sliced(Image& image, float border) {
  image.type = ImageType::Sliced;
  image.border = {border, border, border, border};
  return image;
}

// The image is created at the parent's origin first and then moved by Place, because CreateImage
// takes an offset but no anchor or pivot.
Image& Card(SceneObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size,
            Color colour = Color::White()) {
  Image& image = ui::CreateImage(parent, name, kPanel, {}, size, colour);
  Place(image.Object(), anchor, pivot, at, size);
  return Sliced(image, 28.f);
}

// An icon that never takes the pointer, so that a tap on it reaches the button or area underneath.
// The size is a box to fit into, since the sprite keeps its proportions.
Image& Picture(SceneObject& parent, const char* name, const std::string& sprite, Vec2 at,
               Vec2 size) {
  Image& image = ui::CreateImage(parent, name, sprite, at, size);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// The rim grows with the letters: a size of 50 gets an outline of 4.5. Callers turn it off for
// ink-coloured text, where a rim of the same ink would only thicken the strokes.
TextLabel& Label(SceneObject& parent, const char* name, const std::string& text, Vec2 at, Vec2 size,
                 float fontSize, Color colour = Color::White(), bool rim = true) {
  TextLabel& label = ui::CreateText(parent, name, text, at, size, fontSize);
  label.color = colour;
  if (rim) {
    label.outlineWidth = fontSize * 0.09f;
    label.outlineColor = kInk;
  }
  return label;
}

// A round-cornered button tinted `colour`, with an icon on its left and a word (or only the
// icon when the word is empty): never a colour alone. The word is a key of assets/strings, so it
// is the player's language.
Button& TextButton(SceneObject& parent, const char* name, const char* icon,
                   const std::string& wordKey, Vec2 at, Vec2 size, Color colour,
                   std::function<void()> onClick) {
  // This copy of the word serves only to choose the layout and the font size. The label itself is
  // created empty and gets its text through the localization key, so a key whose word is empty
  // ends up as an icon-only button too.
  const std::string word =
      wordKey.empty() ? "" : LocalizationStore::Instance().Get(wordKey, "English");
  Button& button = ui::CreateButton(parent, name, kButton, "", at, size, std::move(onClick));
  Image* face = button.Object().Get<Image>();
  Sliced(*face, 30.f).color = colour;
  const float iconSize = size.y * 0.62f;
  if (word.empty()) {
    Picture(button.Object(), "Icon", icon, {0.f, 4.f}, {iconSize, iconSize});
  } else {
    // Icon and word share the width without touching. For a 460 by 130 button the icon is 80.6
    // wide at x -167.7, so it ends at -127.4; the word's box is 339.4 wide around 46.3 and begins
    // at -123.4. The gap of 4 holds for every size, because both formulas use the same iconSize.
    Picture(button.Object(), "Icon", icon, {-size.x * 0.5f + iconSize * 0.5f + 22.f, 4.f},
            {iconSize, iconSize});
    // Long words in a smaller size, so that they keep to one line.
    const float fontSize = word.size() > 12 ? size.y * 0.27f : size.y * 0.36f;
    // The font size is picked before the label exists: on a button 130 high, a word of up to 12
    // bytes gets 46.8 and a longer one 35.1.
    Label(button.Object(), "Text", "", {iconSize * 0.5f + 6.f, 4.f},
          {size.x - iconSize - 40.f, size.y}, fontSize)
        .SetLocalizationKey(wordKey);
  }
  return button;
}

// Returns a recipe, not an object: nothing is created until the template is run with a Runtime. It
// keeps the icon pointer itself, so the name must outlive the template, as string literals do. A
// null icon means the money tag, which is a little wider and has its text in the middle instead of
// moved right by 30 to make room for a picture.
Template ValueTag(const char* icon, Vec2 at) {
  const bool money = icon == nullptr;
  return [icon, at, money](Runtime& rt) -> SceneObject& {
    SceneObject& tag = rt.CreateObject("ValueTag");
    Image& back = tag.Add<Image>();
    back.sprite = kButton;
    // Background, text and icon all start at alpha 0, so a fresh tag is invisible until something
    // fades its parts in. A new part added here needs the same start, or it would show before the
    // others.
    Sliced(back, 30.f).color = {kInk.r, kInk.g, kInk.b, 0.f};
    back.raycastTarget = false;
    Place(tag, kCentre, kCentre, at, {money ? 200.f : 190.f, 76.f});
    TextLabel& text = Label(tag, "Text", "", {money ? 0.f : 30.f, 2.f}, {140.f, 70.f}, 44.f);
    text.SetAlpha(0.f);
    if (!money) {
      Image& image = Picture(tag, "Icon", icon, {-55.f, 2.f}, {58.f, 58.f});
      image.SetAlpha(0.f);
    }
    return tag;
  };
}

// The recipe for a flying bomb picture. No sprite is set here, so whoever runs the template has to
// supply the one for the chosen bomb.
Template ThrowBomb() {
  return [](Runtime& rt) -> SceneObject& {
    SceneObject& o = rt.CreateObject("ThrowBomb");
    o.Add<UIRect>().sizeDelta = {200.f, 200.f};
    Image& image = o.Add<Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    return o;
  };
}

// A counter: icon, number, and an optional small caption under it.
TextLabel& Counter(SceneObject& parent, const char* name, const char* icon, Vec2 at,
                   const std::string& initial) {
  SceneObject& box = Box(parent, name, kTopLeft, kTopLeft, at, {150.f, 70.f});
  Picture(box, "Icon", icon, {-42.f, 0.f}, {58.f, 58.f});
  return Label(box, "Number", initial, {34.f, 0.f}, {96.f, 64.f}, 40.f);
}

// What the button callbacks copy into themselves. They are handles and not raw pointers, so every
// callback tests Get() before use. The controller stays empty if the controller object has no
// InLevelController, and the buttons that depend on it then do nothing.
struct Built {
  Ref<InLevelController> controller;
  Ref<InGameUIManager> ui;
};

// Everything here hangs under `deploying`, so it moves and hides together with the play panel. The
// limit is written once from the level data; the other numbers start from placeholders and are
// changed through the handles stored in `ui`.
void BuildHud(SceneObject& deploying, InGameUIManager& ui, const LevelFile& level) {
  // Counters, top left: money on a card, then the kill count against its limit, then the people.
  Image& counters =
      Card(deploying, "Counters", kTopLeft, kTopLeft, {16.f, -14.f}, {660.f, 170.f}, kCream);
  SceneObject& c = counters.Object();
  Picture(c, "CoinIcon", "hud/coin", {-270.f, 36.f}, {66.f, 66.f});
  TextLabel& balance = Label(c, "Balance", "$0", {-90.f, 36.f}, {300.f, 70.f}, 50.f,
                             InGameUIManager::kBalanceColour);
  balance.alignment = TextAlignment::Left;
  ui::RectOf(balance.Object())->SetAnchoredPosition({-80.f, 36.f});
  ui.balanceText = balance.HandleAs<TextLabel>();
  // Room for three digits on both sides of the slash (the largest levels allow 160 deaths); a
  // number never wraps onto a second line.
  Picture(c, "KilledIcon", "hud/skull", {105.f, 36.f}, {56.f, 56.f});
  // The kill count is right-aligned and the limit left-aligned, and their boxes meet at one line:
  // 180 + 45 = 225 and 272 - 47 = 225. The slash therefore stays still while the count grows from
  // one digit to three. Moving or widening one box means adjusting the other.
  TextLabel& killed = Label(c, "Killed", "0", {180.f, 36.f}, {90.f, 64.f}, 46.f);
  killed.alignment = TextAlignment::Right;
  killed.wordWrap = false;
  ui.killedNumber = killed.HandleAs<TextLabel>();
  TextLabel& limit = Label(c, "KillLimit", "/" + std::to_string(level.levelData.killRestriction),
                           {272.f, 36.f}, {94.f, 64.f}, 36.f, kGold);
  limit.alignment = TextAlignment::Left;
  limit.wordWrap = false;
  // Each row carries a pointer to the manager's field, so the loop can both build the counter and
  // store its handle. A swapped field would make a number appear beside the wrong icon.
  struct People {
    const char* name;
    const char* icon;
    Ref<TextLabel> InGameUIManager::*field;
  };
  const People people[] = {{"Population", "hud/population", &InGameUIManager::populationNumber},
                           {"Civilians", "hud/civilian", &InGameUIManager::civilianNumberText},
                           {"Police", "hud/police", &InGameUIManager::policeNumberText},
                           {"PTU", "hud/ptu", &InGameUIManager::ptuNumberText}};
  for (int i = 0; i < 4; ++i) {
    // Boxes of 150 set 158 apart leave gaps of 8. The fourth starts at 20 + 3 * 158 = 494 and ends
    // at 644, inside the card's 660, so a fifth counter would need a wider card or tighter steps.
    TextLabel& n = Counter(c, people[i].name, people[i].icon,
                           {20.f + 158.f * static_cast<float>(i), -92.f}, "0");
    ui.*(people[i].field) = n.HandleAs<TextLabel>();
  }

  // The countdown, top centre: out of sight above the top edge until play starts.
  SceneObject& countdown =
      Box(deploying, "CountDownPanel", kTop, {0.5f, 0.f}, {0.f, 0.f}, {330.f, 100.f});
  Image& clockCard = ui::CreateImage(countdown, "Card", kButton, {}, {330.f, 100.f}, kInk);
  Sliced(clockCard, 30.f).raycastTarget = false;
  ui::RectOf(clockCard.Object())->Stretch();
  Picture(countdown, "Clock", "hud/clock", {-118.f, 2.f}, {70.f, 70.f});
  TextLabel& time = Label(countdown, "CountDown", "", {40.f, 2.f}, {230.f, 90.f}, 58.f);
  ui.countDownText = time.HandleAs<TextLabel>();
  ui.countDownPanel = countdown.Get<UIRect>()->HandleAs<UIRect>();
  ui.countdownGradient = ColorGradient::Vertical(Color::FromBytes(255, 236, 120), kRed);

  // The alert level, beside the countdown: a bar with the siren; it grows on a detection.
  SceneObject& alert = Box(deploying, "Alert", kTop, kTop, {330.f, 0.f}, {300.f, 200.f});
  Image& alertBack =
      ui::CreateImage(alert, "AlertBackground", kButton, {0.f, -150.f}, {280.f, 86.f}, kInk);
  Sliced(alertBack, 30.f).SetAlpha(0.f);
  alertBack.raycastTarget = false;
  ui.alertLevelSliderBackground = alertBack.HandleAs<Image>();
  SceneObject& bar = Box(alert, "AlertSlider", kTop, kCentre, {0.f, -97.f}, {120.f, 30.f});
  Image& track = ui::CreateImage(bar, "Track", kButton, {}, {}, Color::FromBytes(0xd9, 0xd4, 0xe0));
  Sliced(track, 14.f).raycastTarget = false;
  ui::RectOf(track.Object())->Stretch();
  SceneObject& fillArea = Stretched(bar, "FillArea");
  Image& fill = ui::CreateImage(fillArea, "Fill", "hud/alert_bar", {}, {});
  Sliced(fill, 12.f).raycastTarget = false;
  // The slider is only a gauge: it runs from 0 to 100, the player cannot drag it, and its value
  // sizes the fill rect inside FillArea. The bar's background starts at alpha 0 and has its own
  // handle, so it can be faded apart from the bar.
  auto& slider = bar.Add<Slider>();
  slider.minValue = 0.f;
  slider.maxValue = 100.f;
  slider.interactable = false;
  slider.fillRect = ui::RectOf(fill.Object())->HandleAs<UIRect>();
  ui.alertLevelSlider = slider.HandleAs<Slider>();
  Image& siren = Picture(alert, "AlertIcon", "hud/siren", {50.f, -45.f}, {64.f, 64.f});
  ui.alertLevelIcon = siren.Object().Handle();

  // The wanted target, top right under the pause button: photo, watch and the dead mark.
  Image& poster =
      Card(deploying, "Wanted", kTopRight, kTopRight, {-16.f, -140.f}, {230.f, 290.f}, kCream);
  SceneObject& p = poster.Object();
  Label(p, "Title", "", {0.f, 112.f}, {220.f, 50.f}, 36.f, kRed).SetLocalizationKey("level.wanted");
  SceneObject& frame = Box(p, "PhotoFrame", kCentre, kCentre, {0.f, 8.f}, {170.f, 150.f});
  ui::CreateImage(frame, "Back", "", {}, {170.f, 150.f}, kInk).raycastTarget = false;
  // The photo is 10 smaller than its frame in both directions, which leaves an ink border of 5 all
  // round.
  SceneObject& photo = ui::CreateRect(frame, "Photo", {}, {160.f, 140.f});
  photo.Add<RawImage>().raycastTarget = false;
  // The wanted person's own look, over the photo while it was taken with them indoors.
  Image& face = ui::CreateImage(photo, "Face", "", {}, {90.f, 90.f});
  face.raycastTarget = false;
  face.preserveAspect = true;
  face.Object().SetActive(false);
  // The manager's handle is to the dissolve component, which shares its object with the RawImage,
  // and the face is a child of that same object. Moving the effect to another object would cut the
  // manager off from the picture it has to change.
  DissolveEffect& dissolve = photo.Add<DissolveEffect>();
  dissolve.duration = 0.5f;
  ui.targetCrowdPicture = dissolve.HandleAs<DissolveEffect>();
  Image& targetIcon = Picture(p, "TargetIcon", "hud/civilian", {-78.f, -96.f}, {44.f, 44.f});
  ui.targetIcon = targetIcon.Object().Handle();
  Image& dead = Picture(frame, "Eliminated", "hud/skull", {}, {120.f, 120.f});
  dead.Object().SetActive(false);
  ui.eliminatedPic = dead.Object().Handle();
  TextLabel& watch = Label(p, "Watch", "0:00", {24.f, -96.f}, {150.f, 50.f}, 34.f, kInk, false);
  ui.watchCountDown = watch.HandleAs<TextLabel>();
}

// Builds one side's set of buttons; Build calls it twice, for the right and the left hand. Offsets
// are multiplied by `side`, so 160 becomes -160 from the right corner and +160 from the left one,
// and one set of numbers gives mirrored layouts.
void BuildButtonGroup(SceneObject& group, InGameUIManager& ui, const Built& b, bool right) {
  const float side = right ? -1.f : 1.f;  // towards the middle of the screen
  const Vec2 corner = right ? kBottomRight : kBottomLeft;
  Button& plant =
      TextButton(group, "PlantButton", "hud/plant", "", {}, {230.f, 230.f}, kRed, [ui = b.ui] {
        if (auto* m = ui.Get()) m->PlaceBomb();
      });
  // TextButton lays its button out from the middle of the parent, so the buttons are created at
  // the origin and then pinned to their corner here. Their children hang from the button and move
  // along.
  Place(plant.Object(), corner, kCentre, {side * 160.f, 250.f}, {230.f, 230.f});
  Label(plant.Object(), "Word", "", {0.f, -86.f}, {200.f, 50.f}, 34.f)
      .SetLocalizationKey("level.plant");
  Button& info = TextButton(group, "InformationButton", "hud/info", "", {}, {130.f, 130.f}, kBlue,
                            [ui = b.ui] {
                              if (auto* m = ui.Get()) m->ShowInformationPanel();
                            });
  // The information button shares its spot with the plant button: across, plant covers 45 to 275
  // from the corner and information 135 to 265. Any change to the place or size of one has to be
  // checked against the other.
  Place(info.Object(), corner, kCentre, {side * 200.f, 200.f}, {130.f, 130.f});
  Button& bombs = TextButton(group, "BombsButton", "hud/bombs", "", {}, {170.f, 170.f}, kGold,
                             [c = b.controller] {
                               if (auto* l = c.Get()) l->BombsChoosing();
                             });
  Place(bombs.Object(), corner, kCentre, {side * 160.f, 500.f}, {170.f, 170.f});
  // Finds the icon by the name TextButton gives it, so the two names must stay equal. It is shrunk
  // to 70 and pushed aside by 40 to make room for the larger picture of the chosen bomb.
  bombs.Object().Find("Icon")->Get<UIRect>()->SetAnchoredPosition({side * 40.f, 40.f});
  bombs.Object().Find("Icon")->Get<UIRect>()->SetSize({70.f, 70.f});
  Image& chosen =
      Picture(bombs.Object(), "ChosenBomb", kItemSprites[0], {-side * 8.f, -10.f}, {110.f, 110.f});
  if (right) {
    ui.plantBombButtonRight = plant.HandleAs<Button>();
    ui.informationButtonRight = info.HandleAs<Button>();
    ui.chosenBombImage = chosen.HandleAs<Image>();
  } else {
    ui.plantBombButtonLeft = plant.HandleAs<Button>();
    ui.informationButtonLeft = info.HandleAs<Button>();
  }
}

// Turns a slot number of the bomb panel into the controller's own click method: 0 to 6 are the
// bombs, 7 to 9 the potions, which the controller calls tools. The default stands for 9, and
// anything out of range would land there too; the panel passes only 0 to 9.
void ChooseItem(InLevelController& c, int index) {
  switch (index) {
    case 0:
      c.Bomb0Clicked();
      break;
    case 1:
      c.Bomb1Clicked();
      break;
    case 2:
      c.Bomb2Clicked();
      break;
    case 3:
      c.Bomb3Clicked();
      break;
    case 4:
      c.Bomb4Clicked();
      break;
    case 5:
      c.Bomb5Clicked();
      break;
    case 6:
      c.Bomb6Clicked();
      break;
    case 7:
      c.Tool0Clicked();
      break;
    case 8:
      c.Tool1Clicked();
      break;
    default:
      c.Tool2Clicked();
      break;
  }
}

// The mask and the panel are siblings on the canvas: the mask fills the screen and blocks input,
// while the panel waits far off to the left at x -4000 until it is slid in. The vectors filled
// here are indexed by item number, so the order of kItemSprites, bombsUI and bombImages must
// agree.
void BuildBombPanel(SceneObject& canvas, InGameUIManager& ui, const Built& b) {
  Image& mask = ui::CreateImage(canvas, "BombsChoosingPanelMask", "", {}, {}, kShade);
  ui::RectOf(mask.Object())->Stretch();
  ui::RectOf(mask.Object())->extendIntoInsets = true;
  mask.Object().Add<InputMask>();
  ui.bombsChoosingPanelMask = mask.Object().Handle();

  Image& panel =
      Card(canvas, "BombsChoosingPanel", kCentre, kCentre, {-4000.f, -283.5f}, {1560.f, 440.f});
  SceneObject& p = panel.Object();
  // The scope sits on the mask, so it follows the mask's active state, but the buttons are not the
  // mask's children. buttonsRoot therefore has to name the panel. The priorities rise from 10 here
  // to 20 for the pause and 30 for the win and lose panels.
  auto& scope = mask.Object().Add<FocusScope>();  // the keyboard is on the panel while it is open
  scope.priority = 10;
  scope.buttonsRoot = p.Handle();
  ui.bombsChoosingPanel = p.Handle();
  Label(p, "Title", "", {-560.f, 176.f}, {400.f, 60.f}, 40.f, kInk, false)
      .SetLocalizationKey("level.bombs");
  Ref<TextLabel> InGameUIManager::*const quantities[] = {
      &InGameUIManager::tool0Q, &InGameUIManager::tool1Q, &InGameUIManager::tool2Q};
  ui.bombsUI.clear();
  for (int i = 0; i < 10; ++i) {
    const bool potion = i >= 7;
    // Two rows on one grid of 190, which leaves 20 between slots of 170. Bombs 0 to 6 run from
    // -570 to 570; potions 7, 8 and 9 stand below at -450, -260 and -70, which leaves the right
    // end of that row to the Done button.
    const float x = potion ? -450.f + 190.f * static_cast<float>(i - 7)
                           : -570.f + 190.f * static_cast<float>(i);
    const float y = potion ? -110.f : 70.f;
    // The index is captured by value, since the loop variable is gone long before anyone clicks.
    Button& slot = ui::CreateButton(p, std::string("Item") + std::to_string(i), "hud/slot", "",
                                    {x, y}, {170.f, 170.f}, [c = b.controller, i] {
                                      if (auto* l = c.Get()) ChooseItem(*l, i);
                                    });
    Sliced(*slot.Object().Get<Image>(), 24.f);
    Image& item = Picture(slot.Object(), "Picture", kItemSprites[static_cast<std::size_t>(i)],
                          {0.f, 18.f}, {110.f, 110.f});
    // Bomb 0 starts at full strength and the rest dimmed, which matches the first sprite shown on
    // the bombs button in BuildButtonGroup. Change both together if play should start with another
    // item.
    item.SetAlpha(i == 0 ? 1.f : 0.3f);
    ui.bombsUI.push_back(item.HandleAs<Image>());
    Label(slot.Object(), "Name", "", {0.f, 58.f}, {160.f, 40.f}, 26.f, kInk, false)
        .SetLocalizationKey("level.item" + std::to_string(i));
    // Potions show how many there are, a number updated later through tool0Q to tool2Q, where i -
    // 7 turns slots 7 to 9 into 0 to 2. Bombs show a price that is read once, while the panel is
    // built.
    if (potion) {
      TextLabel& q = Label(slot.Object(), "Quantity", "0", {34.f, -56.f}, {90.f, 44.f}, 34.f);
      ui.*(quantities[i - 7]) = q.HandleAs<TextLabel>();
      Label(slot.Object(), "Times", "x", {-22.f, -58.f}, {40.f, 40.f}, 28.f);
    } else {
      Label(slot.Object(), "Price", "$" + std::to_string(InLevelController::PriceOf(i)),
            {0.f, -56.f}, {160.f, 44.f}, 32.f, kGold);
    }
  }
  // Done makes the same BombsChoosing call as the bombs button in the play panel, so opening and
  // closing go through one method of the controller.
  TextButton(p, "Done", "hud/play", "common.ok", {560.f, -110.f}, {300.f, 130.f}, kGreen,
             [c = b.controller] {
               if (auto* l = c.Get()) l->BombsChoosing();
             });
  ui.bombImages.clear();
  for (const char* sprite : kItemSprites) ui.bombImages.emplace_back(sprite);
}

// Everything is built under a start panel that is already inactive, so none of it shows until the
// panel is switched on. mapAspect is the level's size in world units; only the ratio of its two
// sides matters.
void BuildStart(SceneObject& canvas, InGameUIManager& ui, const Built& b,
                const std::shared_ptr<RenderTexture>& mapTexture, Vec2 mapAspect) {
  Image& start =
      ui::CreateImage(canvas, "StartPanel", "", {}, {}, Color::FromBytes(0x24, 0x1c, 0x30, 255));
  ui::RectOf(start.Object())->Stretch();
  ui::RectOf(start.Object())->extendIntoInsets = true;
  SceneObject& s = start.Object();
  s.SetActive(false);
  ui.startPanel = s.Handle();

  // The large map slides in from the right and is uncovered by its mask from the left.
  const float mapHeight = 700.f;
  // Fits the map into 1500 by 700. A level of 200 by 100 gives 1400 by 700, while one of 300 by
  // 100 would give 2100 and is cut to 1500. The floor of 0.01 avoids a division by zero for a
  // level without height. Build caps the camera's aspect at the same 1500 / 700, so the limits
  // must change together.
  const float mapWidth = std::min(1500.f, mapHeight * mapAspect.x / std::max(0.01f, mapAspect.y));
  SceneObject& mapPanel =
      Box(s, "LargeMapPanel", kCentre, kCentre, {0.f, 40.f}, {mapWidth + 40.f, mapHeight + 40.f});
  Sliced(mapPanel.Add<Image>(), 28.f).sprite = kPanel;
  ui.largeMapPanel = mapPanel.Get<UIRect>()->HandleAs<UIRect>();
  // The mask's offset and the map's cancel out. With a map 1400 wide the mask stands at -1440 and
  // the map at +1440 inside it, so the map is already centred on the panel but clipped away. To
  // uncover it without moving it, both offsets must run to 0 at the same pace.
  SceneObject& mask = Box(mapPanel, "LargeMapMask", kCentre, kCentre, {-(mapWidth + 40.f), 0.f},
                          {mapWidth, mapHeight});
  mask.Add<RectMask>();
  ui.largeMapMask = mask.Get<UIRect>()->HandleAs<UIRect>();
  SceneObject& map =
      Box(mask, "LargeMap", kCentre, kCentre, {mapWidth + 40.f, 0.f}, {mapWidth, mapHeight});
  RawImage& picture = map.Add<RawImage>();
  picture.renderTexture = mapTexture;
  picture.raycastTarget = false;
  ui.largeMap = map.Get<UIRect>()->HandleAs<UIRect>();

  // The loading panel covers the lower half, bounces and drops away.
  Image& loading = ui::CreateImage(s, "S_LoadingPanel", kPanel, {}, {}, kCream);
  Sliced(loading, 28.f);
  // The lower half of the screen, its top edge (its pivot) at the middle.
  UIRect& loadingRect = *ui::RectOf(loading.Object());
  // Place cannot do this, since it sets one anchor point and this panel stretches. With the
  // anchors spread over the full width, sizeDelta is added to the parent's size: 40 makes the
  // panel reach 20 past each side of the screen.
  loadingRect.anchorMin = {0.f, 0.f};
  loadingRect.anchorMax = {1.f, 0.5f};
  loadingRect.pivot = {0.5f, 1.f};
  loadingRect.sizeDelta = {40.f, 0.f};
  loadingRect.SetAnchoredPosition({0.f, 0.f});
  ui.S_LoadingPanel = loadingRect.HandleAs<UIRect>();
  SceneObject& loadingContent =
      Box(loading.Object(), "Content", kTop, kTop, {0.f, -60.f}, {900.f, 300.f});
  // Two copies of one sprite at the same place and size: a faint one that shows the whole shape,
  // and over it one filled from the bottom, starting at 0. Raising the fill amount makes the bomb
  // fill up as a progress display, so the two must keep identical rects.
  Image& bombBack =
      Picture(loadingContent, "BombOutline", "bombs/bomb0", {-300.f, -130.f}, {200.f, 200.f});
  bombBack.color = {1.f, 1.f, 1.f, 0.25f};
  Image& bomb =
      Picture(loadingContent, "BombFill", "bombs/bomb0", {-300.f, -130.f}, {200.f, 200.f});
  bomb.type = ImageType::Filled;
  bomb.fillMethod = FillMethod::Vertical;
  bomb.fillOrigin = FillOrigin::Bottom;
  bomb.SetFillAmount(0.f);
  ui.bombImage = bomb.HandleAs<Image>();
  Label(loadingContent, "Loading", "", {120.f, -100.f}, {600.f, 100.f}, 64.f, kInk, false)
      .SetLocalizationKey("common.loading");
  TextLabel& tips = Label(loadingContent, "Tips", "", {120.f, -200.f}, {1300.f, 80.f}, 36.f,
                          Color::FromBytes(0x8a, 0x5a, 0x2b), false);
  ui.tipsText = tips.HandleAs<TextLabel>();

  // The tap that goes on: a button over the whole screen with a blinking prompt.
  Button& go = ui::CreateButton(s, "ContinueStartAnimationButton", "", "", {}, {}, {});
  ui::RectOf(go.Object())->Stretch();
  go.Object().Get<Image>()->color = {0.f, 0.f, 0.f, 0.f};
  go.feedback = ButtonFeedback::None;
  SceneObject* goObject = &go.Object();
  go.onClick = [ui = b.ui, goObject] {
    if (auto* m = ui.Get()) m->ContinueStartGameAnimation(goObject);
  };
  TextLabel& prompt = Label(go.Object(), "ClickAnywhereToContinue", "", {}, {1200.f, 90.f}, 56.f);
  Place(prompt.Object(), {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 60.f}, {1200.f, 90.f});
  prompt.SetLocalizationKey("level.tap_to_continue");
  ui.clickAnywhereToContinueText = prompt.HandleAs<TextLabel>();
  ui.continueStartAnimationButton = go.Object().Handle();
  go.Object().Add<FocusScope>().firstSelected = go.HandleAs<Button>();

  // This mask hangs from the canvas and not from the start panel, so it can be switched on and off
  // on its own.
  SceneObject& bookMask = Stretched(canvas, "StartPanelMissionBookMask");
  bookMask.Add<InputMask>();
  bookMask.SetActive(false);
  ui.startPanelMissionBookMask = bookMask.Handle();
}

// The book has its own canvas with sorting order 30, so its place in the drawing order does not
// depend on when it is built. missionBookLines keeps the order of `lines`, heading first, and code
// that uses the list relies on those positions.
void BuildMissionBook(SceneObject& canvas, InGameUIManager& ui, const LevelFile& level) {
  SceneObject& panel = Stretched(canvas, "MissionPanel");
  panel.Add<Canvas>().sortingOrder = 30;
  panel.SetActive(false);
  ui.missionPanel = panel.Handle();
  SceneObject& book = Box(panel, "BookBackground", kCentre, kCentre, {0.f, 0.f}, {1500.f, 900.f});
  Image& cover = book.Add<Image>();
  cover.sprite = "hud/book";
  cover.raycastTarget = false;
  ui.missionPanelBookBackground = book.Get<UIRect>()->HandleAs<UIRect>();

  const char* lines[] = {"level.mission", "", "level.mission_destroy", "level.mission_target"};
  ui.missionBookLines.clear();
  for (int i = 0; i < 4; ++i) {
    const float y = 240.f - 150.f * static_cast<float>(i);
    TextLabel& line =
        Label(book, "Line", "", {-330.f, y}, {560.f, 120.f}, i == 0 ? 64.f : 40.f, kInk, false);
    // The second line has no key and stays empty here; its text has to be set later through
    // missionBookLines[1].
    if (*lines[i] != '\0') line.SetLocalizationKey(lines[i]);
    if (i > 0) {
      line.alignment = TextAlignment::Left;
      ui::RectOf(line.Object())->SetAnchoredPosition({-300.f, y});
      // A tick under a box that burns away when the line is done.
      Picture(line.Object(), "Tick", "hud/star", {-320.f, 0.f}, {70.f, 70.f});
      Image& box = ui::CreateImage(line.Object(), "Box", "hud/slot", {-320.f, 0.f}, {78.f, 78.f});
      box.raycastTarget = false;
      box.Object().Add<DissolveEffect>().duration = 0.8f;
    }
    ui.missionBookLines.push_back(line.HandleAs<TextLabel>());
  }
  Label(book, "Wanted", "", {370.f, 300.f}, {560.f, 90.f}, 64.f, kRed, false)
      .SetLocalizationKey("level.wanted");
  TextLabel& note = Label(book, "Note", "", {370.f, -20.f}, {560.f, 520.f}, 34.f, kInk, false);
  note.alignment = TextAlignment::TopLeft;
  ui.noteText = note.HandleAs<TextLabel>();
  (void)level;
}

// Shows the same texture as the start panel's map, so one camera serves both. The names
// PausePanel, Card and Map form a path that Build searches for, and renaming one of them would
// leave this map out of the camera's list of viewers.
void BuildPause(SceneObject& canvas, InGameUIManager& ui, const Built& b,
                const std::shared_ptr<RenderTexture>& mapTexture) {
  SceneObject& pause = Stretched(canvas, "PausePanel");
  pause.Get<UIRect>()->extendIntoInsets = true;  // the shade reaches under a phone's notch
  Image& shade = pause.Add<Image>();
  shade.color = {0.05f, 0.04f, 0.09f, 0.7f};
  pause.SetActive(false);
  ui.pausePanel = pause.Handle();
  Image& card = Card(pause, "Card", kCentre, kCentre, {0.f, 0.f}, {1280.f, 760.f});
  SceneObject& c = card.Object();
  Label(c, "Title", "", {0.f, 300.f}, {800.f, 100.f}, 80.f).SetLocalizationKey("level.pause");
  SceneObject& map = Box(c, "Map", kCentre, kCentre, {-250.f, 0.f}, {620.f, 420.f});
  RawImage& raw = map.Add<RawImage>();
  raw.renderTexture = mapTexture;
  raw.raycastTarget = false;
  Button& resume = TextButton(c, "Resume", "hud/play", "level.resume", {330.f, 130.f},
                              {460.f, 130.f}, kGreen, [c2 = b.controller] {
                                if (auto* l = c2.Get()) l->ResumeGame();
                              });
  TextButton(c, "Restart", "hud/restart", "level.restart_heart", {330.f, -20.f}, {460.f, 130.f},
             kOrange, [c2 = b.controller] {
               if (auto* l = c2.Get()) l->RestartGame();
             });
  TextButton(c, "Menu", "hud/home", "level.exit", {330.f, -170.f}, {460.f, 130.f}, kBlue,
             [c2 = b.controller] {
               if (auto* l = c2.Get()) l->ExitToMenu();
             });
  auto& scope = pause.Add<FocusScope>();
  scope.priority = 20;
  scope.firstSelected = resume.HandleAs<Button>();
}

// Both cards start at y -1400, below the screen, under panels that are inactive. The manager gets
// separate handles for the shade and for the card, so the one can fade while the other rises.
void BuildEnd(SceneObject& canvas, InGameUIManager& ui, const Built& b) {
  // The win panel: a shade that fades in, the card rising from below.
  SceneObject& win = Stretched(canvas, "GameWinPanel");
  win.Add<Image>().color = {0.05f, 0.04f, 0.09f, 0.1f};
  win.Get<UIRect>()->extendIntoInsets = true;
  win.SetActive(false);
  ui.gameWinPanel = win.Handle();
  Image& winCard = Card(win, "WinSafeArea", kCentre, kCentre, {0.f, -1400.f}, {1200.f, 720.f});
  SceneObject& w = winCard.Object();
  ui.winPanelSafeArea = w.Handle();
  // The middle star is larger, 200 against 150, and sits 30 lower. Its top at 400 is then nearly
  // level with the outer ones at 405, and all three stick out over the card's upper edge at 360.
  for (int i = 0; i < 3; ++i) {
    Picture(w, "Star", "hud/star",
            {-170.f + 170.f * static_cast<float>(i), 330.f - (i == 1 ? 30.f : 0.f)},
            {i == 1 ? 200.f : 150.f, i == 1 ? 200.f : 150.f});
  }
  Label(w, "Title", "", {0.f, 160.f}, {1000.f, 110.f}, 80.f, kGold).SetLocalizationKey("level.win");
  Picture(w, "Coin", "hud/coin", {-160.f, 20.f}, {110.f, 110.f});
  TextLabel& coins = Label(w, "Coins", "+0", {70.f, 20.f}, {300.f, 110.f}, 80.f, kGold);
  coins.alignment = TextAlignment::Left;
  ui.coinText = coins.HandleAs<TextLabel>();
  Button& next = TextButton(w, "Next", "hud/next", "level.next", {300.f, -200.f}, {480.f, 140.f},
                            kGreen, [c = b.controller] {
                              if (auto* l = c.Get()) l->NextLevelButton();
                            });
  // Looks up the child that TextButton names "Text", which it creates only for a button with a
  // word. The line therefore relies on level.next having a non-empty entry in the strings.
  ui.nextLevelLabel = next.Object().Find("Text")->Get<TextLabel>()->HandleAs<TextLabel>();
  TextButton(w, "Menu", "hud/home", "level.exit", {-300.f, -200.f}, {480.f, 140.f}, kBlue,
             [c = b.controller] {
               if (auto* l = c.Get()) l->ExitToMenu();
             });
  auto& winScope = w.Add<FocusScope>();
  winScope.priority = 30;
  winScope.firstSelected = next.HandleAs<Button>();

  // The lose panel: the card first, its buttons slide in last.
  SceneObject& lose = Stretched(canvas, "LosePanel");
  lose.Add<Image>().color = {0.05f, 0.04f, 0.09f, 0.1f};
  lose.Get<UIRect>()->extendIntoInsets = true;
  lose.SetActive(false);
  ui.losePanel = lose.Handle();
  Image& loseCard = Card(lose, "LoseSafeArea", kCentre, kCentre, {0.f, -1400.f}, {1100.f, 460.f});
  ui.losePanelSafeArea = loseCard.Object().Handle();
  Picture(loseCard.Object(), "Heart", "hud/broken_heart", {0.f, 110.f}, {200.f, 200.f});
  Label(loseCard.Object(), "Title", "", {0.f, -80.f}, {1000.f, 110.f}, 80.f, kRed)
      .SetLocalizationKey("level.lose");
  // The buttons are a sibling of the lose card, so they can slide in after it. The row hangs 330
  // below the middle of its panel: with both at y 0 the card ends at -230 and the row starts at
  // -250, which leaves a gap of 20.
  SceneObject& sub = Box(lose, "LoseSubPanel", kCentre, kCentre, {0.f, -1400.f}, {1100.f, 160.f});
  ui.loseSubPanel = sub.Handle();
  SceneObject& subRow = Box(sub, "Row", kCentre, kCentre, {0.f, -330.f}, {1100.f, 160.f});
  Button& retry = TextButton(subRow, "Restart", "hud/restart", "level.try_again_heart",
                             {250.f, 0.f}, {540.f, 140.f}, kGreen, [c = b.controller] {
                               if (auto* l = c.Get()) l->RestartGame();
                             });
  TextButton(subRow, "Menu", "hud/home", "level.exit", {-310.f, 0.f}, {420.f, 140.f}, kBlue,
             [c = b.controller] {
               if (auto* l = c.Get()) l->ExitToMenu();
             });
  // This scope is on the whole lose panel, unlike the win panel's, which is on the card. The lose
  // buttons are outside the card, and a scope there would not contain them.
  auto& loseScope = lose.Add<FocusScope>();
  loseScope.priority = 30;
  loseScope.firstSelected = retry.HandleAs<Button>();

  // The message belongs to the canvas and not to either end panel, so it can appear with the win,
  // the loss or neither.
  TextLabel& problem = Label(canvas, "SaveProblem", "", {}, {1700.f, 80.f}, 34.f, kGold);
  Place(problem.Object(), {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 20.f}, {1700.f, 80.f});
  problem.Object().SetActive(false);
  ui.saveProblemText = problem.HandleAs<TextLabel>();
}

}  // namespace

// Builds the interface for one level and returns its canvas. The controller object must already
// carry its InLevelController and the player object must already exist, because both are looked up
// once, during this call.
SceneObject& LevelInterfaceBuilder::Build(Runtime& rt, const LevelFile& level,
                                          SceneObject& controllerObject) {
  // The adverts: the service is started by the level as well (a level can be the first scene).
  SceneObject& adsObject = rt.CreateObject("Ads");
  auto& initiator = adsObject.Add<OzmirAdsInitiator>();
  auto& ads = adsObject.Add<OzmirAds>();
  initiator.ozmirAds = ads.HandleAs<OzmirAds>();

  // The large map: a camera over the whole level drawing into a picture, on only while the
  // start sequence or the pause shows it.
  const Vec2 mapSize = level.mapSize;
  SceneObject& mapCam = rt.CreateObject("LargeMapCamera");
  mapCam.GetTransform().SetPosition(mapSize * 0.5f);
  mapCam.GetTransform().SetZ(-10.f);
  auto& camera = mapCam.Add<Camera>();
  // A level wider than 1500 to 700 keeps its full width and gets empty bands above and below. For
  // 300 by 100 the aspect is capped at about 2.14 and the half-height becomes the larger of 50 and
  // 70, so 70. For 200 by 100 both values are 50 and the level fills the picture exactly.
  const float aspect = std::min(1500.f / 700.f, mapSize.x / std::max(0.01f, mapSize.y));
  camera.orthographicSize = std::max(mapSize.y * 0.5f, mapSize.x * 0.5f / aspect);
  // The texture is always 560 high and as wide as the aspect asks, for example 1120 for a level
  // twice as wide as it is high. The start and pause panels both hold it through the shared
  // pointer.
  camera.targetTexture = std::make_shared<RenderTexture>(static_cast<int>(560.f * aspect), 560);
  camera.backgroundColor = Color::FromBytes(60, 66, 78);
  // What is on the minimap's layer is meant for the small map only and is left out of this
  // picture.
  camera.cullingMask = LayerMask::Everything().Without(LevelLayers::kMinimap).Value();
  // On for the start sequence, which switches it off when play begins; the pause shows it again.

  SceneObject& canvas = rt.CreateObject("Canvas");
  canvas.SetLayer(LevelLayers::kUI);
  canvas.Add<Canvas>();
  canvas.Add<UIRect>();
  // The tutorial level's interface begins its tutorial once play starts.
  InGameUIManager& ui = level.tutorialSteps.empty() ? canvas.Add<InGameUIManager>()
                                                    : canvas.Add<InGameUITutotialExtension>();
  if (auto* tutorialUi = dynamic_cast<InGameUITutotialExtension*>(&ui)) {
    tutorialUi->startTutoAfterLoading = true;
  }
  Built b;
  if (auto* c = controllerObject.Get<InLevelController>())
    b.controller = c->HandleAs<InLevelController>();
  b.ui = ui.HandleAs<InGameUIManager>();
  ui.ozmirAds = ads.HandleAs<OzmirAds>();
  ui.largeMapCam = mapCam.Handle();
  // The tips, split at every comma, in the player's language.
  ui.tipsSource = LocalizationStore::Instance().Get("level.tips");

  // Play: everything that slides away under the pause panel.
  SceneObject& deploying = Stretched(canvas, "DeployingBombs");
  deploying.SetLayer(LevelLayers::kUI);
  ui.bombsDeployingPanel = deploying.Handle();

  // The joystick: a wide area over the lower part of its side of the screen, the base where
  // the thumb lands. Left-handed players ("Move" 1) get it on the right.
  // Its pivot in its middle, so that the area's local x of -320 (right-handed) or 320
  // (left-handed) keeps it in the strip.
  SceneObject& strip =
      Box(deploying, "JoystickStrip", {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 320.f}, {1920.f, 640.f});
  SceneObject& area = Box(strip, "JoystickArea", kCentre, kCentre, {-320.f, 0.f}, {1280.f, 640.f});
  Joystick& joystick = area.Add<Joystick>();
  joystick.mode = JoystickMode::Floating;
  Image& base = ui::CreateImage(area, "Background", "ui/widgets/joystick_base", {-300.f, -90.f},
                                {280.f, 280.f});
  // Neither picture takes the pointer, so a touch on them still reaches the joystick area. The
  // knob is a child of the base and follows it when the base jumps to the thumb.
  base.raycastTarget = false;
  Image& knob =
      ui::CreateImage(base.Object(), "Knob", "ui/widgets/joystick_knob", {}, {130.f, 130.f});
  knob.raycastTarget = false;
  joystick.background = ui::RectOf(base.Object())->HandleAs<UIRect>();
  joystick.knob = ui::RectOf(knob.Object())->HandleAs<UIRect>();
  // The player is found by name at build time. If it is absent, the joystick is still built but
  // has no onMove handler. The handle is checked on every move, so the player may vanish before
  // the interface does.
  if (SceneObject* spy = rt.Find("PlayerSpy")) {
    if (auto* player = spy->Get<SpyPlayer>()) {
      joystick.onMove = [p = player->HandleAs<SpyPlayer>()](Vec2 d) {
        if (auto* s = p.Get()) s->OnJoystickMove(d);
      };
    }
  }
  ui.joystickArea = area.Handle();
  ui.joystick = joystick.HandleAs<Joystick>();

  BuildHud(deploying, ui, level);
  MinimapBuilder::Build(rt, deploying, mapSize);
  SceneObject& right = Stretched(deploying, "ButtonsRight");
  SceneObject& left = Stretched(deploying, "ButtonsLeft");
  // Both sides are built in full and only the right one is left active, so a change of hand is a
  // matter of switching the two parents, with nothing to rebuild.
  BuildButtonGroup(right, ui, b, true);
  BuildButtonGroup(left, ui, b, false);
  left.SetActive(false);
  ui.buttonsParentRight = right.Handle();
  ui.buttonsParentLeft = left.Handle();

  Button& pause = TextButton(deploying, "PauseButton", "hud/pause", "", {}, {120.f, 120.f}, kBlue,
                             [c = b.controller] {
                               if (auto* l = c.Get()) l->PauseGame();
                             });
  Place(pause.Object(), kTopRight, kTopRight, {-16.f, -14.f}, {120.f, 120.f});
  ui.pauseButton = pause.Object().Handle();

  SceneObject& planting = Stretched(deploying, "BombPlantingMask");
  planting.Add<InputMask>();
  planting.SetActive(false);
  ui.bombPlantingMask = planting.Handle();

  // Value tags pop up under the spy, each kind with its counter's icon.
  ui.civilianChangingTag = ValueTag("hud/civilian", {-240.f, -120.f});
  ui.deathChangingTag = ValueTag("hud/skull", {-120.f, -120.f});
  ui.moneyChangingTag = ValueTag(nullptr, {0.f, -120.f});
  ui.policeChangingTag = ValueTag("hud/police", {120.f, -120.f});
  ui.ptuChangingTag = ValueTag("hud/ptu", {240.f, -120.f});
  ui.throwBombImage = ThrowBomb();

  BuildBombPanel(canvas, ui, b);
  BuildStart(canvas, ui, b, camera.targetTexture, {mapSize.x, mapSize.y});
  BuildPause(canvas, ui, b, camera.targetTexture);
  // The camera draws only while one of the two maps shows its picture, a few times a second.
  auto& refresh = mapCam.Add<LargeMapRefresh>();
  // This must come after BuildStart and BuildPause: the first sets ui.largeMap and the second
  // creates the object at the searched path. A map that is not found is simply not added, so its
  // visibility would no longer make the camera draw.
  if (UIRect* map = ui.largeMap.Get()) refresh.viewers.push_back(map->Object().Handle());
  if (SceneObject* pauseMap = canvas.Find("PausePanel/Card/Map")) {
    refresh.viewers.push_back(pauseMap->Handle());
  }
  BuildEnd(canvas, ui, b);
  BuildMissionBook(canvas, ui, level);
  TutorialBuilder::Build(rt, canvas, level);

  // The interface's own sounds.
  SceneObject& sounds = rt.CreateObject("InterfaceSounds", &canvas);
  // One player under the canvas serves the interface's sounds; the fields below hold only asset
  // names, so a sound can be swapped by changing its string.
  ui.oneShotPlayer = sounds.Add<SoundPlayer>().HandleAs<SoundPlayer>();
  ui.openBook = "sounds/whoosh";
  ui.writeSomething = "sounds/typewriter";
  ui.loseSound = "sounds/lose";
  ui.winSound = "sounds/win";
  ui.burnSound = "sounds/firework";

  // The navigator is created last and stands outside the canvas. It belongs with the FocusScope
  // components added to the panels above, which tell it where the keyboard may go.
  rt.CreateObject("FocusNavigator").Add<FocusNavigator>();
  return canvas;
}
