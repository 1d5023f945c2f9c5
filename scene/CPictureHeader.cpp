#include "CPictureHeader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "CTgaImageDecoder.h"

namespace {

struct Format {
  const char* name;
  const char* extension;
  const char* others;  // further extensions, blank-separated
};

const Format kBmp = {"BMP", "bmp", "dib"};
const Format kHdr = {"Radiance HDR", "hdr", "pic"};
const Format kJpeg = {"JPEG", "jpg", "jpeg jpe jfif"};
const Format kWebP = {"WebP", "webp", ""};
const Format kSunRaster = {"Sun raster", "ras", "sr"};
const Format kPbm = {"PBM", "pbm", "pnm"};
const Format kPgm = {"PGM", "pgm", "pnm"};
const Format kPpm = {"PPM", "ppm", "pnm"};
const Format kPfm = {"PFM", "pfm", ""};
const Format kTiff = {"TIFF", "tif", "tiff"};
const Format kPng = {"PNG", "png", ""};
const Format kJp2 = {"JPEG 2000", "jp2", "j2k j2c jpf jpx"};
const Format kJ2k = {"JPEG 2000", "j2k", "jp2 j2c jpf jpx"};
const Format kExr = {"OpenEXR", "exr", ""};
const Format kPam = {"PAM", "pam", ""};
const Format kTga = {"TGA", "tga", "targa icb vda vst"};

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

bool IsBlank(BYTE c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The numbers of a text header (PBM, PGM, PPM, PFM): blanks and '#' comments
// to the end of their line between them.
class TextNumbers {
 public:
  TextNumbers(const Bytes& bytes, size_t at) : m_bytes(bytes), m_at(at) {}
  // The next token as text, at most 32 characters; empty at the end.
  std::string Next() {
    while (m_bytes.Has(m_at, 1)) {
      const BYTE c = m_bytes.At(m_at);
      if (c == '#') {
        while (m_bytes.Has(m_at, 1) && m_bytes.At(m_at) != '\n' && m_bytes.At(m_at) != '\r') ++m_at;
      } else if (IsBlank(c)) {
        ++m_at;
      } else {
        break;
      }
    }
    std::string token;
    while (m_bytes.Has(m_at, 1) && !IsBlank(m_bytes.At(m_at)) && m_bytes.At(m_at) != '#' && token.size() < 32)
      token += static_cast<char>(m_bytes.At(m_at++));
    return token;
  }
  // The next token as a whole number; -1 when it is none.
  int64_t NextNumber() {
    const std::string token = Next();
    if (token.empty() || token.size() > 10 ||
        !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return -1;
    return std::strtoll(token.c_str(), nullptr, 10);
  }

 private:
  const Bytes& m_bytes;
  size_t m_at;
};

bool ReadBmp(const Bytes& b, Found* found) {
  if (!b.Starts("BM") || !b.Has(14, 4)) return false;
  const uint64_t infoSize = b.Little(14, 4);
  if (infoSize == 12) {
    if (!b.Has(18, 4)) return false;
    found->width = static_cast<int64_t>(b.Little(18, 2));
    found->height = static_cast<int64_t>(b.Little(20, 2));
  } else {
    if (!b.Has(18, 8)) return false;
    found->width = static_cast<int32_t>(b.Little(18, 4));
    // A negative height stores the top row first.
    found->height = std::llabs(static_cast<int32_t>(b.Little(22, 4)));
  }
  found->format = &kBmp;
  found->bytesPerPixel = 4;
  return true;
}

bool ReadHdr(const Bytes& b, Found* found) {
  if (!b.Starts("#?RGBE") && !b.Starts("#?RADIANCE")) return false;
  // Lines of settings up to an empty one, then the size line; the decoder
  // reads only the usual orientation.
  constexpr size_t kLongestHeader = 64 * 1024;
  const size_t end = std::min(b.Size(), kLongestHeader);
  size_t at = 0;
  while (at + 1 < end && !(b.At(at) == '\n' && b.At(at + 1) == '\n')) ++at;
  if (at + 1 >= end) return false;
  at += 2;
  std::string line;
  while (at < end && b.At(at) != '\n' && line.size() < 64) line += static_cast<char>(b.At(at++));
  int height = 0;
  int width = 0;
  if (std::sscanf(line.c_str(), "-Y %d +X %d", &height, &width) != 2) return false;
  found->format = &kHdr;
  found->width = width;
  found->height = height;
  // Decoded to floats first.
  found->bytesPerPixel = 3 + 12;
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

bool ReadWebP(const Bytes& b, Found* found) {
  if (!b.Starts("RIFF") || !b.Starts("WEBP", 8)) return false;
  if (b.Starts("VP8 ", 12)) {
    static const unsigned char kFrameStart[] = {0x9D, 0x01, 0x2A};
    if (!b.StartsBytes(kFrameStart, sizeof kFrameStart, 23) || !b.Has(26, 4)) return false;
    found->width = static_cast<int64_t>(b.Little(26, 2) & 0x3FFF);
    found->height = static_cast<int64_t>(b.Little(28, 2) & 0x3FFF);
  } else if (b.Starts("VP8L", 12)) {
    if (!b.Has(20, 5) || b.At(20) != 0x2F) return false;
    const uint64_t bits = b.Little(21, 4);
    found->width = static_cast<int64_t>((bits & 0x3FFF) + 1);
    found->height = static_cast<int64_t>(((bits >> 14) & 0x3FFF) + 1);
  } else if (b.Starts("VP8X", 12)) {
    if (!b.Has(24, 6)) return false;
    found->width = static_cast<int64_t>(b.Little(24, 3) + 1);
    found->height = static_cast<int64_t>(b.Little(27, 3) + 1);
  } else {
    return false;
  }
  found->format = &kWebP;
  // The library decodes into colour words of its own, with alpha, first.
  found->bytesPerPixel = 3 + 4 + 4;
  return true;
}

bool ReadSunRaster(const Bytes& b, Found* found) {
  static const unsigned char kMagic[] = {0x59, 0xA6, 0x6A, 0x95};
  if (!b.StartsBytes(kMagic, sizeof kMagic) || !b.Has(4, 8)) return false;
  found->format = &kSunRaster;
  found->width = static_cast<int64_t>(b.Big(4, 4));
  found->height = static_cast<int64_t>(b.Big(8, 4));
  found->bytesPerPixel = 4;
  return true;
}

bool ReadPortable(const Bytes& b, Found* found) {
  if (!b.Has(0, 3) || b.At(0) != 'P' || !IsBlank(b.At(2))) return false;
  const BYTE kind = b.At(1);
  if (kind == 'F' || kind == 'f') {
    TextNumbers numbers(b, 2);
    found->width = numbers.NextNumber();
    found->height = numbers.NextNumber();
    found->format = &kPfm;
    found->bytesPerPixel = 3 + 12;  // read as floats first
    return true;
  }
  if (kind == '7') {
    // PAM: "WIDTH", "HEIGHT", "DEPTH" ... up to "ENDHDR".
    TextNumbers tokens(b, 2);
    int64_t depth = 1;
    bool ended = false;
    for (int i = 0; i < 64 && !ended; ++i) {
      const std::string token = tokens.Next();
      if (token.empty()) return false;
      ended = token == "ENDHDR";
      if (token == "WIDTH") found->width = tokens.NextNumber();
      if (token == "HEIGHT") found->height = tokens.NextNumber();
      if (token == "DEPTH") depth = tokens.NextNumber();
    }
    // A header that runs on could give the decoder another size later on.
    if (!ended) return false;
    // The decoder keeps a row of every channel; a picture has at most four.
    if (depth < 1 || depth > 4) return false;
    found->format = &kPam;
    found->bytesPerPixel = 4;
    return true;
  }
  if (kind < '1' || kind > '6') return false;
  TextNumbers numbers(b, 2);
  found->width = numbers.NextNumber();
  found->height = numbers.NextNumber();
  found->format = (kind == '1' || kind == '4') ? &kPbm : (kind == '2' || kind == '5') ? &kPgm : &kPpm;
  found->bytesPerPixel = 4;
  return true;
}

// TIFF's first directory: width, height, samples a pixel and bits a sample.
bool ReadTiff(const Bytes& b, Found* found) {
  const bool little = b.Starts("II");
  if (!little && !b.Starts("MM")) return false;
  if (!b.Has(2, 2)) return false;
  auto read = [&](size_t at, size_t n) { return little ? b.Little(at, n) : b.Big(at, n); };
  const uint64_t kind = read(2, 2);
  const bool big = kind == 43;
  if (kind != 42 && !big) return false;
  const size_t offsetBytes = big ? 8 : 4;
  const size_t countBytes = big ? 8 : 2;
  const size_t entryBytes = big ? 20 : 12;
  const size_t valueAt = big ? 12 : 8;
  const size_t firstAt = big ? 8 : 4;
  if (!b.Has(firstAt, offsetBytes)) return false;
  const uint64_t directory = read(firstAt, offsetBytes);
  if (directory > b.Size() || !b.Has(static_cast<size_t>(directory), countBytes)) return false;
  const uint64_t entries = read(static_cast<size_t>(directory), countBytes);
  const size_t first = static_cast<size_t>(directory) + countBytes;
  uint64_t samples = 1;
  uint64_t bits = 1;
  bool widthGiven = false, heightGiven = false, bitsGiven = false, samplesGiven = false;
  for (uint64_t i = 0; i < entries; ++i) {
    if (i > (b.Size() - first) / entryBytes) return false;
    const size_t at = first + static_cast<size_t>(i) * entryBytes;
    if (!b.Has(at, entryBytes)) return false;
    const uint64_t tag = read(at, 2);
    bool* given = tag == 256   ? &widthGiven
                  : tag == 257 ? &heightGiven
                  : tag == 258 ? &bitsGiven
                  : tag == 277 ? &samplesGiven
                               : nullptr;
    // A tag given twice counts as the decoder counts it: the first time,
    // whatever its type.
    if (!given || *given) continue;
    *given = true;
    const uint64_t type = read(at + 2, 2);
    const uint64_t count = read(at + 4, big ? 8 : 4);
    // The whole-number types, signed or not; one value that does not fit
    // the entry lies at the offset it holds (bits a sample are given once
    // per sample). A size given in any other way, or below 0, is none.
    const size_t size = (type == 1 || type == 6)                   ? 1
                        : (type == 3 || type == 8)                 ? 2
                        : (type == 4 || type == 9 || type == 13)   ? 4
                        : (type == 16 || type == 17 || type == 18) ? 8
                                                                   : 0;
    if (size == 0 || count == 0) {
      if (tag == 256 || tag == 257) return false;
      continue;
    }
    size_t value = at + valueAt;
    if (count > offsetBytes / size) {
      const uint64_t offset = read(at + valueAt, offsetBytes);
      if (offset > b.Size() || !b.Has(static_cast<size_t>(offset), size)) return false;
      value = static_cast<size_t>(offset);
    }
    uint64_t number = read(value, size);
    const bool isSigned = type == 6 || type == 8 || type == 9 || type == 17;
    if (isSigned && (number >> (size * 8 - 1)) != 0) {
      if (tag == 256 || tag == 257) return false;
      continue;
    }
    number = std::min<uint64_t>(number, INT64_MAX);
    if (tag == 256) found->width = static_cast<int64_t>(number);
    if (tag == 257) found->height = static_cast<int64_t>(number);
    if (tag == 258) bits = number;
    if (tag == 277) samples = number;
  }
  found->format = &kTiff;
  // The decoder reads a strip or tile of the stored samples, at most the
  // whole picture, as 32-bit colour words when it cannot read the samples
  // themselves.
  const uint64_t sampleBytes = std::min<uint64_t>((bits + 7) / 8, 8);
  found->bytesPerPixel = 3 + std::max<uint64_t>(4, std::min<uint64_t>(samples, 1024) * sampleBytes);
  return true;
}

bool ReadPng(const Bytes& b, Found* found) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!b.StartsBytes(kSignature, sizeof kSignature)) return false;
  if (!b.Starts("IHDR", 12) || !b.Has(16, 8)) return false;
  found->format = &kPng;
  found->width = static_cast<int64_t>(b.Big(16, 4));
  found->height = static_cast<int64_t>(b.Big(20, 4));
  found->bytesPerPixel = 4;
  return true;
}

// JPEG 2000: the decoder keeps every sample as a 32-bit number, in the
// picture and in the tile it decodes.
uint64_t Jpeg2000BytesPerPixel(uint64_t components) { return 3 + 8 * components; }

// A JPEG 2000 code stream's size marker, which the decoder sizes the picture
// by: it follows the start marker at once. The picture spans the reference
// grid from its offset to its far edge.
bool ReadCodestreamSize(const Bytes& b, size_t at, Found* found) {
  static const unsigned char kStart[] = {0xFF, 0x4F, 0xFF, 0x51};
  if (!b.StartsBytes(kStart, sizeof kStart, at) || !b.Has(at + 8, 34)) return false;
  const uint64_t right = b.Big(at + 8, 4), bottom = b.Big(at + 12, 4);
  const uint64_t left = b.Big(at + 16, 4), top = b.Big(at + 20, 4);
  if (left >= right || top >= bottom) return false;
  found->width = static_cast<int64_t>(right - left);
  found->height = static_cast<int64_t>(bottom - top);
  found->bytesPerPixel = Jpeg2000BytesPerPixel(b.Big(at + 40, 2));
  return true;
}

bool ReadJpeg2000(const Bytes& b, Found* found) {
  static const unsigned char kBoxes[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', '\r', '\n', 0x87, '\n'};
  if (ReadCodestreamSize(b, 0, found)) {
    found->format = &kJ2k;
    return true;
  }
  if (!b.StartsBytes(kBoxes, sizeof kBoxes)) return false;
  // The boxes up to the code stream box. The header box's image header
  // gives a size too, but the decoder goes by the code stream's: where the
  // two differ, a picture that the header box says is small could decode
  // as a large one.
  bool boxSized = false;
  int64_t boxWidth = 0, boxHeight = 0;
  size_t at = sizeof kBoxes;
  for (int box = 0; box < 64 && b.Has(at, 8); ++box) {
    uint64_t length = b.Big(at, 4);
    size_t header = 8;
    if (length == 1) {
      if (!b.Has(at, 16)) return false;
      length = b.Big(at + 8, 8);
      header = 16;
    } else if (length == 0) {
      length = b.Size() - at;
    }
    if (length < header || length > b.Size() - at) return false;
    const size_t content = at + header;
    if (b.Starts("jp2h", at + 4) && !boxSized) {
      if (!b.Starts("ihdr", content + 4) || !b.Has(content + 8, 8)) return false;
      boxHeight = static_cast<int64_t>(b.Big(content + 8, 4));
      boxWidth = static_cast<int64_t>(b.Big(content + 12, 4));
      boxSized = true;
    }
    if (b.Starts("jp2c", at + 4)) {
      if (!boxSized || !ReadCodestreamSize(b, content, found)) return false;
      found->format = &kJp2;
      if (boxWidth != found->width || boxHeight != found->height) {
        found->refusal = "its JPEG 2000 header gives it " + std::to_string(boxWidth) + " x " +
                         std::to_string(boxHeight) + " pixels and its image data " +
                         std::to_string(found->width) + " x " + std::to_string(found->height);
      }
      return true;
    }
    at += static_cast<size_t>(length);
  }
  return false;
}

bool ReadExr(const Bytes& b, Found* found) {
  static const unsigned char kMagic[] = {0x76, 0x2F, 0x31, 0x01};
  if (!b.StartsBytes(kMagic, sizeof kMagic)) return false;
  // Attributes: a name, a type name (each ending in a zero byte), a 32-bit
  // size and the value; an empty name ends them.
  size_t at = 8;
  auto text = [&](std::string* out) {
    out->clear();
    while (b.Has(at, 1) && b.At(at) != 0 && out->size() < 256) *out += static_cast<char>(b.At(at++));
    if (!b.Has(at, 1) || b.At(at) != 0) return false;
    ++at;
    return true;
  };
  bool sized = false;
  uint64_t channels = 4;
  for (int attribute = 0; attribute < 1024; ++attribute) {
    std::string name;
    std::string type;
    if (!text(&name)) return false;
    if (name.empty()) break;
    if (!text(&type) || !b.Has(at, 4)) return false;
    const uint64_t size = b.Little(at, 4);
    at += 4;
    if (size > b.Size() - at) return false;
    if (name == "dataWindow" && type == "box2i" && size >= 16) {
      const int64_t left = static_cast<int32_t>(b.Little(at, 4));
      const int64_t top = static_cast<int32_t>(b.Little(at + 4, 4));
      const int64_t right = static_cast<int32_t>(b.Little(at + 8, 4));
      const int64_t bottom = static_cast<int32_t>(b.Little(at + 12, 4));
      found->width = right - left + 1;
      found->height = bottom - top + 1;
      sized = true;
    }
    if (name == "channels" && type == "chlist") {
      // Each channel: its name, then 16 bytes; a zero byte ends the list.
      uint64_t count = 0;
      for (size_t c = at; c < at + size && b.At(c) != 0; ++count) {
        while (c < at + size && b.At(c) != 0) ++c;
        c += 1 + 16;
      }
      channels = std::max<uint64_t>(channels, count);
    }
    at += static_cast<size_t>(size);
  }
  if (!sized) return false;
  found->format = &kExr;
  // Channels are read as floats, a block of rows or the whole picture at a
  // time, and converted.
  found->bytesPerPixel = 3 + 8 * std::min<uint64_t>(channels, 1024);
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

bool HasWord(const char* words, const std::string& word) {
  const std::string list = std::string(" ") + words + " ";
  return !word.empty() && list.find(" " + word + " ") != std::string::npos;
}

}  // namespace

bool CPictureHeader::Read(const BYTE* data, size_t size, CPictureHeader* header, CString* why) {
  if (why) why->Empty();
  if (!data) return false;
  const Bytes bytes(data, size);
  Found found;
  // The image library's order: the first signature that matches decides.
  const bool read = ReadBmp(bytes, &found) || ReadHdr(bytes, &found) || ReadJpeg(bytes, &found) ||
                    ReadWebP(bytes, &found) || ReadSunRaster(bytes, &found) || ReadPortable(bytes, &found) ||
                    ReadTiff(bytes, &found) || ReadPng(bytes, &found) || ReadJpeg2000(bytes, &found) ||
                    ReadExr(bytes, &found) || ReadTga(bytes, data, &found);
  if (read && !found.refusal.empty()) {
    if (why) *why = found.refusal.c_str();
    return false;
  }
  constexpr int64_t kLargestSide = std::numeric_limits<int>::max();
  if (!read || !found.format || found.width <= 0 || found.height <= 0 || found.width > kLargestSide ||
      found.height > kLargestSide)
    return false;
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
