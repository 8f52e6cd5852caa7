/*
 * Tests clip decoding from bytes made in memory, and then the playback state of audio sources. The
 * WAV and Ogg inputs are built so that the length can be worked out by hand from frame counts or
 * granule positions. The source tests advance time by stepping the engine in tenths of a second
 * and read the playhead after each group of steps. The last test puts a recording output on the
 * mixer and compares the order of the calls it receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/ogg_info.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// One Ogg page holding one packet.
void AppendPage(std::vector<std::uint8_t>& out, std::uint64_t granule, std::uint32_t serial, const std::vector<std::uint8_t>& packet) {
  for (char c : {'O', 'g', 'g', 'S'}) out.push_back(static_cast<std::uint8_t>(c));
  out.push_back(0);  // version
  out.push_back(0);  // header type
  testing::PutLe(out, granule, 8);
  testing::PutLe(out, serial, 4);
  // The sequence number and the checksum stay zero on every page made here, and the streams are
  // still expected to decode.
  testing::PutLe(out, 0, 4);  // sequence
  testing::PutLe(out, 0, 4);  // checksum
  // One segment, whose length follows in a single byte. In Ogg a length of 255 means that the
  // packet goes on in the next segment, so packets given to this helper must be shorter than 255
  // bytes.
  out.push_back(1);
  out.push_back(static_cast<std::uint8_t>(packet.size()));
  out.insert(out.end(), packet.begin(), packet.end());
}

std::vector<std::uint8_t> VorbisHeader(int channels, std::uint32_t rate) {
  // Packet type 1, the codec name, a four-byte version of 0 and the channel count, which puts the
  // sample rate at byte 12.
  std::vector<std::uint8_t> p{1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, static_cast<std::uint8_t>(channels)};
  testing::PutLe(p, rate, 4);
  // The bitrate, block size and framing fields are left zero, filling up the 30 bytes of a Vorbis
  // identification header.
  p.resize(30, 0);
  return p;
}

TEST(AudioClipTest, WavLayoutAndLength) {
  struct Case {
    int frequency, channels, bits, frames;
  } cases[] = {{8000, 1, 16, 4000}, {22050, 2, 8, 22050}, {44100, 2, 16, 11025}};
  for (const auto& c : cases) {
    std::string error;
    auto clip = AudioClip::Decode(testing::WavBytes(c.frequency, c.channels, c.bits, c.frames), "beep", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.frequency));
    EXPECT_FALSE(clip->data().empty());
  }
}

TEST(AudioClipTest, OggLengthComesFromTheLastPage) {
  std::vector<std::uint8_t> ogg;
  AppendPage(ogg, 0, 7, VorbisHeader(2, 44100));
  AppendPage(ogg, 0, 9, std::vector<std::uint8_t>(10, 0));      // another stream: ignored
  AppendPage(ogg, 22050, 7, std::vector<std::uint8_t>(40, 0));
  // The granule position counts samples from the start of the stream, so the last page of serial 7
  // gives 66150 / 44100 = 1.5 s.
  AppendPage(ogg, 66150, 7, std::vector<std::uint8_t>(40, 0));
  std::string error;
  auto clip = AudioClip::Decode(ogg, "music", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->samples(), 66150);
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);

  std::vector<std::uint8_t> opusHead{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
  // The pre-skip is taken off the final granule position: 48312 - 312 = 48000 samples, which is 1
  // s at 48 kHz.
  testing::PutLe(opusHead, 312, 2);  // pre-skip
  testing::PutLe(opusHead, 16000, 4);
  // Two bytes of output gain and one of channel mapping family end the header.
  testing::PutLe(opusHead, 0, 3);
  std::vector<std::uint8_t> opus;
  AppendPage(opus, 0, 3, opusHead);
  AppendPage(opus, 48312, 3, std::vector<std::uint8_t>(20, 0));
  auto opusClip = AudioClip::Decode(opus, "voice", error);
  ASSERT_NE(opusClip, nullptr) << error;
  EXPECT_EQ(opusClip->frequency(), 48000);  // Opus counts at 48 kHz whatever the input rate was
  EXPECT_FLOAT_EQ(opusClip->length(), 1.0f);

  // The last packet has 40 bytes, so cutting 20 leaves its page incomplete. The length then falls
  // back to the page before it, at 22050.
  std::vector<std::uint8_t> cut(ogg.begin(), ogg.end() - 20);  // the last page cut short
  auto info = ReadOggInfo(cut, error);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->samples, 22050);
}

TEST(AudioClipTest, BrokenFilesGiveNoClip) {
  auto wav = testing::WavBytes(8000, 1, 16, 100);
  // 20 bytes end right after the size field of the fmt chunk, before any format value.
  std::vector<std::uint8_t> headerOnly(wav.begin(), wav.begin() + 20);
  // The header promises 200 bytes of samples and 190 are left.
  std::vector<std::uint8_t> shortData(wav.begin(), wav.end() - 10);  // the data chunk claims more than is there
  // A well-formed page whose packet is all zeros, so no codec can be recognised.
  std::vector<std::uint8_t> headerless;
  AppendPage(headerless, 100, 1, std::vector<std::uint8_t>(20, 0));
  // A valid header page with granule position 0 and no page of sound after it.
  std::vector<std::uint8_t> noAudio;
  AppendPage(noAudio, 0, 1, VorbisHeader(1, 8000));
  const std::vector<std::vector<std::uint8_t>> inputs{{}, {'O', 'g', 'g', 'S'}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, headerOnly, shortData, headerless, noAudio};
  for (const auto& bytes : inputs) {
    // Declared inside the loop, so each input has to set its own message and cannot pass on an
    // earlier one.
    std::string error;
    EXPECT_EQ(AudioClip::Decode(bytes, "bad", error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// Records what a playback output is told.
class RecordingOutput : public AudioOutput {
 public:
  std::vector<std::string> events;
  void Start(const AudioVoice& v) override { events.push_back("start " + v.clip->name() + (v.loop ? " loop" : "")); }
  void Change(const AudioVoice& v) override { events.push_back("change gain " + std::to_string(static_cast<int>(v.gain * 100)) + (v.paused ? " paused" : "")); }
  void Stop(std::uint64_t) override { events.push_back("stop"); }
};

class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    source = GameObject::Create("Music")->AddComponent<AudioSource>();
    // 1000 samples at 1000 Hz, which makes the tenth-of-a-second steps easy to follow.
    clip = AudioClip::Create("song", 1000, 1, 1000);  // 1 s
    shot = AudioClip::Create("click", 300, 1, 1000);  // 0.3 s
  }
  void TearDown() override {
    // The mixer's output is set through a static call and not on the source, so it is removed here
    // for the next test.
    AudioMixer::SetOutput(nullptr);
    EngineTest::TearDown();
  }
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip, shot;
};

TEST_F(AudioSourceTest, PlayheadRunsOnRealTimeAndEndsTheClip) {
  Time::SetTimeScale(0);  // a paused game: sound goes on
  source->SetClip(clip);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  Engine::StepFrames(4, 0.1f);
  EXPECT_NEAR(source->time(), 0.4f, 1e-5f);
  source->SetPitch(2);
  // At pitch 2 the two steps add 2 * 0.1 * 2 = 0.4 s to the 0.4 s already played.
  Engine::StepFrames(2, 0.1f);
  EXPECT_NEAR(source->time(), 0.8f, 1e-5f);
  // One more step adds 0.2 s and reaches the 1 s end. A clip that does not loop then stops, and
  // its playhead returns to 0.
  Engine::Step(0.1f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAndPauseHolds) {
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  // 1.2 s of play on a 1 s loop leaves the playhead at 0.2 s.
  Engine::StepFrames(12, 0.1f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  source->Pause();
  // A paused source does not count as playing, though it keeps its position for UnPause.
  EXPECT_FALSE(source->isPlaying());
  Engine::StepFrames(5, 0.1f);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  source->UnPause();
  Engine::Step(0.1f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, PlayStartsFromASeekOrFromTheStart) {
  source->SetClip(clip);
  // A seek made while stopped is used by the next Play, which starts at 0.5 s and not at 0.
  source->SetTime(0.5f);
  source->Play();
  Engine::Step(0.1f);
  EXPECT_NEAR(source->time(), 0.6f, 1e-5f);
  source->Play();  // again, without a seek: from the start
  EXPECT_EQ(source->time(), 0);
  source->SetTime(7);  // clamped to the clip
  EXPECT_FLOAT_EQ(source->time(), 1.0f);
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingUntilTheyEnd) {
  source->PlayOneShot(shot);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);  // the one-shot has its own playhead
  Engine::StepFrames(2, 0.1f);
  EXPECT_TRUE(source->isPlaying());
  // At 0.2 s the first shot has 0.1 s left. It ends at 0.3 s, and the second, started now, ends at
  // 0.5 s, after the last two steps.
  source->PlayOneShot(shot);  // overlaps the first
  Engine::Step(0.1f);
  EXPECT_TRUE(source->isPlaying());  // the first ended, the second plays
  Engine::StepFrames(2, 0.1f);
  EXPECT_FALSE(source->isPlaying());

  source->PlayOneShot(shot);
  // Stop ends the one-shots as well as the source's own clip.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  LogCapture log;
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "null AudioClip"));
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlay) {
  source->SetClip(clip);
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  LogCapture log;
  source->Play();
  source->PlayOneShot(shot);
  EXPECT_FALSE(source->isPlaying());
  // One warning for Play and one for PlayOneShot; neither starts a voice.
  EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  source->SetClip(clip);
  // The source was already enabled when it got its clip, so it has to be switched off and on for
  // the start to happen. Play on awake is not set first, so this also shows that it is on by
  // default.
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  source->SetEnabled(false);
  source->SetPlayOnAwake(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheOutputFollowsTheSources) {
  auto output = std::make_shared<RecordingOutput>();
  AudioMixer::SetOutput(output);
  source->SetClip(clip);
  source->SetLoop(true);
  // Loop and volume are set before Play and cause no event; the start already carries the loop
  // flag.
  source->SetVolume(0.5f);
  source->Play();
  source->SetMute(true);
  source->Pause();
  source->PlayOneShot(shot);
  source->Stop();
  // Mute shows as gain 0 whatever the volume, and pausing repeats that gain with its mark. The two
  // stops at the end are for the song and the click, both ended by one Stop.
  EXPECT_EQ(output->events, (std::vector<std::string>{"start song loop", "change gain 0", "change gain 0 paused", "start click",
                                                      "stop", "stop"}));
  output->events.clear();
  // No voice is playing here, so unmuting sends nothing.
  source->SetMute(false);
  source->PlayOneShot(shot);
  // Three steps cover the 0.3 s shot, and its natural end sends a stop just as Stop does.
  Engine::StepFrames(3, 0.1f);
  EXPECT_EQ(output->events, (std::vector<std::string>{"start click", "stop"}));
}

}  // namespace
}  // namespace engine
