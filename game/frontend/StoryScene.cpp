/*
 * Builds the story scene's whole object tree in one call: camera, sound player, canvas, four full
 * pictures, closing art and caption, eight dialog boxes and a skip button. The canvas carries a
 * StoryScript, which receives handles to these parts as they are made. Nearly everything starts
 * transparent, inactive or both, so the scene opens on a hidden set that has to be revealed piece
 * by piece.
 */
#include <array>
#include <string>

#include "audio/SoundPlayer.h"
#include "core/Runtime.h"
#include "frontend/FrontEndLook.h"
#include "frontend/FrontEndScenes.h"
#include "frontend/StoryScript.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/TextType.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

using namespace frontend;

namespace {

// Seconds per typed character of the dialog boxes.
constexpr float kTypingInterval = 0.04f;

struct Line {
  const char* speaker;   // localized name key
  const char* portrait;  // art
  Color plate;
};

// White tint with zero alpha keeps the sprite's own colours while hiding it, so raising alpha
// alone fades the picture in.
Image& StoryPicture(SceneObject& canvas, const std::string& name, const std::string& sprite) {
  return Backdrop(canvas, name, sprite, Color{1.f, 1.f, 1.f, 0.f});
}

}  // namespace

void BuildStoryScene(Runtime& runtime) {
  SceneObject& camera = runtime.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetZ(-10.f);
  camera.Add<Camera>().backgroundColor = Color::FromBytes(0x12, 0x10, 0x22);

  runtime.CreateObject("UISound").Add<SoundPlayer>();
  SceneObject& canvas = ui::CreateCanvas(runtime);
  StoryScript& story = canvas.Add<StoryScript>();
  story.mainCanvas = ui::RectOf(canvas)->HandleAs<UIRect>();
  story.storyMusic = "sounds/music_story";
  story.originalMusic = "sounds/music_menu";

  story.story1 = StoryPicture(canvas, "Story1", "story/story1").HandleAs<Image>();
  Image& s2 = StoryPicture(canvas, "Story2", "story/story2");
  Image& s3 = StoryPicture(canvas, "Story3", "story/story3");
  Image& s4 = StoryPicture(canvas, "Story4", "story/story4");
  // Story1 stays active and is hidden only by its alpha; the other three must also be activated
  // before a fade can show.
  for (Image* s : {&s2, &s3, &s4}) s->Object().SetActive(false);
  story.story2 = s2.HandleAs<Image>();
  story.story3 = s3.HandleAs<Image>();
  story.story4 = s4.HandleAs<Image>();

  Image& emblem = Picture(canvas, "Story4a", "story/story4a", {-560.f, 120.f}, {420.f, 420.f});
  Image& bomb = Picture(canvas, "Story4b", "story/story4b", {560.f, 120.f}, {420.f, 420.f});
  TextLabel& caption =
      Text(canvas, "Story4c", "story.caption", {0.f, -400.f}, {1500.f, 160.f}, 92.f);
  caption.color = kYellow;
  caption.outlineWidth = 8.f;
  caption.outlineColor = kInk;
  // Both switches are set, so activating one of these still shows nothing until its alpha is
  // raised too.
  for (Graphic* g : std::initializer_list<Graphic*>{&emblem, &bomb, &caption}) {
    g->SetAlpha(0.f);
    g->Object().SetActive(false);
  }
  story.story4a = emblem.HandleAs<Image>();
  story.story4b = bomb.HandleAs<Image>();
  story.story4c = caption.HandleAs<TextLabel>();

  // The dialog panel: as tall as the screen, so that its local y 0 shows it and minus the
  // canvas height hides it below; the boxes sit at its bottom.
  SceneObject& panel = ui::CreateRect(canvas, "SecondPanel");
  ui::RectOf(panel)->Stretch();
  story.secondPanel = panel.Handle();
  static constexpr std::array<Line, 8> kLines{{
      {"story.chief", "story/portrait_chief", kBlue},
      {"story.chief", "story/portrait_chief", kBlue},
      {"story.agent", "story/portrait_agent", kOrange},
      {"story.chief", "story/portrait_chief", kBlue},
      {"story.chief", "story/portrait_chief", kBlue},
      {"story.chief", "story/portrait_chief", kBlue},
      {"story.chief", "story/portrait_chief", kBlue},
      {"story.agent", "story/portrait_agent", kOrange},
  }};
  // The index is zero-based but names, text keys and script slots count from one: i = 0 gives
  // "Dialog1", "story.dialog1" and story.Dialog(1). The bound must match the size of kLines.
  for (int i = 0; i < 8; ++i) {
    const Line& line = kLines[static_cast<std::size_t>(i)];
    SceneObject& dialog =
        ui::CreateRect(panel, "Dialog" + std::to_string(i + 1), {0.f, -320.f}, {1600.f, 340.f});
    UIRect* rect = ui::RectOf(dialog);
    // Anchoring to the panel's bottom centre changes what the position is measured from, so it is
    // set again afterwards, now as 200 units above the bottom edge.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.f};
    rect->SetAnchoredPosition({0.f, 200.f});
    Card(dialog, "Box", {80.f, 0.f}, {1440.f, 320.f});
    Image& plate = Card(dialog, "Plate", {-660.f, 30.f}, {260.f, 260.f}, line.plate);
    Picture(plate.Object(), "Portrait", line.portrait, {}, {220.f, 220.f});
    Image& tag = Card(dialog, "NameTag", {-660.f, -118.f}, {230.f, 70.f}, line.plate);
    TextLabel& name = Text(tag.Object(), "Name", line.speaker, {0.f, 2.f}, {210.f, 56.f}, 38.f);
    Outlined(name, 4.f);
    // Centred at 130 and 1240 wide, the text spans -490 to 750, clear of the plate, which ends at
    // -530, and inside the box, which ends at 800.
    TextLabel& words = Text(dialog, "Text", "story.dialog" + std::to_string(i + 1), {130.f, 0.f},
                            {1240.f, 260.f}, 46.f);
    words.alignment = TextAlignment::Left;
    words.Object().Add<TextType>().m_characterInterval = kTypingInterval;
    // A dialog shows only when both it and the panel, itself inactive at first, are switched on.
    dialog.SetActive(false);
    story.Dialog(i + 1) = dialog.Handle();
  }
  panel.GetTransform().SetLocalPosition({0.f, -1080.f});
  panel.SetActive(false);

  // The click handler holds a Ref and looks the script up on each click, so a click does nothing
  // once the script no longer resolves.
  Ref<StoryScript> script = story.HandleAs<StoryScript>();
  Button& skip = MakeButton(canvas, "SkipButton", "common.skip", {-170.f, -90.f}, {260.f, 100.f},
                            kGrey, [script] {
                              if (StoryScript* s = script.Get()) s->OnSkipClicked();
                            });
  UIRect* skipRect = ui::RectOf(skip.Object());
  // With the anchor at the top right corner, the offset set next means 170 units left and 90 down
  // from that corner.
  skipRect->anchorMin = skipRect->anchorMax = {1.f, 1.f};
  skipRect->SetAnchoredPosition({-170.f, -90.f});
  skip.Object().SetActive(false);
  story.skipButton = skip.Object().Handle();
}
