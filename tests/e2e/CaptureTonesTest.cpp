// The analysis the end-to-end tests hear the programme through: a capture split into tones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tests/support/Pcm.h"

namespace {

// Appends `frames` of a half-scale sine (or of silence, at 0 Hz) to interleaved stereo.
void Append(std::vector<int16_t>& stereo, double frequency, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / pcm::kRate;
    const auto sample = static_cast<int16_t>(16000 * std::sin(phase));
    stereo.push_back(sample);
    stereo.push_back(sample);
  }
}

// A stop ends the capture in the middle of a sound, wherever it falls in the last 20 ms
// window; the few periods that reach past the last whole window belong to that sound.
TEST(CaptureTonesTest, ASoundCutByTheEndOfTheCaptureIsOneTone) {
  constexpr size_t kWindow = pcm::kRate / 50;
  for (size_t tail = 0; tail < kWindow; ++tail) {
    std::vector<int16_t> stereo;
    Append(stereo, 880, pcm::kRate * 3 / 10);
    Append(stereo, 0, pcm::kRate / 200);
    Append(stereo, 440, 4 * kWindow + tail);
    const std::vector<pcm::Tone> tones = pcm::Capture(stereo).Tones({440, 660, 880});
    ASSERT_EQ(tones.size(), 2u) << "cut " << tail << " frames into a window";
    EXPECT_EQ(tones[0].frequency, 880);
    EXPECT_EQ(tones[1].frequency, 440);
    EXPECT_NEAR(tones[1].segment.Seconds(), 0.08 + static_cast<double>(tail) / pcm::kRate, 0.001);
  }
}

// Sounds played back to back with no silence between them part where the tone changes.
TEST(CaptureTonesTest, SoundsWithoutAGapPartWhereTheToneChanges) {
  std::vector<int16_t> stereo;
  Append(stereo, 880, pcm::kRate * 3 / 10);
  Append(stereo, 660, pcm::kRate * 3 / 10);
  Append(stereo, 880, pcm::kRate / 2);
  const std::vector<pcm::Tone> tones = pcm::Capture(stereo).Tones({440, 660, 880});
  ASSERT_EQ(tones.size(), 3u);
  const double expected[][2] = {{880, 0.3}, {660, 0.3}, {880, 0.5}};
  for (size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].frequency, expected[i][0]) << "tone " << i;
    EXPECT_NEAR(tones[i].segment.Seconds(), expected[i][1], 0.02) << "tone " << i;
  }
}

}  // namespace
