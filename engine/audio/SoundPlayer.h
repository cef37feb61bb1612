#pragma once

#include <memory>
#include <vector>

#include "assets/SoundClip.h"
#include "core/Component.h"

struct SoundAsset;
class AudioSystem;

// A source of sound on a scene object: its own clip (Play, Pause, UnPause, Stop) and any number
// of one-shot clips on top (PlayOneShot), mixed at `volume` times the listener's volume.
//
// With an audio device the sound is heard; headless (no device) it is silent but keeps exactly
// the same state: a clip plays for its length in real time, then IsPlaying turns false. Playback
// runs on real time, not game time: a paused game (time scale 0) does not stop sounds, the
// listener's pause does (AudioListener).
//
// Disabling the component or deactivating its object stops it; `playOnAwake` plays the clip from
// the first frame after each time the player is enabled (so it may be set right after Add).
class SoundPlayer final : public Component {
 public:
  SoundPlayer() = default;
  explicit SoundPlayer(SoundClip c) : clip(std::move(c)) {}
  ~SoundPlayer() override;

  SoundClip clip;
  float volume = 1.f;  // 0..1
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreListenerPause = false;  // plays on through AudioListener's pause (the music)

  // Plays `clip` from the start; restarts it when it is already playing.
  void Play();
  // Plays `oneShot` once on top of whatever plays; `clip` and the playing clip are untouched.
  void PlayOneShot(const SoundClip& oneShot, float volumeScale = 1.f);
  // Holds the clip and the one-shots that sound now where they are, until UnPause (or Play,
  // which restarts the clip). One-shots started while paused sound at once.
  void Pause();
  void UnPause();
  // Silences the clip and every one-shot.
  void Stop();

  // True while the clip or a one-shot is sounding or held only by the listener's pause; false
  // once they have ended, after Stop, and while this player is paused.
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsPaused() const;
  // Seconds into the clip (0 when it is not playing).
  [[nodiscard]] float Time() const;

  // Moves playback on by `seconds` of real time and brings the device in line with the state
  // (the AudioSystem calls it every frame).
  void Advance(double seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Voice {
    SoundClip clip;
    std::shared_ptr<SoundAsset> asset;
    double position = 0.0;
    float volumeScale = 1.f;
    bool loop = false;
    int channel = -1;  // mixer channel while heard; -1 when silent or headless
    bool paused = false;
  };

 private:
  void Register();
  void StartVoice(Voice& voice);
  void EndVoice(Voice& voice);
  void SyncVoice(Voice& voice) const;
  bool AdvanceVoice(Voice& voice, double seconds);
  [[nodiscard]] bool Held() const;

  std::unique_ptr<Voice> main_;
  std::vector<Voice> oneShots_;
  bool autoPlayPending_ = false;
  AudioSystem* system_ = nullptr;
  std::weak_ptr<void> registry_;
};
