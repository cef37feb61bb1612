/*
 * Checks the playing state of SoundPlayer as frames go by: starting, looping, one-shots, pausing,
 * disabling and missing clips. The fixture writes short silent WAV files, adds players to a
 * Runtime and steps it in frames of 0.01 s, so the expected times follow from clip lengths and
 * steps taken. Most tests run with no sound device; the last opens SDL's dummy one and compares
 * the same state with the mixer's channel counts. AudioListener holds state shared by the whole
 * program, which the fixture resets before and after each test.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../render/HeadlessRenderFixture.h"
#include "audio/AudioDevice.h"
#include "audio/AudioListener.h"
#include "audio/SoundPlayer.h"

namespace {

// A silent mono 16-bit WAV of `seconds` at 8000 Hz.
std::string Wav(double seconds) {
  // 0.5 s gives 4000 samples and so 8000 data bytes; a fraction of a sample is dropped.
  const auto samples = static_cast<std::uint32_t>(seconds * 8000.0);
  const std::uint32_t data = samples * 2;
  std::string out;
  // Both writers append the least significant byte first, the order RIFF uses, so the calls below
  // must follow the header's field order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  // The whole file is 44 + data bytes, and this size leaves out the first 8.
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  out += "data";
  u32(data);
  out.append(data, '\0');
  return out;
}

// Headless: no sound device, the same playing state as with one.
class SoundPlayerTest : public testing::Test {
 protected:
  // The files must exist before a player asks for its clip, and an earlier test's volume or pause
  // must not carry over.
  SoundPlayerTest() {
    assets_.Write("sounds/fuse.wav", Wav(0.5));
    assets_.Write("sounds/beep.wav", Wav(0.2));
    assets_.Write("music/theme.wav", Wav(2.0));
    AudioListener::Reset();
  }
  ~SoundPlayerTest() override { AudioListener::Reset(); }

  // Each player gets an object of its own, so disabling or destroying one leaves the others alone.
  SoundPlayer& AddPlayer(SoundClip clip) {
    return runtime_.CreateObject("Player").Add<SoundPlayer>(std::move(clip));
  }
  void Seconds(double s) { runtime_.StepSeconds(s, 0.01); }

  // Members end in reverse order: the runtime with its players goes first, the files they were
  // loaded from last.
  TempAssets assets_;
  LogCapture log_;
  Runtime runtime_;
};

TEST_F(SoundPlayerTest, AClipPlaysForItsLengthThenStops) {
  // The clip must run out by the runtime's time alone, without a mixer to say when it ended.
  ASSERT_FALSE(AudioDevice::IsOpen());
  SoundPlayer& player = AddPlayer("sounds/fuse");
  EXPECT_FALSE(player.IsPlaying());
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  Seconds(0.45);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), 0.45f, 0.02f);
  // 0.55 s in all, past the clip's 0.5 s.
  Seconds(0.1);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SoundPlayerTest, PlayRestartsALoopKeepsGoingAndStopEndsIt) {
  SoundPlayer& player = AddPlayer("sounds/fuse");
  player.Play();
  Seconds(0.3);
  player.Play();
  EXPECT_NEAR(player.Time(), 0.f, 1e-6f);
  Seconds(0.3);
  EXPECT_TRUE(player.IsPlaying());  // 0.6 s after the first start, 0.3 s after the restart

  player.loop = true;
  player.Play();
  Seconds(3.0);
  EXPECT_TRUE(player.IsPlaying());
  // After 3 s of looping a 0.5 s clip, Time() is the place within the current pass and not the
  // total.
  EXPECT_LT(player.Time(), 0.5f);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, OneShotsPlayOnTopWithoutTouchingTheClip) {
  SoundPlayer& player = AddPlayer("sounds/fuse");
  player.PlayOneShot("sounds/beep");
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.clip, SoundClip("sounds/fuse"));
  EXPECT_FLOAT_EQ(player.Time(), 0.f);  // the clip itself is not playing
  // The beep lasts 0.2 s, and IsPlaying() was true for its sake alone.
  Seconds(0.25);
  EXPECT_FALSE(player.IsPlaying());

  player.Play();
  player.PlayOneShot("sounds/beep");
  player.PlayOneShot("sounds/beep");
  player.Stop();  // silences the one-shots too
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, PauseHoldsThePlaceUntilUnPause) {
  SoundPlayer& player = AddPlayer("sounds/fuse");
  player.Play();
  Seconds(0.2);
  player.Pause();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsPaused());
  // Twice the clip's length: had time gone on counting, the clip would be over by now.
  Seconds(1.0);
  player.UnPause();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), 0.2f, 0.02f);
  // 0.2 s before the pause and 0.35 s after it pass the 0.5 s length.
  Seconds(0.35);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, TheListenersPauseHoldsEveryPlayerButTheMusic) {
  SoundPlayer& effect = AddPlayer("sounds/fuse");
  SoundPlayer& music = AddPlayer("music/theme");
  music.ignoreListenerPause = true;
  effect.Play();
  music.Play();
  Seconds(0.1);

  AudioListener::SetPaused(true);
  Seconds(1.0);
  // A player's own Pause makes IsPlaying() false; the listener's pause does not, though the place
  // is held either way.
  EXPECT_TRUE(effect.IsPlaying());  // held, not ended
  EXPECT_NEAR(effect.Time(), 0.1f, 0.02f);
  EXPECT_NEAR(music.Time(), 1.1f, 0.02f);

  // ignoreListenerPause does not help here: this pause holds the music at 1.1 s as well.
  AudioListener::SetApplicationPaused(true);  // the app went to the background
  Seconds(0.5);
  EXPECT_NEAR(music.Time(), 1.1f, 0.02f);
  AudioListener::SetApplicationPaused(false);
  AudioListener::SetPaused(false);
  // Both go on from where they were held: 0.1 s becomes 0.4 s and 1.1 s becomes 1.4 s.
  Seconds(0.3);
  EXPECT_NEAR(effect.Time(), 0.4f, 0.02f);
  EXPECT_NEAR(music.Time(), 1.4f, 0.02f);
}

TEST_F(SoundPlayerTest, AStoppedGameClockDoesNotStopSound) {
  SoundPlayer& player = AddPlayer("sounds/fuse");
  player.Play();
  // Game time stands still, yet the 0.5 s clip must still end.
  runtime_.SetTimeScale(0.f);
  runtime_.StepFrames(60, 0.01);  // 0.6 s of real time
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, VolumesAreKeptAndClampedAndDisablingStops) {
  // The volume is kept between 0 and 1, whichever side the request is on.
  AudioListener::SetVolume(1.5f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
  AudioListener::SetVolume(-1.f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.f);

  SoundPlayer& player = AddPlayer("sounds/fuse");
  player.volume = 0.f;
  player.Play();
  EXPECT_TRUE(player.IsPlaying());  // muted is still playing
  player.SetEnabled(false);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, PlayOnAwakePlaysFromTheFirstFrameAfterEnabling) {
  SoundPlayer& music = AddPlayer("music/theme");
  music.playOnAwake = true;
  music.loop = true;
  // Setting playOnAwake starts nothing by itself; the next frame does.
  EXPECT_FALSE(music.IsPlaying());
  runtime_.Step(0.01);
  EXPECT_TRUE(music.IsPlaying());
  music.Object().SetActive(false);
  EXPECT_FALSE(music.IsPlaying());
  // Activating the object again counts as a new start, also taking effect in the next frame.
  music.Object().SetActive(true);
  runtime_.Step(0.01);
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(SoundPlayerTest, AMissingClipIsReportedOnceAndEndsAtOnce) {
  SoundPlayer& player = AddPlayer("sounds/nothing");
  player.Play();
  player.Play();
  // Three requests for the same missing clip, by either way of playing, add up to one message.
  player.PlayOneShot("sounds/nothing");
  runtime_.Step(0.01);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(LogCapture::CountContaining("sounds/nothing"), 1);
}

// With a sound device (SDL's dummy output here) the same state drives real mixer channels.
TEST_F(SoundPlayerTest, WithADeviceEachVoiceHasAChannelUntilItEnds) {
  // SDL reads the variable when the audio opens, so it has to be set first.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(AudioDevice::Open());
  {
    SoundPlayer& player = AddPlayer("sounds/fuse");
    player.Play();
    player.PlayOneShot("sounds/beep");
    // Channel -1 asks the mixer for a count over all channels: one for the clip, one for the beep.
    EXPECT_EQ(Mix_Playing(-1), 2);
    Seconds(0.3);  // the beep is over
    EXPECT_EQ(Mix_Playing(-1), 1);
    AudioListener::SetPaused(true);
    Seconds(0.05);
    EXPECT_EQ(Mix_Paused(-1), 1);
    AudioListener::SetPaused(false);
    // 0.3 s before the pause and 0.3 s after it end the 0.5 s clip; the held 0.05 s does not
    // count.
    Seconds(0.3);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);

    player.loop = true;
    player.Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    runtime_.Destroy(player.Object());
    // Destroy takes effect when a frame ends, so the channel is looked at after a step.
    runtime_.Step(0.01);
    EXPECT_EQ(Mix_Playing(-1), 0);  // a destroyed player leaves no sound behind
  }
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::IsOpen());
  EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
