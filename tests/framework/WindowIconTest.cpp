// A window's icon: the program's own, read from the bundle's Resources folder at each size it
// finds there; no icon, without a word, when there is none to read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Testing.h"
#include "framework/qt/WindowImpl.h"
#include "framework/runtime/Reporter.h"
#include "tests/support/WindowFixture.h"

namespace fs = std::filesystem;

namespace {

// The picture a test puts in a bundle of its own, so that the icon can only have come from there.
const QColor kMarker(0x12, 0x9C, 0x3E);

// A file in the Resources of a test's own bundle: the marker picture at 48 pixels, or bytes that
// no picture reader takes.
struct ResourceFile {
  std::string name;
  bool marker;
};

struct IconCase {
  std::string name;
  // Where the executable is: "built" for the built bundle's, "own" for one in a bundle that the
  // test makes in a temporary folder, or a path.
  std::string executable;
  std::vector<ResourceFile> files;
  std::vector<int> sizes;  // the icon's sizes; none for no icon
};

void PrintTo(const IconCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowIconTest : public ::testing::TestWithParam<IconCase> {
 protected:
  void SetUp() override {
    SetReportStream(&reports_);
    bundle_ = fs::temp_directory_path() / ("lumivox-icon-" + std::to_string(getpid())) / "X.app";
    const IconCase& c = GetParam();
    if (c.executable == "built") {
      SetBundleExecutableForTesting(LUMIVOX_BUNDLE_EXE);
    } else if (c.executable == "own") {
      fs::create_directories(bundle_ / "Contents" / "MacOS");
      fs::create_directories(bundle_ / "Contents" / "Resources");
      for (const ResourceFile& file : c.files) {
        const fs::path path = bundle_ / "Contents" / "Resources" / file.name;
        if (file.marker) {
          QImage marker(48, 48, QImage::Format_ARGB32);
          marker.fill(kMarker);
          ASSERT_TRUE(marker.save(QString::fromStdString(path.string()), "PNG"));
        } else {
          std::ofstream(path) << "not a picture";
        }
      }
      SetBundleExecutableForTesting((bundle_ / "Contents" / "MacOS" / "Lumivox").string());
    } else {
      SetBundleExecutableForTesting(c.executable);
    }
  }
  void TearDown() override {
    SetBundleExecutableForTesting("");
    SetReportStream(nullptr);
    fs::remove_all(bundle_.parent_path());
  }

  std::ostringstream reports_;
  fs::path bundle_;
};

TEST_P(WindowIconTest, ComesFromTheBundlesResources) {
  const IconCase& c = GetParam();
  ::testing::internal::CaptureStderr();
  std::shared_ptr<Window> window = MakeBareWindow();
  const QIcon icon = WindowAccess::Of(*window).frame->windowIcon();
  const std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(icon.isNull(), c.sizes.empty());
  std::vector<int> sizes;
  for (const QSize& size : icon.availableSizes()) {
    EXPECT_EQ(size.width(), size.height());
    sizes.push_back(size.width());
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, c.sizes);
  if (c.executable == "own" && !c.sizes.empty()) {
    const QImage shown = icon.pixmap(48, 48).toImage();
    EXPECT_EQ(shown.pixelColor(24, 24), kMarker);
  }
  EXPECT_EQ(errors, "");
  EXPECT_EQ(reports_.str(), "");
  EXPECT_TRUE(CloseAndRelease(window));
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, WindowIconTest,
    ::testing::Values(
        IconCase{"TheBuiltBundle", "built", {}, {48, 128, 256}},
        IconCase{"OneSizeOfItsOwn", "own", {{"lumivox-48.png", true}}, {48}},
        IconCase{"NoIconFile", "own", {{"amber-alert.mp3", false}}, {}},
        IconCase{"NotAPicture", "own", {{"lumivox-48.png", false}, {"lumivox-128.png", false}}, {}},
        // The root has no parent folder, let alone a bundle.
        IconCase{"NoBundleAroundTheExecutable", "/", {}, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
