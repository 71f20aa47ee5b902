/*
 * Finds fixtures in the source tree's tests/fixtures folder, reads whole files as bytes, and
 * spoils the middle of a fixture with noise that is the same on every run.
 */
#include "tests/support/Fixtures.h"

#include <fstream>
#include <iterator>
#include <random>

std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(LUMIVOX_SOURCE_DIR) / "tests" / "fixtures" / name;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SpoiltFixtureBytes(const std::string& name) {
  std::string bytes = ReadFileBytes(FixturePath(name));
  const size_t size = bytes.size();
  std::mt19937 rng(3);
  // For a 1,000-byte file, bytes 500 to 599 become noise.
  for (size_t i = size / 2; i < size * 6 / 10; ++i) bytes[i] = static_cast<char>(rng());
  return bytes;
}
