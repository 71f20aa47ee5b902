// An ID3v2.3 tag as music files carry them in front of their audio: one attached picture (cover
// art) of whatever size makes the whole tag `bytes` long. For the tests and the benchmarks,
// which put it in front of an MP3 file's frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string Id3v2TagWithPicture(size_t bytes) {
  const std::string pictureHead = std::string("\0image/jpeg\0\x03\0", 14);
  const size_t headers = 10 + 10 + pictureHead.size();
  const size_t picture = bytes > headers ? bytes - headers : 0;
  const size_t body = 10 + pictureHead.size() + picture;  // everything after the tag header
  const size_t frame = pictureHead.size() + picture;      // everything after the frame header
  std::string tag = "ID3";
  tag += std::string("\x03\x00\x00", 3);  // version 2.3, no flags
  for (int shift = 21; shift >= 0; shift -= 7) {
    tag += static_cast<char>((body >> shift) & 0x7f);  // the size in 7-bit bytes
  }
  tag += "APIC";
  for (int shift = 24; shift >= 0; shift -= 8) tag += static_cast<char>((frame >> shift) & 0xff);
  tag += std::string(2, '\0');  // frame flags
  tag += pictureHead;
  // Picture bytes below 0x80: nothing in them looks like the start of an MPEG frame.
  uint32_t state = 12345;
  while (tag.size() < bytes) {
    state = state * 1103515245u + 12345u;
    tag += static_cast<char>((state >> 16) & 0x7f);
  }
  return tag;
}
