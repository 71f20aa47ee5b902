// Playing through the process's audio output on SDL's dummy driver, which takes each buffer's
// real time: when sounds start and end, replacing one, releasing one while it plays, its file
// going away, how often its file is opened, losing the device. What was actually played is
// checked from a capture in SoundCaptureTest.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "framework/FolderItem.h"
#include "framework/Sound.h"
#include "framework/Testing.h"
#include "framework/audio/AudioOutput.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Id3Tag.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<Sound> OpenFixture(const std::string& name) {
  auto sound = Sound::Open(FixturePath(name).string());
  EXPECT_TRUE(sound) << name;
  return sound;
}

// Seconds until the sound stops playing, polling every millisecond; a large value when it
// does not stop within `limit`.
double SecondsUntilEnd(const Sound& sound, double limit = 3.0) {
  const auto start = Clock::now();
  while (sound.IsPlaying()) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (elapsed > limit) return 1e9;
    std::this_thread::sleep_for(1ms);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The dummy driver sleeps a whole number of milliseconds per 512-frame buffer (11 ms for
// 11.6 ms of sound), and the end is seen at a buffer's edge: a 0.3 s sound ends about 0.28-0.31 s
// on; the bounds leave room for a loaded machine.
constexpr double kShortest = 0.25;
constexpr double kLongest = 0.5;

TEST(SoundPlayTest, PlaysForItsLengthAndAgainFromTheStartAfterItsEnd) {
  auto sound = OpenFixture("tone-440.mp3");
  ASSERT_TRUE(sound);
  EXPECT_FALSE(sound->IsPlaying()) << "nothing plays before Play";
  for (int round = 0; round < 2; ++round) {
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying()) << "Play returns while the sound plays, round " << round;
    const double seconds = SecondsUntilEnd(*sound);
    EXPECT_GT(seconds, kShortest) << "round " << round;
    EXPECT_LT(seconds, kLongest) << "round " << round;
  }
}

TEST(SoundPlayTest, PlayOfAnotherSoundReplacesTheOneThatPlays) {
  auto longer = OpenFixture("tone-880-1s.mp3");
  auto shorter = OpenFixture("tone-440.mp3");
  ASSERT_TRUE(longer && shorter);
  longer->Play();
  std::this_thread::sleep_for(50ms);
  shorter->Play();
  EXPECT_FALSE(longer->IsPlaying());
  EXPECT_TRUE(shorter->IsPlaying());
  const double seconds = SecondsUntilEnd(*shorter);
  EXPECT_GT(seconds, kShortest);
  EXPECT_LT(seconds, kLongest);
  EXPECT_FALSE(longer->IsPlaying()) << "a replaced sound does not come back";
}

TEST(SoundPlayTest, PlayWhileItPlaysStartsItAgain) {
  auto sound = OpenFixture("tone-440.mp3");
  ASSERT_TRUE(sound);
  sound->Play();
  std::this_thread::sleep_for(150ms);
  sound->Play();
  const double seconds = SecondsUntilEnd(*sound);
  EXPECT_GT(seconds, kShortest);
  EXPECT_LT(seconds, kLongest);
}

TEST(SoundPlayTest, ReleasingSoundsWhileTheyPlayIsSafe) {
  // Each Play replaces the last, and each Sound goes away while the audio thread may be
  // reading its decoder; the last one is released mid-play and must play on.
  for (int i = 0; i < 40; ++i) {
    auto sound = OpenFixture(i % 2 ? "tone-440-mono-22k.mp3" : "tone-880.mp3");
    ASSERT_TRUE(sound);
    sound->Play();
    std::this_thread::sleep_for(std::chrono::microseconds(500 * (i % 7)));
  }
  auto last = OpenFixture("tone-660.mp3");
  ASSERT_TRUE(last);
  last->Play();
  last.reset();
  std::this_thread::sleep_for(100ms);
}

TEST(SoundPlayTest, AFileRemovedAfterOpenStillPlays) {
  const fs::path path = fs::temp_directory_path() / "lumivox-sound-removed.mp3";
  fs::copy_file(FixturePath("tone-440.mp3"), path, fs::copy_options::overwrite_existing);
  auto sound = Sound::Open(path.string());
  ASSERT_TRUE(sound);
  fs::remove(path);
  sound->Play();
  EXPECT_TRUE(sound->IsPlaying());
  const double seconds = SecondsUntilEnd(*sound);
  EXPECT_GT(seconds, kShortest);
  EXPECT_LT(seconds, kLongest);
}

// Opening a pick and playing it twice opens its file once: inotify reports every open.
TEST(SoundPlayTest, APickOpensItsFileOnce) {
  const fs::path path =
      fs::temp_directory_path() / ("lumivox-sound-opens-" + std::to_string(getpid()) + ".mp3");
  fs::copy_file(FixturePath("tone-440.mp3"), path, fs::copy_options::overwrite_existing);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Closes are watched too, and the events read after each step: the kernel merges an event
  // into the one before it when they are alike and unread.
  ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE), 0);
  int opens = 0;
  auto countOpens = [&] {
    alignas(inotify_event) char buffer[4096];
    ssize_t n = 0;
    while ((n = read(watch, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        opens += (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  };

  auto sound = std::make_shared<FolderItem>(path.string())->OpenAsSound();
  countOpens();
  ASSERT_TRUE(sound);
  for (int round = 0; round < 2; ++round) {
    sound->Play();
    countOpens();
    EXPECT_LT(SecondsUntilEnd(*sound), kLongest) << "round " << round;
    countOpens();
  }
  sound.reset();
  countOpens();
  EXPECT_EQ(opens, 1);
  close(watch);
  fs::remove(path);
}

// The decoder's reads made on one thread, the test's own: Play must leave every read of the file
// to the output's feeder thread, so that slow storage never holds up the program's thread.
std::atomic<std::thread::id> watchedThread;
std::atomic<int> watchedReads{0};

ssize_t ReadWatchingTheThread(int fd, void* buffer, size_t bytes) {
  if (std::this_thread::get_id() == watchedThread.load()) ++watchedReads;
  return ::read(fd, buffer, bytes);
}

// How large an ID3v2 tag stands in front of the audio: none; cover art of 300 KB; and a small
// one that ends near the end of the decoder's first 16 KB read, so that the audio starts in
// that block and goes on in the next.
constexpr size_t kTagEndingAtABlocksEnd = 16384 - 1500;
class SoundPlayReadsTest : public ::testing::TestWithParam<size_t> {};

TEST_P(SoundPlayReadsTest, PlayReadsNothingOnTheCallingThread) {
  // A long file at a high bit rate: the feeder reads far past the file's first block.
  const fs::path path =
      fs::temp_directory_path() / ("lumivox-sound-reads-" + std::to_string(getpid()) + ".mp3");
  std::ofstream(path, std::ios::binary)
      << Id3v2TagWithPicture(GetParam()) << ReadFileBytes(FixturePath("tone-660-3s.mp3"));
  SetDecoderReadForTesting(&ReadWatchingTheThread);
  auto sound = Sound::Open(path.string());
  ASSERT_TRUE(sound);
  watchedThread = std::this_thread::get_id();
  for (const char* play : {"first play", "replay"}) {
    watchedReads = 0;
    sound->Play();
    EXPECT_EQ(watchedReads.load(), 0) << play;
    EXPECT_TRUE(sound->IsPlaying()) << play;
    // Long enough for the feeder to have read well past the first block.
    std::this_thread::sleep_for(300ms);
  }
  watchedThread = std::thread::id();
  AudioOutputShutdown();
  SetDecoderReadForTesting(nullptr);
  fs::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Tags, SoundPlayReadsTest,
                         ::testing::Values(0, 300 * 1024, kTagEndingAtABlocksEnd),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return info.param == 0                        ? std::string("NoTag")
                                  : info.param == kTagEndingAtABlocksEnd ? "TagEndingAtABlocksEnd"
                                                                         : "CoverArt300KB";
                         });

TEST(SoundPlayTest, ALostDeviceIsReopenedAndTheSoundPlaysOn) {
  auto sound = OpenFixture("tone-880-1s.mp3");
  ASSERT_TRUE(sound);
  sound->Play();
  std::this_thread::sleep_for(100ms);
  AudioOutputLoseDeviceForTesting();
  EXPECT_TRUE(sound->IsPlaying());
  const double seconds = SecondsUntilEnd(*sound);
  EXPECT_GT(seconds, 0.7);
  EXPECT_LT(seconds, 1.3);
  auto next = OpenFixture("tone-440.mp3");
  ASSERT_TRUE(next);
  next->Play();
  EXPECT_TRUE(next->IsPlaying());
  EXPECT_LT(SecondsUntilEnd(*next), kLongest);
}

// A pick that comes while the output reopens a lost device (here a slow one) waits for it and
// then plays whole: it is not dropped, and its turn does not pass unheard.
TEST(SoundPlayTest, APlayWhileTheDeviceIsReopenedPlaysOnceItIsBack) {
  auto first = OpenFixture("tone-880-1s.mp3");
  auto next = OpenFixture("tone-440.mp3");
  ASSERT_TRUE(first && next);
  first->Play();
  std::this_thread::sleep_for(50ms);
  constexpr double kReopen = 0.4;
  AudioOutputDelayDeviceOpensForTesting(static_cast<int>(kReopen * 1000));
  AudioOutputLoseDeviceForTesting();
  // The feeder looks at the device every 100 ms: by now it is inside the slow reopen.
  std::this_thread::sleep_for(150ms);
  next->Play();
  AudioOutputDelayDeviceOpensForTesting(0);
  EXPECT_TRUE(next->IsPlaying());
  const double seconds = SecondsUntilEnd(*next);
  EXPECT_GT(seconds, kShortest);
  EXPECT_LT(seconds, kReopen + kLongest);
}

TEST(SoundPlayTest, ShutdownStopsPlayingAndMayBeRepeated) {
  auto sound = OpenFixture("tone-880-1s.mp3");
  ASSERT_TRUE(sound);
  sound->Play();
  AudioOutputShutdown();
  EXPECT_FALSE(sound->IsPlaying());
  AudioOutputShutdown();
  // The output opens again on the next Play.
  sound->Play();
  EXPECT_TRUE(sound->IsPlaying());
  AudioOutputShutdown();
}

}  // namespace
