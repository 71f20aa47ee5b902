// The silences in a capture of the output (raw S16LE stereo at 44.1 kHz, as SDL's disk driver
// writes it) between the loud runs of the tones that the sound benchmarks play. Header-only,
// so that bench/compare-sound can copy it into an older checkout with the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

constexpr double kCaptureRate = 44100;
constexpr int kLoudThreshold = 160;  // 0.5% of full scale; the tones peak at half of it

// Silences (in frames) between the loud runs of the capture, in order.
inline std::vector<size_t> CaptureGaps(const std::filesystem::path& capture) {
  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::vector<size_t> gaps;
  bool seen = false;
  size_t last = 0;
  for (size_t frame = 0; frame * 4 + 3 < bytes.size(); ++frame) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + frame * 4);
    const auto left = static_cast<int16_t>(p[0] | (p[1] << 8));
    const auto right = static_cast<int16_t>(p[2] | (p[3] << 8));
    if (std::abs(left) < kLoudThreshold && std::abs(right) < kLoudThreshold) continue;
    // A zero crossing of the tone stays below the threshold for a frame or two.
    if (seen && frame - last > 6) gaps.push_back(frame - last - 1);
    seen = true;
    last = frame;
  }
  return gaps;
}

inline double FramesToMs(size_t frames) {
  return static_cast<double>(frames) * 1000.0 / kCaptureRate;
}
