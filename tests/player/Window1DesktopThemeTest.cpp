// The main window under the desktop's colour theme: whatever palette the desktop gives the
// application, every text of the window stands out from what is behind it, by the pixels of the
// grabbed window. The program's own colours (black labels, every other row F7F7F7) stay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/MenuBar1.h"
#include "framework/BevelButton.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/qt/RectControlImpl.h"
#include "framework/qt/WindowImpl.h"
#include "framework/runtime/Reporter.h"
#include "player/Window1.h"
#include "tests/support/Fixtures.h"
#include "tests/support/WindowFixture.h"

namespace fs = std::filesystem;

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(const QColor& c) {
  auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a piece of text looks like on the screen: the commonest colour of its area is what is
// behind it, and the pixel that stands out most from that is the text's own colour.
struct TextPixels {
  QColor background;
  QColor text;
  double contrast = 1;
};

std::ostream& operator<<(std::ostream& out, const TextPixels& t) {
  return out << t.text.name().toStdString() << " on " << t.background.name().toStdString() << ", "
             << t.contrast << ":1";
}

TextPixels ReadText(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000];
  }
  TextPixels result;
  if (counts.empty()) return result;
  const auto commonest =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  result.background = QColor(commonest->first);
  result.text = result.background;
  for (const auto& [rgb, count] : counts) {
    const double contrast = Contrast(QColor(rgb), result.background);
    if (contrast > result.contrast) {
      result.contrast = contrast;
      result.text = QColor(rgb);
    }
  }
  return result;
}

QPalette DarkPalette() {
  // A dark scheme as desktop colour themes give it: light text on near-black windows and
  // dark grey buttons.
  QPalette dark(QColor(0x45, 0x45, 0x45), QColor(0x2D, 0x2D, 0x2D));
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(group, QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(group, QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(group, QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(group, QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(group, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(group, QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
  }
  return dark;
}

struct ThemeCase {
  std::string name;
  bool dark;
};

void PrintTo(const ThemeCase& c, std::ostream* os) {
  *os << c.name;
}

class Window1DesktopThemeTest : public ::testing::TestWithParam<ThemeCase> {
 protected:
  void SetUp() override {
    KeepApplicationOpen();
    SetReportStream(&reports_);
    previousPalette_ = QApplication::palette();
    if (GetParam().dark) QApplication::setPalette(DarkPalette());
    root_ = fs::temp_directory_path() / ("lumivox-theme-" + std::to_string(getpid()));
    fs::create_directories(root_ / "music");
    fs::create_directories(root_ / "PSAs");
    for (const char* name : {"Alpha.mp3", "Bravo.mp3", "Charlie.mp3", "Delta.mp3", "Echo.mp3"}) {
      fs::copy_file(FixturePath("tone-440.mp3"), root_ / "music" / name);
    }
    for (const char* name : {"Keep Left.mp3", "No Parking.mp3"}) {
      fs::copy_file(FixturePath("tone-880.mp3"), root_ / "PSAs" / name);
    }
    previousFolder_ = fs::current_path();
    fs::current_path(root_);

    window_ = std::make_shared<Window1>();
    window_->Constructor();
    // Lit before the first tick, so the rotation leaves the lists' selection alone.
    window_->AlertButton(1)->Value(true);
    window_->MusicList()->ListIndex(3);
    ProcessEvents();
  }
  void TearDown() override {
    EXPECT_TRUE(CloseAndRelease(window_));
    MenuBar1::ReleaseInstance();
    QApplication::setPalette(previousPalette_);
    SetReportStream(nullptr);
    fs::current_path(previousFolder_);
    fs::remove_all(root_);
  }

  // A widget's rectangle in the grabbed frame's pixels.
  QRect InFrame(const QWidget& widget, const QRect& rect) const {
    const QPoint origin = widget.mapTo(Frame(), rect.topLeft());
    const QRectF scaled(QPointF(origin) * scale_, QSizeF(rect.size()) * scale_);
    return scaled.toAlignedRect();
  }
  QMainWindow* Frame() const { return WindowAccess::Of(*window_).frame.get(); }
  void Grab() {
    image_ = Frame()->grab().toImage();
    scale_ = image_.devicePixelRatio();
  }

  std::ostringstream reports_;
  QPalette previousPalette_;
  fs::path root_, previousFolder_;
  std::shared_ptr<Window1> window_;
  QImage image_;
  qreal scale_ = 1;
};

constexpr double kMinimumContrast = 4.5;

TEST_P(Window1DesktopThemeTest, EveryTextStandsOutAndTheProgramsColoursStay) {
  Grab();
  ASSERT_FALSE(image_.isNull());

  // The labels: black, on whatever is behind them.
  for (const auto& label : {window_->Label1(), window_->Label2(), window_->Label3(),
                            window_->Label4(), window_->PlayingLabel()}) {
    auto* widget = qobject_cast<QLabel*>(ControlWidget(*label));
    ASSERT_NE(widget, nullptr);
    SCOPED_TRACE(widget->text().toStdString());
    ASSERT_FALSE(widget->text().isEmpty());
    const TextPixels text = ReadText(image_, InFrame(*widget, widget->rect()));
    EXPECT_GE(text.contrast, kMinimumContrast) << text;
    EXPECT_EQ(text.text, QColor(Qt::black)) << text;
  }

  // The list rows, shaded and not, and the selected one. Inset from the row's edges, where the
  // selection and focus frames are drawn.
  for (const auto& list : {window_->MusicList(), window_->PSAList()}) {
    auto* view = qobject_cast<QAbstractItemView*>(ControlWidget(*list));
    ASSERT_NE(view, nullptr);
    for (int32_t row = 0; row < list->ListCount(); ++row) {
      SCOPED_TRACE(list->Cell(row, 0));
      const QRect cell = view->visualRect(view->model()->index(row, 0));
      ASSERT_FALSE(cell.isEmpty());
      const TextPixels text =
          ReadText(image_, InFrame(*view->viewport(), cell.adjusted(3, 2, -3, -2)));
      EXPECT_GE(text.contrast, kMinimumContrast) << text;
      if (row != list->ListIndex() && row % 2 == 0) {
        EXPECT_EQ(text.background, QColor(0xF7, 0xF7, 0xF7)) << text;
      }
    }
  }
  EXPECT_EQ(window_->MusicList()->ListIndex(), 3);

  // The alert buttons, the lit one among them: the caption's own box, clear of the bevel.
  for (int32_t index = 0; index < 3; ++index) {
    auto* button = qobject_cast<QPushButton*>(ControlWidget(*window_->AlertButton(index)));
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_EQ(button->isChecked(), index == 1);
    QRect caption = button->fontMetrics().boundingRect(button->text()).adjusted(-2, -2, 2, 2);
    caption.moveCenter(button->rect().center());
    const TextPixels text = ReadText(image_, InFrame(*button, caption));
    EXPECT_GE(text.contrast, kMinimumContrast) << text;
  }
  EXPECT_EQ(reports_.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Themes, Window1DesktopThemeTest,
                         ::testing::Values(ThemeCase{"Light", false}, ThemeCase{"Dark", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
