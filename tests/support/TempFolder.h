// Temporary folders for the tests and the benchmarks: a new, empty folder under the system's
// temporary folder, which the caller removes. Header only, so that the benchmarks that do not
// link the test support can use it too.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// A new folder named `prefix` and six random characters; an empty path when it cannot be made.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return std::filesystem::path(pattern);
}

// As MakeTempFolder, but throws std::runtime_error when the folder cannot be made.
inline std::filesystem::path MakeTempFolderOrThrow(const std::string& prefix) {
  std::filesystem::path folder = MakeTempFolder(prefix);
  if (folder.empty()) throw std::runtime_error("cannot make a temporary folder");
  return folder;
}
