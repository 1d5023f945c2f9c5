#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "CPictureHeader.h"
#include "CString.h"
#include "CTgaImageDecoder.h"
#include "WinTypes.h"

// Reads a picture file into blue-green-red pixels in two steps, so that
// what it would cost is known before anything is decoded: Open reads the
// file and its header and refuses a picture larger than any decoder here
// may work on; Decode decodes it with the decoder of its format, which the
// header's signature chose: BMP and TGA by the program's own decoders, PNG
// by libpng and JPEG by libjpeg, each held to the size its header gave. No
// other format is decoded.
class CPictureDecoder {
 public:
  // The largest picture decoded, in pixels, whatever its format.
  static constexpr uint64_t kMaxPixels = CTgaImageDecoder::kMaxPixels;
  // The most a decoder may hold at once for one picture (CPictureHeader::
  // GetDecodeBytes).
  static constexpr uint64_t kMaxDecodeBytes = uint64_t{192} << 20;

  // Reads the file (through our file class, which opens only regular files:
  // OpenCV would wait for ever on a FIFO named like an image) and its
  // header. False, with why it failed (a phrase) in *why when given: the
  // file cannot be read or is empty, is no picture in a format this program
  // reads (or carries the signature of another format too), or is larger
  // than it decodes.
  bool Open(const CString& path, CString* why = nullptr);
  // The header read by Open.
  const CPictureHeader& GetHeader() const { return m_header; }
  // Decodes the picture Open read and lets its file bytes go: 8-bit
  // blue-green-red triples, the bottom row first, rows packed. Orientation
  // tags are ignored: the pixels show as stored. Empty, with why, when it
  // does not decode as the picture its header said.
  cv::Mat Decode(CString* why = nullptr);

 private:
  std::vector<BYTE> m_bytes;
  CPictureHeader m_header;
};
