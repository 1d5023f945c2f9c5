/*
 * Checks an 18-byte TGA header, then decodes the pixels into a caller's blue-green-red buffer. The
 * colour map is expanded first, then raw or run-length packets are decoded in stored order through
 * one lambda, and finally rows and columns are reordered to top-first, left-to-right. DecodeInto
 * reports only the first failure it finds, as a phrase from ReadHeader or from the decoding.
 */
#include "CTgaImageDecoder.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kHeaderSize = 18;

enum ImageType { kMapped = 1, kTrueColour = 2, kGrey = 3, kRunLengthOffset = 8 };

unsigned U16(const BYTE* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); }

bool IsColourDepth(unsigned bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// The header's fields, read and checked.
struct Header {
  unsigned idLength = 0;
  unsigned kind = 0;  // kMapped, kTrueColour or kGrey
  bool runLength = false;
  unsigned mapFirst = 0;
  unsigned mapLength = 0;
  unsigned mapBits = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned pixelBits = 0;
  bool rightToLeft = false;
  bool topFirst = false;

  // Rounded up to whole bytes: 15 bits take 2 bytes and 32 bits take 4.
  size_t PixelBytes() const { return (pixelBits + 7) / 8; }
  size_t MapBytes() const { return static_cast<size_t>(mapLength) * ((mapBits + 7) / 8); }
};

// Why the header cannot be a TGA picture's; null when it can.
const char* ReadHeader(const BYTE* data, size_t size, Header* header) {
  if (!data || size < kHeaderSize) return "the file is shorter than a TGA header";
  const unsigned mapType = data[1];
  const unsigned type = data[2];
  header->idLength = data[0];
  // Types 9 to 11 set runLength and give kinds 1 to 3; type 8 gives kind 8 and any type above 11 a
  // kind above 3, and both are rejected below.
  header->runLength = type > kRunLengthOffset;
  header->kind = header->runLength ? type - kRunLengthOffset : type;
  header->mapFirst = U16(data + 3);
  // Without a map its fields say nothing (writers leave them set): no map
  // bytes are skipped before the pixels.
  header->mapLength = mapType == 1 ? U16(data + 5) : 0;
  // Read even without a map but checked only when mapType is 1; MapBytes is then 0 because
  // mapLength is.
  header->mapBits = data[7];
  header->width = U16(data + 12);
  header->height = U16(data + 14);
  header->pixelBits = data[16];
  header->rightToLeft = (data[17] & 0x10) != 0;
  header->topFirst = (data[17] & 0x20) != 0;
  if (mapType > 1 || (header->kind != kMapped && header->kind != kTrueColour && header->kind != kGrey))
    return "the file is not a TGA picture of a kind this program reads";
  if (mapType == 1 && !IsColourDepth(header->mapBits)) return "its colour map has entries of an unknown size";
  switch (header->kind) {
    case kMapped:
      if (mapType != 1 || header->mapLength == 0) return "it names colours but holds no colour map";
      if (header->pixelBits != 8 && header->pixelBits != 16) return "its pixels are of an unknown size";
      break;
    case kTrueColour:
      if (!IsColourDepth(header->pixelBits)) return "its pixels are of an unknown size";
      break;
    default:
      if (header->pixelBits != 8) return "its pixels are of an unknown size";
      break;
  }
  if (header->width == 0 || header->height == 0) return "it is empty";
  return nullptr;
}

// One colour of 15 to 32 bits, as blue, green, red.
void Colour(const BYTE* p, unsigned bits, BYTE* out) {
  // 24- and 32-bit colours keep blue, green and red in their first three bytes; a 32-bit alpha
  // byte is passed over.
  if (bits >= 24) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    return;
  }
  const unsigned value = U16(p);
  // Five bits widen to eight by repeating their top bits below them: 31 becomes 248 | 7 = 255, and
  // 0 stays 0.
  const auto widen = [](unsigned five) { return static_cast<BYTE>((five << 3) | (five >> 2)); };
  // Bits 0-4 are blue, 5-9 green and 10-14 red; bit 15 is not read.
  out[0] = widen(value & 0x1f);
  out[1] = widen((value >> 5) & 0x1f);
  out[2] = widen((value >> 10) & 0x1f);
}

}  // namespace

bool CTgaImageDecoder::HasTgaHeader(const BYTE* data, size_t size) {
  Header header;
  return ReadHeader(data, size, &header) == nullptr;
}

bool CTgaImageDecoder::DecodeInto(const BYTE* data, size_t size, BYTE* bgr, size_t bgrSize, CString* error) {
  Header header;
  const char* wrong = ReadHeader(data, size, &header);
  // Width and height are at most 65535 each, so the product cannot overflow; it is computed even
  // for a rejected header but is then not used.
  const size_t pixels = static_cast<size_t>(header.width) * header.height;
  if (!wrong && pixels > kMaxPixels) wrong = "it is larger than this program reads";
  if (!wrong && (!bgr || bgrSize != pixels * 3)) wrong = "its size is not the size expected";
  const size_t mapAt = kHeaderSize + header.idLength;
  const size_t pixelsAt = mapAt + header.MapBytes();
  // The id and the colour map must lie inside the data before any pixel is read.
  if (!wrong && pixelsAt > size) wrong = "the file ends inside its header";
  if (wrong) {
    if (error) *error = wrong;
    return false;
  }

  // The colour map as blue-green-red triples, by index from mapFirst.
  std::vector<BYTE> map;
  if (header.kind == kMapped) {
    const size_t entryBytes = (header.mapBits + 7) / 8;
    // Entry i holds the colour of the stored index mapFirst + i.
    map.resize(static_cast<size_t>(header.mapLength) * 3);
    for (size_t i = 0; i < header.mapLength; ++i)
      Colour(data + mapAt + i * entryBytes, header.mapBits, &map[i * 3]);
  }

  BYTE* const out = bgr;
  const size_t pixelBytes = header.PixelBytes();
  const char* failure = nullptr;
  // Decodes the stored pixel at p into out at the pixel's place.
  auto put = [&](const BYTE* p, size_t index) {
    BYTE* target = &out[index * 3];
    if (header.kind == kTrueColour) {
      Colour(p, header.pixelBits, target);
    } else if (header.kind == kGrey) {
      target[0] = target[1] = target[2] = p[0];
    } else {
      const unsigned stored = pixelBytes == 1 ? p[0] : U16(p);
      // Testing stored < mapFirst first keeps the unsigned subtraction from wrapping; a failure
      // ends the loop at its next check.
      if (stored < header.mapFirst || stored - header.mapFirst >= header.mapLength) {
        failure = "a pixel names a colour its colour map does not hold";
        return;
      }
      std::copy_n(&map[(stored - header.mapFirst) * 3], 3, target);
    }
  };

  size_t at = pixelsAt;
  size_t done = 0;
  while (done < pixels && !failure) {
    size_t count = 1;
    bool run = false;
    if (header.runLength) {
      // A missing packet byte stops decoding, and this is reported below as pixels ending early.
      if (at >= size) break;
      const BYTE packet = data[at++];
      run = (packet & 0x80) != 0;
      // The low seven bits plus one, so packet 0x85 is a run of 6; the count is clipped to the
      // pixels still owed, so a packet that crosses the last pixel cannot write past the buffer.
      count = std::min<size_t>((packet & 0x7f) + 1u, pixels - done);
    }
    const size_t needed = run ? pixelBytes : count * pixelBytes;
    // at never exceeds size here, so the subtraction cannot wrap; a short packet stops decoding
    // without any of its pixels being written.
    if (size - at < needed) break;
    for (size_t i = 0; i < count && !failure; ++i) put(data + at + (run ? 0 : i * pixelBytes), done + i);
    at += needed;
    done += count;
  }
  if (!failure && done < pixels) failure = "its pixels end early";
  if (failure) {
    if (error) *error = failure;
    return false;
  }

  // Stored bottom row first unless the header says otherwise, and a row
  // right to left when it says so.
  const size_t rowBytes = static_cast<size_t>(header.width) * 3;
  // Swaps rows from the outside inward; with a single row, top equals bottom and nothing moves.
  if (!header.topFirst) {
    for (size_t top = 0, bottom = header.height - 1u; top < bottom; ++top, --bottom)
      std::swap_ranges(out + top * rowBytes, out + (top + 1) * rowBytes, out + bottom * rowBytes);
  }
  if (header.rightToLeft) {
    for (size_t row = 0; row < header.height; ++row) {
      BYTE* line = out + row * rowBytes;
      for (size_t left = 0, right = header.width - 1u; left < right; ++left, --right)
        std::swap_ranges(line + left * 3, line + left * 3 + 3, line + right * 3);
    }
  }
  return true;
}
