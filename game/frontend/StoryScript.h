#pragma once

#include "assets/SoundClip.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

class UIRect;
class Image;
class TextLabel;
class SoundPlayer;

// The story (build index 1): four pictures cross-fading into each other, eight dialog boxes on a
// panel that slides up from below, a final picture with its caption, and the story's own music on
// the menu's music player. It ends by itself 64 seconds after its first frame, or when the skip
// button (shown from the second tap on) is pressed; either way the story counts as seen (level 1
// is saved) and the first level follows through the loading scene.
class StoryScript : public Component {
 public:
  static constexpr int kFirstLevel = 3;

  Ref<UIRect> mainCanvas;
  Ref<SceneObject> secondPanel;
  Ref<SceneObject> dialog1;
  Ref<SceneObject> dialog2;
  Ref<SceneObject> dialog3;
  Ref<SceneObject> dialog4;
  Ref<SceneObject> dialog5;
  Ref<SceneObject> dialog6;
  Ref<SceneObject> dialog7;
  Ref<SceneObject> dialog8;
  Ref<SoundPlayer> mainPlayer;
  SoundClip storyMusic;
  SoundClip originalMusic;
  Ref<SceneObject> skipButton;
  Ref<Image> story1;
  Ref<Image> story2;
  Ref<Image> story3;
  Ref<Image> story4;
  Ref<Image> story4a;
  Ref<Image> story4b;
  Ref<TextLabel> story4c;
  int clickCount = 0;

  void Start() override;
  void Update() override;

  void OnSkipClicked();

  [[nodiscard]] bool Finished() const { return finished_; }
  // dialog1 ... dialog8 by number.
  [[nodiscard]] Ref<SceneObject>& Dialog(int number);

 private:
  TimedSequence Story();
  void Finish();
  void PanelUp();
  void PanelDown();
  void ShowDialog(int number, bool shown);
  void CrossFade(const Ref<Image>& from, const Ref<Image>& to);
  [[nodiscard]] float CanvasHeight() const;

  SequenceHandle story_;
  bool finished_ = false;
};
