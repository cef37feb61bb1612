/*
 * Plays the story as one timed coroutine while Update watches for taps that reveal and press the
 * skip button. Start puts the story's music on the shared player and launches Story, which swaps
 * pictures and dialogs between waits. The end of Story and OnSkipClicked both lead to Finish,
 * where `finished_` lets the closing steps run once. Scene references are tested before use, so an
 * empty one drops its own step and leaves the timing unchanged.
 */
#include "frontend/StoryScript.h"

#include <algorithm>

#include "audio/SoundPlayer.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "level/LoadLevelManager.h"
#include "level/SaveSystem.h"
#include "platform/Input.h"
#include "tween/TransformTweens.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UITweens.h"

void StoryScript::Start() {
  // The story runs even when the music object or its player is not found; `mainPlayer` then keeps
  // the value it had.
  if (SceneObject* music = GetRuntime().Find("/BackgroundMusic")) {
    if (SoundPlayer* player = music->Get<SoundPlayer>()) {
      mainPlayer = player->HandleAs<SoundPlayer>();
      player->clip = storyMusic;
      player->Play();
    }
  }
  story_ = StartSequence(Story());
}

void StoryScript::Update() {
  const Input& input = Input::Get();
  // Sampled before the tap is counted, so the confirm press that brings the button up cannot also
  // press it. Skipping by key takes a third press.
  const bool skipShown = skipButton.Get() != nullptr && skipButton->ActiveSelf();
  // The keyboard and gamepad: a confirm press is a tap; once the skip button shows, confirm or
  // back presses it.
  if (skipShown && (input.Pressed(Key::Confirm) || input.Pressed(Key::Back))) {
    OnSkipClicked();
    return;
  }
  // Several inputs in the same frame count as one tap.
  if (input.pointerPressed || input.Pressed(Key::Confirm) || input.Pressed(Key::Back)) {
    ++clickCount;
  }
  if (clickCount >= 2) {
    if (SceneObject* skip = skipButton.Get()) skip->SetActive(true);
  }
}

Ref<SceneObject>& StoryScript::Dialog(int number) {
  Ref<SceneObject>* all[] = {&dialog1, &dialog2, &dialog3, &dialog4,
                             &dialog5, &dialog6, &dialog7, &dialog8};
  // Numbers outside 1-8 are pulled to the nearest dialog: 0 gives dialog1, 12 gives dialog8.
  return *all[std::clamp(number, 1, 8) - 1];
}

float StoryScript::CanvasHeight() const {
  UIRect* canvas = mainCanvas.Get();
  return canvas != nullptr ? canvas->Height() : 1080.f;
}

void StoryScript::PanelUp() {
  if (SceneObject* panel = secondPanel.Get()) Tweens::LocalMoveY(panel->GetTransform(), 0.f, 0.4f);
}

void StoryScript::PanelDown() {
  if (SceneObject* panel = secondPanel.Get()) {
    // Down is one canvas height below the centre: y = -1080 on a canvas 1080 high.
    Tweens::LocalMoveY(panel->GetTransform(), -CanvasHeight(), 0.4f);
  }
}

void StoryScript::ShowDialog(int number, bool shown) {
  if (SceneObject* dialog = Dialog(number).Get()) dialog->SetActive(shown);
}

void StoryScript::CrossFade(const Ref<Image>& from, const Ref<Image>& to) {
  if (Image* a = from.Get()) Tweens::Fade(*a, 0.f, 1.f);
  if (Image* b = to.Get()) {
    Tweens::Fade(*b, 1.f, 1.f);
    b->Object().SetActive(true);
  }
}

TimedSequence StoryScript::Story() {
  auto hide = [](const Ref<Image>& image) {
    if (Image* i = image.Get()) i->Object().SetActive(false);
  };
  if (Image* first = story1.Get()) Tweens::Fade(*first, 1.f, 1.f);
  co_await Wait(2.f);
  if (SceneObject* panel = secondPanel.Get()) {
    // Placed below the canvas first, so that the first PanelUp has a distance to slide.
    panel->GetTransform().SetLocalPosition({0.f, -CanvasHeight()});
    PanelUp();
    panel->SetActive(true);
  }
  ShowDialog(1, true);
  co_await Wait(3.f);
  PanelDown();
  co_await Wait(2.f);
  CrossFade(story1, story2);
  co_await Wait(1.f);
  // The wait before this matches the one-second fade in CrossFade; hiding sooner would cut the
  // fade short.
  hide(story1);
  co_await Wait(1.f);
  PanelUp();
  ShowDialog(1, false);
  ShowDialog(2, true);
  co_await Wait(5.f);
  ShowDialog(2, false);
  ShowDialog(3, true);
  co_await Wait(7.f);
  PanelDown();
  // Longer than the 0.4-second slide, so dialog 3 gives way to dialog 4 while the panel is out of
  // view.
  co_await Wait(1.f);
  PanelUp();
  ShowDialog(3, false);
  ShowDialog(4, true);
  co_await Wait(5.f);
  ShowDialog(4, false);
  PanelDown();
  co_await Wait(1.f);
  CrossFade(story2, story3);
  co_await Wait(1.f);
  hide(story2);
  co_await Wait(1.f);
  PanelUp();
  ShowDialog(5, true);
  co_await Wait(5.f);
  ShowDialog(5, false);
  ShowDialog(6, true);
  co_await Wait(5.f);
  ShowDialog(6, false);
  ShowDialog(7, true);
  co_await Wait(8.f);
  PanelDown();
  co_await Wait(3.f);
  PanelUp();
  ShowDialog(7, false);
  ShowDialog(8, true);
  co_await Wait(5.f);
  ShowDialog(8, false);
  PanelDown();
  co_await Wait(1.f);
  CrossFade(story3, story4);
  co_await Wait(1.f);
  hide(story3);
  co_await Wait(1.f);
  // story4 stays active; these two pictures and the caption fade in together after it.
  for (const Ref<Image>* item : {&story4a, &story4b}) {
    if (Image* i = item->Get()) {
      i->Object().SetActive(true);
      Tweens::Fade(*i, 1.f, 1.f);
    }
  }
  if (TextLabel* caption = story4c.Get()) {
    caption->Object().SetActive(true);
    Tweens::Fade(*caption, 1.f, 1.f);
  }
  co_await Wait(5.f);
  Finish();
}

void StoryScript::OnSkipClicked() {
  if (finished_) return;
  // Stopped first so that Story cannot resume and show further steps while the next scene loads.
  StopSequence(story_);
  Finish();
}

void StoryScript::Finish() {
  if (finished_) return;
  finished_ = true;
  if (SoundPlayer* player = mainPlayer.Get()) {
    player->Pause();
    // The player gets its earlier clip back but stays paused here.
    player->clip = originalMusic;
  }
  try {
    SaveLoadSystem::SaveSystem::SaveLevel(1);
  } catch (const SaveFileError& e) {
    // The story is seen all the same; the next start from the menu shows it again.
    Log::Error(e.what());
  }
  // Stored before the loading scene is requested, as that scene leads on to this level. The target
  // is 3 while the saved level is 1, so the two numbers are not interchangeable.
  LoadLevelManager::SetTargetLevel(kFirstLevel);
  GetRuntime().LoadScene("LoadingScene");
}
