#pragma once

#include <cstddef>
#include <cstdint>

#include "CString.h"
#include "WinTypes.h"

// What the header of a picture file says before any pixel is decoded: its
// format, its size, and how many bytes its decoder works with at most for
// each pixel. The picture decoders allocate what a header asks for, and a
// small file can ask for gigabytes, so a picture is decoded only once its
// header has been read here and found within bounds.
//
// The formats are those the program decodes with a decoder of the format's
// own: BMP, PNG and JPEG, told by their signatures, and TGA, which has no
// signature and is taken only where no signature is. A file that carries
// the signature of any other format an image library reads (TIFF, JPEG 2000,
// DICOM, WebP, ...), or the signatures of two formats at once, is refused by
// its signatures alone, so that no decoder but the one its format names is
// ever given it. A file whose header cannot be read is none of them.
class CPictureHeader {
 public:
  // The formats read.
  enum class Kind { kBmp, kPng, kJpeg, kTga };

  // Reads the header from the file's first bytes (the whole file may be
  // given). False, leaving *header untouched, when the bytes start no
  // picture of a format read here or its header is cut short or says
  // nothing sensible (a side of 0 or less). Where the file is refused for
  // what it is (the signature of a format not read here, or of two formats,
  // or a BMP that holds another format's picture), why, when given, says so
  // (a phrase); it is empty otherwise.
  static bool Read(const BYTE* data, size_t size, CPictureHeader* header, CString* why = nullptr);

  Kind GetKind() const { return m_kind; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  uint64_t GetPixels() const { return static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_height); }
  // The format's usual name for a person ("PNG", "TGA", ...).
  const char* GetFormatName() const { return m_formatName; }
  // The extension a file of the format is named with, without its dot, in
  // lower case ("png", "jpg", "tga", ...).
  const char* GetExtension() const { return m_extension; }
  // Whether a file name's extension (without its dot, any letter case) is
  // one a file of this format goes by.
  bool IsExtensionOfFormat(const CString& extension) const;
  // The most the decoder holds while it decodes the picture into
  // blue-green-red bytes: the result and whatever the format makes it keep
  // besides (a progressive JPEG's coefficients).
  uint64_t GetDecodeBytes() const {
    // A header can ask for so much that the product would wrap.
    return GetPixels() > UINT64_MAX / m_decodeBytesPerPixel ? UINT64_MAX
                                                            : GetPixels() * m_decodeBytesPerPixel;
  }

 private:
  Kind m_kind = Kind::kTga;
  int m_width = 0;
  int m_height = 0;
  const char* m_formatName = "";
  const char* m_extension = "";
  const char* m_otherExtensions = "";  // blank-separated
  uint64_t m_decodeBytesPerPixel = 3;
};
