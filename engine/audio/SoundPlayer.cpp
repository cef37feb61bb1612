/*
 * Plays a component's clip and one-shots as voices whose position is counted from elapsed time,
 * not read from the device, so they end on time even without a channel. Play and PlayOneShot
 * create voices, Advance moves and ends them, and SyncVoice passes volume and pause to the mixer.
 * Advance is driven by the AudioSystem, so a player must be registered there before its voices can
 * move.
 */
#include "audio/SoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "audio/AudioDevice.h"
#include "audio/AudioListener.h"
#include "audio/AudioSystem.h"
#include "core/Runtime.h"

SoundPlayer::~SoundPlayer() {
  if (main_) EndVoice(*main_);
  for (Voice& v : oneShots_) EndVoice(v);
  // The registry token expires together with the AudioSystem; after that system_ points at nothing
  // usable and must not be touched.
  if (!registry_.expired() && system_ != nullptr) system_->Remove(*this);
}

void SoundPlayer::Register() {
  if (!registry_.expired()) return;
  AudioSystem& system = GetRuntime().GetOrAddSystem<AudioSystem>();
  system_ = &system;
  registry_ = system.Add(*this);
}

bool SoundPlayer::Held() const {
  return AudioListener::ApplicationPaused() || (AudioListener::Paused() && !ignoreListenerPause);
}

void SoundPlayer::StartVoice(Voice& voice) {
  voice.channel = AudioDevice::Start(*voice.asset, voice.loop);
  // Synced at once, so the channel does not keep its last user's volume or sound through a
  // listener pause.
  SyncVoice(voice);
}

void SoundPlayer::EndVoice(Voice& voice) {
  AudioDevice::Halt(voice.channel);
  voice.channel = -1;
}

void SoundPlayer::SyncVoice(Voice& voice) const {
  if (voice.channel < 0) return;
  // The factors multiply: volume 0.5, scale 0.8 and listener 0.5 give 0.2. A scale above 1 is
  // allowed, and the device limits the product to 1.
  AudioDevice::SetVolume(
      voice.channel, std::clamp(volume, 0.f, 1.f) * voice.volumeScale * AudioListener::Volume());
  AudioDevice::SetPaused(voice.channel, voice.paused || Held());
}

void SoundPlayer::Play() {
  autoPlayPending_ = false;
  Register();
  // A Voice does not free its channel when destroyed, so it is ended first; otherwise the channel
  // would stay busy. An empty clip thus still silences the old one.
  if (main_) EndVoice(*main_);
  main_.reset();
  if (clip.Empty()) return;
  main_ = std::make_unique<Voice>();
  main_->clip = clip;
  main_->asset = Assets::Get().GetSound(clip);
  main_->loop = loop;
  StartVoice(*main_);
}

void SoundPlayer::PlayOneShot(const SoundClip& oneShot, float volumeScale) {
  if (oneShot.Empty()) return;
  Register();
  Voice voice;
  voice.clip = oneShot;
  voice.asset = Assets::Get().GetSound(oneShot);
  voice.volumeScale = std::max(0.f, volumeScale);
  StartVoice(voice);
  oneShots_.push_back(std::move(voice));
}

void SoundPlayer::Pause() {
  if (main_) {
    main_->paused = true;
    SyncVoice(*main_);
  }
  for (Voice& v : oneShots_) {
    v.paused = true;
    SyncVoice(v);
  }
}

void SoundPlayer::UnPause() {
  if (main_) {
    main_->paused = false;
    SyncVoice(*main_);
  }
  for (Voice& v : oneShots_) {
    v.paused = false;
    SyncVoice(v);
  }
}

void SoundPlayer::Stop() {
  // A Stop before the first Advance also cancels the pending automatic start.
  autoPlayPending_ = false;
  if (main_) EndVoice(*main_);
  main_.reset();
  for (Voice& v : oneShots_) EndVoice(v);
  oneShots_.clear();
}

bool SoundPlayer::IsPaused() const {
  return main_ && main_->paused;
}

bool SoundPlayer::IsPlaying() const {
  if (main_ && !main_->paused) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.paused; });
}

float SoundPlayer::Time() const {
  return main_ ? static_cast<float>(main_->position) : 0.f;
}

bool SoundPlayer::AdvanceVoice(Voice& voice, double seconds) {
  if (!voice.paused && !Held()) voice.position += seconds;
  // Without an asset the length is 0, so a voice that does not loop ends at its first advance.
  const double length = voice.asset ? voice.asset->duration : 0.0;
  if (voice.loop) {
    // Keeps the overshoot: with a length of 2, position 2.2 becomes 0.2. A zero length is left out
    // because fmod would give NaN.
    if (length > 0.0) voice.position = std::fmod(voice.position, length);
  } else if (voice.position >= length) {
    EndVoice(voice);
    return false;
  }
  // Repeated every frame, which is how later changes to the volume or the listener reach a
  // sounding channel.
  SyncVoice(voice);
  return true;
}

void SoundPlayer::Advance(double seconds) {
  if (autoPlayPending_) {
    // There is one chance for each enabling, used up even when playOnAwake is off. A clip already
    // started by hand is not restarted.
    autoPlayPending_ = false;
    if (playOnAwake && !main_) {
      Play();
      return;  // starts at 0 this frame
    }
  }
  if (main_ && !AdvanceVoice(*main_, seconds)) main_.reset();
  // The predicate does the work as well: it moves each one-shot once and reports those that ended.
  std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceVoice(v, seconds); });
}

void SoundPlayer::OnEnable() {
  Register();
  autoPlayPending_ = true;
}

void SoundPlayer::OnDisable() {
  Stop();
}

void SoundPlayer::OnDestroy() {
  Stop();
  if (!registry_.expired() && system_ != nullptr) system_->Remove(*this);
  // With the token dropped, the destructor does not remove the player again, and a later Play
  // would register it anew.
  registry_.reset();
}
