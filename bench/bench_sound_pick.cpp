// The silence before a pick on slow storage, for a music file with a 300 KB ID3v2 tag (cover
// art) in front of its audio and for the same file without one. Every read of a music file
// stalls 150 ms, as on a slow network share; the PSA tones are on fast storage. Two ways a
// sound starts, as the program does them at its 10 ms poll:
//   picks:   PSA, music, PSA, music, ...: each music pick opened (Sound::Open) and played;
//   repeats: one music Sound played again each time it ends, as an alert repeats.
// The silences are measured in a capture of the output (SDL's disk driver), and the stalled
// reads made on the program's thread are counted.
//   bench_sound_pick [rounds]   (8 by default: music picks and repeats per file)
// Uses only Sound::Open, Play and IsPlaying, AudioOutputShutdown and the decoder's read seam,
// so the same source builds against an older sound layer for a comparison. Needs sox and lame
// to make its tones. Prints figures; takes about 30 seconds.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/CaptureGaps.h"
#include "bench/SoundInsides.h"
#include "framework/Sound.h"
#include "tests/support/Id3Tag.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kStall = std::chrono::milliseconds(150);
const std::thread::id programThread = std::this_thread::get_id();
std::atomic<int> programThreadStalls{0};

// Stalls every read of a file in a folder named "slow"; counts those made on this thread.
ssize_t SlowStorageRead(int fd, void* buffer, size_t bytes) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n > 0 && std::string(target, static_cast<size_t>(n)).find("/slow/") != std::string::npos) {
    if (std::this_thread::get_id() == programThread) ++programThreadStalls;
    std::this_thread::sleep_for(kStall);
  }
  return ::read(fd, buffer, bytes);
}

bool MakeTone(const fs::path& mp3, double seconds, int frequency) {
  const fs::path wav = mp3.parent_path() / "tone.wav";
  const std::string command = "sox -D -n -r 44100 -c 2 -b 16 '" + wav.string() + "' synth " +
                              std::to_string(seconds) + " sine " + std::to_string(frequency) +
                              " gain -6 && lame --quiet -b 128 --resample 44.1 '" + wav.string() +
                              "' '" + mp3.string() + "'";
  const bool ok = std::system(command.c_str()) == 0;
  fs::remove(wav);
  return ok;
}

struct Figures {
  std::vector<double> silenceMs;  // before each music sound
  std::vector<int> stalls;        // stalled reads on the program's thread, per music sound
};

void Print(const char* what, const Figures& f) {
  std::vector<double> s = f.silenceMs;
  std::sort(s.begin(), s.end());
  std::vector<int> r = f.stalls;
  std::sort(r.begin(), r.end());
  if (s.empty()) {
    std::printf("  %-28s no silences found\n", what);
    return;
  }
  std::printf(
      "  %-28s silence before: median %6.1f ms  max %6.1f ms  (%zu)   "
      "stalled reads on the program's thread: median %d  max %d\n",
      what, s[s.size() / 2], s.back(), s.size(), r[r.size() / 2], r.back());
}

// Plays `sounds` at the program's 10 ms poll into a fresh capture; `make` gives the next sound
// to start (opening it there, for a pick). Gives the silence before each sound but the first,
// and fills `stalls` with the program thread's stalled reads while each was made and started.
std::vector<double> PlayAndMeasure(const fs::path& capture, int sounds,
                                   const std::function<std::shared_ptr<Sound>(int)>& make,
                                   std::vector<int>* stalls) {
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  const auto tick = std::chrono::milliseconds(10);
  auto next = Clock::now();
  std::shared_ptr<Sound> current;
  int started = 0;
  while (true) {
    std::this_thread::sleep_until(next += tick);
    if (current && current->IsPlaying()) continue;
    if (started == sounds) break;
    programThreadStalls = 0;
    current = make(started++);
    if (current) current->Play();
    stalls->push_back(programThreadStalls.load());
    next = std::max(next, Clock::now() - tick);
  }
  AudioOutputShutdown();
  std::vector<double> silences;
  for (size_t gap : CaptureGaps(capture)) silences.push_back(FramesToMs(gap));
  fs::remove(capture);
  if (silences.size() != static_cast<size_t>(sounds - 1)) {
    std::fprintf(stderr, "bench_sound_pick: %d sounds played but %zu silences found\n", sounds,
                 silences.size());
  }
  return silences;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 8;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  const fs::path work =
      fs::temp_directory_path() / ("bench-sound-pick-" + std::to_string(getpid()));
  const fs::path slow = work / "slow";
  fs::create_directories(slow);
  const fs::path psa = work / "psa.mp3";
  const fs::path music = slow / "music.mp3";
  const fs::path tagged = slow / "music-tagged.mp3";
  // The music runs past the decoder's first 16 KB block, so that a repeat has to come back.
  if (!MakeTone(psa, 0.3, 660) || !MakeTone(music, 1.5, 440)) {
    std::fprintf(stderr, "bench_sound_pick: needs sox and lame to make its tones\n");
    fs::remove_all(work);
    return 1;
  }
  {
    std::ifstream in(music, std::ios::binary);
    std::ofstream out(tagged, std::ios::binary);
    out << Id3v2TagWithPicture(300 * 1024) << in.rdbuf();
  }
  SetDecoderReadForTesting(&SlowStorageRead);
  const auto psaSound = Sound::Open(psa.string());
  if (!psaSound) {
    std::fprintf(stderr, "bench_sound_pick: cannot open %s\n", psa.c_str());
    SetDecoderReadForTesting(nullptr);
    fs::remove_all(work);
    return 1;
  }

  std::printf(
      "silence before a music sound, every read of it stalling %lld ms, 10 ms poll "
      "(disk driver, 512-frame buffer)\n",
      static_cast<long long>(kStall.count()));
  for (const fs::path& file : {music, tagged}) {
    const char* name = file == tagged ? "300 KB tag" : "no tag";
    // Picks: PSA (index 0, 2, ...) and music (1, 3, ...); the silence before sound i + 1 is
    // silences[i], so those before music picks are the even ones.
    Figures picks;
    std::vector<int> stalls;
    const auto pickSilences = PlayAndMeasure(
        work / "picks.raw", 2 * rounds,
        [&](int i) { return i % 2 == 0 ? psaSound : Sound::Open(file.string()); }, &stalls);
    for (size_t i = 0; i < pickSilences.size(); i += 2) picks.silenceMs.push_back(pickSilences[i]);
    for (size_t i = 1; i < stalls.size(); i += 2) picks.stalls.push_back(stalls[i]);
    // Repeats: the PSA, then one music Sound, opened beforehand, started again at each end.
    Figures repeats;
    stalls.clear();
    const auto repeated = Sound::Open(file.string());
    const auto repeatSilences = PlayAndMeasure(
        work / "repeats.raw", rounds + 2, [&](int i) { return i == 0 ? psaSound : repeated; },
        &stalls);
    repeats.silenceMs.assign(repeatSilences.begin() + (repeatSilences.empty() ? 0 : 1),
                             repeatSilences.end());
    repeats.stalls.assign(stalls.begin() + 2, stalls.end());
    std::printf(" %s\n", name);
    Print("picks (open, then play):", picks);
    Print("repeats (play again):", repeats);
  }
  SetDecoderReadForTesting(nullptr);
  fs::remove_all(work);
  return 0;
}
