// The committed test fixtures (tests/fixtures in the source tree, made by
// scripts/make-fixtures) and whole-file reads for tests.
#pragma once

#include <filesystem>
#include <string>

// The path of the fixture `name` in the source tree; the file need not exist.
std::filesystem::path FixturePath(const std::string& name);

// Every byte of the file, unchanged; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// The fixture's bytes with those from half to six tenths of the way replaced by noise: the
// first frames of an MP3 spoilt so still decode cleanly, and its decoding fails half-way.
std::string SpoiltFixtureBytes(const std::string& name);
