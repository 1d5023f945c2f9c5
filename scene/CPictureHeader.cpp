#include "CPictureHeader.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "CTgaImageDecoder.h"

namespace {

struct Format {
  CPictureHeader::Kind kind;
  const char* name;
  const char* extension;
  const char* others;  // further extensions, blank-separated
};

const Format kBmp = {CPictureHeader::Kind::kBmp, "BMP", "bmp", "dib"};
const Format kJpeg = {CPictureHeader::Kind::kJpeg, "JPEG", "jpg", "jpeg jpe jfif"};
const Format kPng = {CPictureHeader::Kind::kPng, "PNG", "png", ""};
const Format kTga = {CPictureHeader::Kind::kTga, "TGA", "tga", "targa icb vda vst"};

// What a format's reader found: the size and the decoder's bytes a pixel.
struct Found {
  const Format* format = nullptr;
  int64_t width = 0;
  int64_t height = 0;
  uint64_t bytesPerPixel = 3;
  // Why a file that starts as a picture of the format is none, for a
  // person; empty unless the reader says so.
  std::string refusal;
};

// The bytes of a file, read with every access checked against its end.
class Bytes {
 public:
  Bytes(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
  size_t Size() const { return m_size; }
  bool Has(size_t at, size_t count) const { return at <= m_size && count <= m_size - at; }
  bool Starts(const char* text, size_t at = 0) const {
    const size_t n = std::strlen(text);
    return Has(at, n) && std::memcmp(m_data + at, text, n) == 0;
  }
  bool StartsBytes(const unsigned char* bytes, size_t n, size_t at = 0) const {
    return Has(at, n) && std::memcmp(m_data + at, bytes, n) == 0;
  }
  BYTE At(size_t at) const { return m_data[at]; }
  uint64_t Big(size_t at, size_t n) const {
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) value = (value << 8) | m_data[at + i];
    return value;
  }
  uint64_t Little(size_t at, size_t n) const {
    uint64_t value = 0;
    for (size_t i = n; i > 0; --i) value = (value << 8) | m_data[at + i - 1];
    return value;
  }

 private:
  const BYTE* m_data;
  size_t m_size;
};

bool ReadBmp(const Bytes& b, Found* found) {
  if (!b.Starts("BM") || !b.Has(14, 4)) return false;
  const uint64_t infoSize = b.Little(14, 4);
  if (infoSize == 12) {
    if (!b.Has(18, 4)) return false;
    found->width = static_cast<int64_t>(b.Little(18, 2));
    found->height = static_cast<int64_t>(b.Little(20, 2));
  } else {
    if (!b.Has(18, 16)) return false;
    found->width = static_cast<int32_t>(b.Little(18, 4));
    // A negative height stores the top row first.
    found->height = std::llabs(static_cast<int32_t>(b.Little(22, 4)));
    // A bitmap of the Windows kind may hold a whole JPEG or PNG file as its
    // pixels; an OS/2 one of 64 bytes counts its methods otherwise.
    const uint64_t compression = b.Little(30, 4);
    if (infoSize != 64 && (compression == 4 || compression == 5))
      found->refusal = std::string("it is a BMP file that holds a ") + (compression == 4 ? "JPEG" : "PNG") +
                       " picture, which this program does not read from a BMP file";
  }
  found->format = &kBmp;
  // Decoded straight into the result.
  found->bytesPerPixel = 3;
  return true;
}

bool IsStartOfFrame(BYTE marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJpeg(const Bytes& b, Found* found) {
  static const unsigned char kStart[] = {0xFF, 0xD8, 0xFF};
  if (!b.StartsBytes(kStart, sizeof kStart)) return false;
  // The segments up to the first frame header, as the decoder reads them.
  size_t at = 2;
  for (;;) {
    if (!b.Has(at, 1) || b.At(at) != 0xFF) return false;
    while (b.Has(at, 1) && b.At(at) == 0xFF) ++at;
    if (!b.Has(at, 1)) return false;
    const BYTE marker = b.At(at++);
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the data
    if (!b.Has(at, 2)) return false;
    const size_t length = static_cast<size_t>(b.Big(at, 2));
    if (length < 2) return false;
    if (IsStartOfFrame(marker)) {
      if (length < 8 || !b.Has(at, 8)) return false;
      found->height = static_cast<int64_t>(b.Big(at + 3, 2));
      found->width = static_cast<int64_t>(b.Big(at + 5, 2));
      const uint64_t components = b.At(at + 7);
      found->format = &kJpeg;
      // A progressive or multi-scan picture keeps every component's
      // coefficients, two bytes each, until its last scan.
      found->bytesPerPixel = 3 + 2 * components;
      return true;
    }
    at += length;
  }
}

bool ReadPng(const Bytes& b, Found* found) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!b.StartsBytes(kSignature, sizeof kSignature)) return false;
  if (!b.Starts("IHDR", 12) || !b.Has(16, 8)) return false;
  found->format = &kPng;
  found->width = static_cast<int64_t>(b.Big(16, 4));
  found->height = static_cast<int64_t>(b.Big(20, 4));
  // libpng reads a row at a time into the result.
  found->bytesPerPixel = 4;
  return true;
}

bool ReadTga(const Bytes& b, const BYTE* data, Found* found) {
  if (!CTgaImageDecoder::HasTgaHeader(data, b.Size())) return false;
  found->format = &kTga;
  found->width = static_cast<int64_t>(b.Little(12, 2));
  found->height = static_cast<int64_t>(b.Little(14, 2));
  found->bytesPerPixel = 3;
  return true;
}

// The signatures of the formats an image library may tell a file by, the
// formats read here among them: a file is read only when it carries the
// signature of the one format it is read as, and of no other, so that no
// reader but that format's is ever given it.
struct Signature {
  const char* name;
  bool (*matches)(const Bytes& b);
  bool read;  // a format read here
};

// What a person is told this program reads.
const char kFormatsRead[] = "BMP, PNG, JPEG and TGA";

bool IsBmpSignature(const Bytes& b) { return b.Starts("BM"); }
bool IsJpegSignature(const Bytes& b) {
  static const unsigned char kStart[] = {0xFF, 0xD8, 0xFF};
  return b.StartsBytes(kStart, sizeof kStart);
}
bool IsPngSignature(const Bytes& b) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.StartsBytes(kSignature, sizeof kSignature);
}
bool IsTiffSignature(const Bytes& b) {
  // Classic and big TIFF, in either byte order.
  static const unsigned char kForms[][4] = {
      {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43}};
  for (const unsigned char* form : kForms)
    if (b.StartsBytes(form, 4)) return true;
  return false;
}
bool IsJpeg2000Signature(const Bytes& b) {
  static const unsigned char kCodestream[] = {0xFF, 0x4F, 0xFF, 0x51};
  static const unsigned char kBoxes[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', '\r', '\n', 0x87, '\n'};
  return b.StartsBytes(kCodestream, sizeof kCodestream) || b.StartsBytes(kBoxes, sizeof kBoxes);
}
bool IsDicomSignature(const Bytes& b) { return b.Starts("DICM", 128); }
bool IsWebPSignature(const Bytes& b) { return b.Starts("RIFF") && b.Starts("WEBP", 8); }
bool IsExrSignature(const Bytes& b) {
  static const unsigned char kMagic[] = {0x76, 0x2F, 0x31, 0x01};
  return b.StartsBytes(kMagic, sizeof kMagic);
}
bool IsHdrSignature(const Bytes& b) { return b.Starts("#?RGBE") || b.Starts("#?RADIANCE"); }
bool IsSunRasterSignature(const Bytes& b) {
  static const unsigned char kMagic[] = {0x59, 0xA6, 0x6A, 0x95};
  return b.StartsBytes(kMagic, sizeof kMagic);
}
bool IsPortableSignature(const Bytes& b) {
  // PBM, PGM, PPM, PAM and PFM: "P", a kind, a blank.
  if (!b.Has(0, 3) || b.At(0) != 'P' || !std::isspace(b.At(2))) return false;
  return (b.At(1) >= '1' && b.At(1) <= '7') || b.At(1) == 'F' || b.At(1) == 'f';
}
bool IsGifSignature(const Bytes& b) { return b.Starts("GIF87a") || b.Starts("GIF89a"); }
bool IsIsoMediaSignature(const Bytes& b) { return b.Starts("ftyp", 4); }

const Signature kSignatures[] = {
    {"BMP", IsBmpSignature, true},
    {"JPEG", IsJpegSignature, true},
    {"PNG", IsPngSignature, true},
    {"TIFF", IsTiffSignature, false},
    {"JPEG 2000", IsJpeg2000Signature, false},
    {"DICOM", IsDicomSignature, false},
    {"WebP", IsWebPSignature, false},
    {"OpenEXR", IsExrSignature, false},
    {"Radiance HDR", IsHdrSignature, false},
    {"Sun raster", IsSunRasterSignature, false},
    {"PBM, PGM, PPM, PAM or PFM", IsPortableSignature, false},
    {"GIF", IsGifSignature, false},
    {"HEIF or AVIF", IsIsoMediaSignature, false},
};

bool HasWord(const char* words, const std::string& word) {
  const std::string list = std::string(" ") + words + " ";
  return !word.empty() && list.find(" " + word + " ") != std::string::npos;
}

}  // namespace

bool CPictureHeader::Read(const BYTE* data, size_t size, CPictureHeader* header, CString* why) {
  if (why) why->Empty();
  if (!data) return false;
  const Bytes bytes(data, size);
  std::string signatures;
  int signatureCount = 0;
  bool readHere = true;
  for (const Signature& signature : kSignatures) {
    if (!signature.matches(bytes)) continue;
    signatures += std::string(signatureCount == 0 ? "" : " and ") + signature.name;
    ++signatureCount;
    readHere = readHere && signature.read;
  }
  // A TGA header counts as a signature beside another format's.
  if (signatureCount > 0 && !readHere && CTgaImageDecoder::HasTgaHeader(data, size)) {
    signatures = "TGA and " + signatures;
    ++signatureCount;
  }
  if (signatureCount > 1) {
    if (why)
      *why = ("it carries the signatures of " + signatures +
              " files at once, and a file that could be read as two formats is not read")
                 .c_str();
    return false;
  }
  if (!readHere) {
    if (why)
      *why = ("its format is " + signatures + ", which this program does not read; it reads " + kFormatsRead +
              " pictures")
                 .c_str();
    return false;
  }
  Found found;
  // The format is told by its signature; TGA, which has none, only by a
  // header whose every field makes sense, and only where no signature is.
  const bool read = ReadBmp(bytes, &found) || ReadJpeg(bytes, &found) || ReadPng(bytes, &found) ||
                    (signatureCount == 0 && ReadTga(bytes, data, &found));
  if (read && !found.refusal.empty()) {
    if (why) *why = found.refusal.c_str();
    return false;
  }
  constexpr int64_t kLargestSide = std::numeric_limits<int>::max();
  if (!read || !found.format || found.width <= 0 || found.height <= 0 || found.width > kLargestSide ||
      found.height > kLargestSide)
    return false;
  header->m_kind = found.format->kind;
  header->m_width = static_cast<int>(found.width);
  header->m_height = static_cast<int>(found.height);
  header->m_formatName = found.format->name;
  header->m_extension = found.format->extension;
  header->m_otherExtensions = found.format->others;
  header->m_decodeBytesPerPixel = found.bytesPerPixel;
  return true;
}

bool CPictureHeader::IsExtensionOfFormat(const CString& extension) const {
  std::string lower = extension.str();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == m_extension || HasWord(m_otherExtensions, lower);
}
