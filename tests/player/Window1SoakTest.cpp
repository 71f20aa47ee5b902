// A long run of the rotation on real, very short sounds with a few bad files among them:
// thousands of picks must leave nothing behind (no memory, open file or thread; the sanitizer
// build checks for leaks too) and report nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/FolderItem.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/Rnd.h"
#include "framework/Sound.h"
#include "framework/runtime/Reporter.h"
#include "player/Window1.h"
#include "tests/support/Fixtures.h"
#include "tests/support/WindowFixture.h"

namespace fs = std::filesystem;

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// How many entries a folder of /proc/self has: the open descriptors ("fd") or the threads
// ("task") of this process.
long ProcessEntries(const std::string& folder) {
  long n = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/" + folder)) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(Window1SoakTest, TwoThousandPicksOfShortSoundsLeaveNothingBehind) {
  RndSeed(7);
  std::ostringstream reports;
  SetReportStream(&reports);
  fs::path junk = fs::temp_directory_path() / ("lumivox-soak-junk-" + std::to_string(getpid()));
  std::ofstream(junk) << std::string(4096, 'x');
  const std::string tone = FixturePath("tone-440-20ms.mp3").string();

  auto window = std::make_shared<Window1>();
  window->Layout();
  window->CreateControls();
  for (int i = 0; i < 10; ++i) {
    std::string file = i == 3 ? "/nonexistent/gone.mp3" : i == 7 ? junk.string() : tone;
    window->PSAList()->AddRow("psa-" + std::to_string(i) + ".mp3");
    window->PSAList()->RowTag(i, std::make_shared<FolderItem>(file));
    window->MusicList()->AddRow("music-" + std::to_string(i) + ".mp3");
    window->MusicList()->RowTag(i, std::make_shared<FolderItem>(tone));
  }

  constexpr int kPicks = 2000;
  int picks = 0, psaPicks = 0;
  long residentAt200 = 0, descriptorsAt200 = 0, threadsAt200 = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  while (picks < kPicks && std::chrono::steady_clock::now() < deadline) {
    const auto& current = window->CurrentSound();
    bool willPick = !current || !current->IsPlaying();
    bool psaTurn = !window->CurrentPSA();
    window->CheckNextTrack();  // as the poll timer does
    if (willPick) {
      ++picks;
      psaPicks += psaTurn;
      if (picks == 200) {
        residentAt200 = ResidentKilobytes();
        descriptorsAt200 = ProcessEntries("fd");
        threadsAt200 = ProcessEntries("task");
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_EQ(picks, kPicks);
  EXPECT_NEAR(psaPicks, kPicks / 2, 1);
  EXPECT_EQ(reports.str(), "");
  const long residentAt2000 = ResidentKilobytes();
  // By pick 200 the audio output and its threads have started; a sound keeps its file open
  // only while it or its voice lives. Each count is taken right after a pick: the sound just
  // picked has its file open (a bad file opens nothing), and the feeder thread may hold the
  // one before for a moment.
  const long descriptorsAt2000 = ProcessEntries("fd");
  const long threadsAt2000 = ProcessEntries("task");
  EXPECT_LE(descriptorsAt2000 - descriptorsAt200, 2)
      << "open descriptors after 200 picks: " << descriptorsAt200
      << ", after 2,000: " << descriptorsAt2000;
  EXPECT_EQ(threadsAt2000, threadsAt200) << "threads after 200 picks and after 2,000";
  RecordProperty("rss_kb_after_200_picks", std::to_string(residentAt200));
  RecordProperty("rss_kb_after_2000_picks", std::to_string(residentAt2000));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // By pick 200 every allocation the rotation reuses has been made; what grows after that is
  // kept per pick. 4 MiB over 1,800 picks lets through nothing of 2.3 KB a pick or more: not a
  // decoder, a file buffer or a second of samples. (A sanitizer's allocator holds freed memory
  // back, so there only its own leak check counts.)
  constexpr long kGrowthBoundKb = 4 * 1024;
  EXPECT_GT(residentAt200, 0);
  EXPECT_LE(residentAt2000 - residentAt200, kGrowthBoundKb)
      << "resident memory after 200 picks: " << residentAt200
      << " KB, after 2,000: " << residentAt2000 << " KB";
#endif

  EXPECT_TRUE(CloseAndRelease(window));
  SetReportStream(nullptr);
  fs::remove(junk);
}

}  // namespace
