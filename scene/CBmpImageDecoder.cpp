/*
 * Decodes a BMP held in memory into a caller's blue-green-red buffer, top row first. ReadHeader
 * checks the file and info headers and fills a Header with the size, row order, bit depth,
 * compression, colour table and channel masks, returning a phrase for the first thing it refuses.
 * DecodeInto then checks the output buffer's size and hands the Header to DecodeRunLength for
 * run-length pictures or to DecodeRows for the rest. Both decoders write through Rows, which turns
 * a stored row index into its place in the output, so neither deals with row order.
 */
#include "CBmpImageDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

enum Compression : uint32_t {
  kPlain = 0,
  kRunLength8 = 1,
  kRunLength4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6
};

constexpr size_t kFileHeaderBytes = 14;

uint32_t U16(const BYTE* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const BYTE* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One colour of a mask: where its lowest bit lies and how many bits it has.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // The shift is the position of the mask's lowest set bit, and bits counts the set bits that
  // follow it without a gap: 0x03E0 gives shift 5 and bits 5. A zero mask leaves both at 0, so Of
  // returns 0 for it.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
  }
  // The colour's value in 8 bits: fewer bits move up, as a five-bit colour
  // is read everywhere (no low bits filled in); more bits keep their top 8.
  BYTE Of(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t value = (pixel & mask) >> shift;
    // Example: a five-bit channel holding 31 gives 31 << 3 = 248, and a ten-bit channel holding
    // 1023 gives 1023 >> 2 = 255.
    return static_cast<BYTE>(bits < 8 ? value << (8 - bits) : value >> (bits - 8));
  }
};

struct Header {
  int64_t width = 0;
  int64_t height = 0;
  bool topFirst = false;
  uint32_t bits = 0;
  uint32_t compression = kPlain;
  // The offset of the first pixel byte from the file's start, as the file header gives it.
  size_t pixelsAt = 0;
  // Blue, green, red by index; indices past the table's end read black.
  std::array<BYTE, 256 * 3> table{};
  // How many entries were copied from the file; the rest of table stays zero.
  size_t tableEntries = 0;
  Channel red, green, blue;
};

// Returns null when the picture can be decoded and a reason phrase otherwise; on failure h may be
// partly filled.
const char* ReadHeader(const BYTE* data, size_t size, Header* h) {
  // Eighteen bytes cover the file header and the info header's size field, which is read just
  // below.
  if (!data || size < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M')
    return "the file is shorter than a BMP header";
  h->pixelsAt = U32(data + 10);
  const size_t infoSize = U32(data + 14);
  // The colour table follows the info header directly; bit-field masks that lie outside the header
  // push it further along.
  size_t tableAt = kFileHeaderBytes + infoSize;
  size_t entryBytes = 4;
  uint32_t used = 0;
  // The 12-byte header holds unsigned 16-bit width and height, so its height is never negative and
  // its pictures are bottom row first. Its table entries are three bytes each.
  if (infoSize == 12) {
    if (size < kFileHeaderBytes + 12) return "the file ends inside its header";
    h->width = U16(data + 18);
    h->height = U16(data + 20);
    h->bits = U16(data + 24);
    entryBytes = 3;
  } else if (infoSize >= 40 && infoSize <= 124) {
    // tableAt is 14 + infoSize here, so this one test covers every field read from the info
    // header.
    if (size < tableAt) return "the file ends inside its header";
    h->width = static_cast<int32_t>(U32(data + 18));
    h->height = static_cast<int32_t>(U32(data + 22));
    h->bits = U16(data + 28);
    h->compression = U32(data + 30);
    // The number of table entries in use; 0 means the full table for the bit depth.
    used = U32(data + 46);
    // The OS/2 header of 64 bytes numbers its methods otherwise past these.
    if (infoSize == 64 && h->compression > kRunLength4)
      return "it is stored in a way this program does not read";
    if (h->compression == kBitFields || h->compression == kAlphaBitFields) {
      // The masks follow a header too short to hold them.
      const size_t masksAt = kFileHeaderBytes + 40;
      // Headers of 52 bytes or more hold the three masks in their own bytes 40 to 51, and shorter
      // ones are followed by them. The table then starts 12 bytes later, or 16 with an alpha mask:
      // a 40-byte header with kBitFields puts the table at 66.
      if (infoSize < 52) {
        tableAt += h->compression == kAlphaBitFields ? 16 : 12;
        if (size < masksAt + 12) return "the file ends inside its colour masks";
      }
      h->red = Channel(U32(data + masksAt));
      h->green = Channel(U32(data + masksAt + 4));
      h->blue = Channel(U32(data + masksAt + 8));
    }
  } else {
    return "its header is of a kind this program does not read";
  }
  // Width 0 or less, or height 0, is refused before any buffer size is computed.
  if (h->width <= 0 || h->height == 0) return "it is empty";
  if (h->height < 0) {
    h->topFirst = true;
    h->height = -h->height;
  }
  const bool runLength = h->compression == kRunLength8 || h->compression == kRunLength4;
  const bool masked = h->compression == kBitFields || h->compression == kAlphaBitFields;
  bool known = false;
  // Only these pairs of depth and compression pass: plain at every depth listed, 4 bits with its
  // own run-length method, 8 bits with its own, and 16 or 32 bits with masks.
  switch (h->bits) {
    case 1:
      known = h->compression == kPlain;
      break;
    case 4:
      known = h->compression == kPlain || h->compression == kRunLength4;
      break;
    case 8:
      known = h->compression == kPlain || h->compression == kRunLength8;
      break;
    case 16:
    case 32:
      known = h->compression == kPlain || masked;
      break;
    case 24:
      known = h->compression == kPlain;
      break;
    default:
      break;
  }
  if (!known) return "its pixels are stored in a way this program does not read";
  if (runLength && h->topFirst) return "it is run-length encoded with its top row first, which no BMP is";
  // Plain 16-bit pixels hold five bits each of red, green and blue; plain 32-bit pixels hold a
  // byte each, and their top byte is ignored.
  if (!masked && h->bits == 16) {
    h->red = Channel(0x7C00);
    h->green = Channel(0x03E0);
    h->blue = Channel(0x001F);
  } else if (!masked && h->bits == 32) {
    h->red = Channel(0xFF0000);
    h->green = Channel(0xFF00);
    h->blue = Channel(0xFF);
  }
  if (h->bits <= 8) {
    // Example: 4 bits give 16 entries, a colours-used value of 5 cuts that to 5, and pixels
    // starting 12 bytes after a table of four-byte entries cut it to 3.
    size_t entries = size_t{1} << h->bits;
    if (used > 0 && used < entries) entries = used;
    // A table that runs into the pixels is as long as the room before them.
    if (h->pixelsAt > tableAt) entries = std::min(entries, (h->pixelsAt - tableAt) / entryBytes);
    // tableAt > size is tested first, so the subtraction after it cannot wrap.
    if (tableAt > size || entries > (size - tableAt) / entryBytes) return "its colour table is cut short";
    // Only blue, green and red are kept; the fourth byte of a four-byte entry is skipped.
    for (size_t i = 0; i < entries; ++i) std::copy_n(data + tableAt + i * entryBytes, 3, &h->table[i * 3]);
    h->tableEntries = entries;
  }
  // This leaves at least one pixel byte, and lets the decoders subtract pixelsAt from size without
  // wrapping.
  if (h->pixelsAt >= size) return "its pixels lie past the file's end";
  return nullptr;
}

// Writes the pixels of row y (counted as stored) into the output.
class Rows {
 public:
  // Width and height are positive after ReadHeader, so these casts keep their values.
  Rows(const Header& header, BYTE* bgr)
      : m_width(static_cast<size_t>(header.width)),
        m_height(static_cast<size_t>(header.height)),
        m_topFirst(header.topFirst),
        m_bgr(bgr) {}
  BYTE* Row(size_t y) const {
    // Stored rows run bottom first unless topFirst is set: with height 4, stored row 0 lands in
    // output row 3.
    const size_t top = m_topFirst ? y : m_height - 1 - y;
    return m_bgr + top * m_width * 3;
  }

 private:
  size_t m_width;
  size_t m_height;
  bool m_topFirst;
  BYTE* m_bgr;
};

// Returns false, writing nothing, when the data stops before the last row's pixels.
bool DecodeRows(const BYTE* data, size_t size, const Header& h, const Rows& rows) {
  const size_t width = static_cast<size_t>(h.width);
  const size_t height = static_cast<size_t>(h.height);
  const uint64_t rowBits = static_cast<uint64_t>(width) * h.bits;
  // Example: 3 pixels at 24 bits make rowBits 72, stride 12 and used 9, so the last row needs only
  // its 9 bytes.
  const uint64_t stride = (rowBits + 31) / 32 * 4;
  const uint64_t used = (rowBits + 7) / 8;
  // The last row may lack its padding.
  if (stride * (height - 1) + used > size - h.pixelsAt) return false;
  for (size_t y = 0; y < height; ++y) {
    const BYTE* in = data + h.pixelsAt + stride * y;
    BYTE* out = rows.Row(y);
    for (size_t x = 0; x < width; ++x, out += 3) {
      if (h.bits <= 8) {
        const size_t bit = x * h.bits;
        // Pixels are packed from a byte's top bit down. At 4 bits, x = 0 shifts by 4 and takes the
        // high half, and x = 1 shifts by 0 and takes the low half. Indices past the copied table
        // read zeroed entries, which are black.
        const unsigned index = (in[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1u);
        std::copy_n(&h.table[index * 3], 3, out);
      } else if (h.bits == 24) {
        std::copy_n(in + x * 3, 3, out);
      } else {
        const uint32_t pixel = h.bits == 16 ? U16(in + x * 2) : U32(in + x * 4);
        out[0] = h.blue.Of(pixel);
        out[1] = h.green.Of(pixel);
        out[2] = h.red.Of(pixel);
      }
    }
  }
  return true;
}

// Never fails. It stops at the end-of-picture escape, when the data runs out or when y passes the
// height, and pixels never written keep the table's first colour.
void DecodeRunLength(const BYTE* data, size_t size, const Header& h, const Rows& rows) {
  const size_t width = static_cast<size_t>(h.width);
  const size_t height = static_cast<size_t>(h.height);
  const bool four = h.compression == kRunLength4;
  for (size_t y = 0; y < height; ++y) {
    BYTE* out = rows.Row(y);
    for (size_t x = 0; x < width; ++x) std::copy_n(&h.table[0], 3, out + x * 3);
  }
  auto put = [&](size_t x, size_t y, unsigned index) {
    std::copy_n(&h.table[index * 3], 3, rows.Row(y) + x * 3);
  };
  size_t x = 0;
  size_t y = 0;
  size_t at = h.pixelsAt;
  // Each step needs a count byte and a value byte; since pixelsAt < size, at starts inside the
  // data.
  while (y < height && size - at >= 2) {
    const size_t count = data[at];
    const BYTE value = data[at + 1];
    at += 2;
    if (count > 0) {
      // Pixels past the row's end are dropped.
      const size_t shown = x < width ? std::min(count, width - x) : 0;
      for (size_t i = 0; i < shown; ++i)
        put(x + i, y, four ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
      x += count;
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (size - at < 2) break;
      // A delta's y step moves up the picture, which is the next stored row; a y past the height
      // ends the loop.
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {
      // Example: 5 pixels at 4 bits take 3 bytes, padded to 4; at 8 bits, 3 pixels take 3 bytes,
      // also padded to 4.
      const size_t stored = four ? (value + 1u) / 2u : value;
      if (size - at < stored) break;
      const size_t shown = x < width ? std::min<size_t>(value, width - x) : 0;
      for (size_t i = 0; i < shown; ++i)
        put(x + i, y, four ? ((i % 2 == 0) ? data[at + i / 2] >> 4 : data[at + i / 2] & 0x0F) : data[at + i]);
      x += value;
      // The padding is skipped only as far as the data reaches, so at never passes size.
      at += std::min(size - at, (stored + 1) & ~size_t{1});
    }
  }
}

}  // namespace

// The buffer must hold exactly width * height * 3 bytes, and error may be null.
bool CBmpImageDecoder::DecodeInto(const BYTE* data, size_t size, BYTE* bgr, size_t bgrSize, CString* error) {
  Header header;
  const char* wrong = ReadHeader(data, size, &header);
  // Both sides are below 2^31: the product does not wrap.
  if (!wrong &&
      (!bgr || bgrSize != static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height) * 3))
    wrong = "its size is not the size expected";
  if (wrong) {
    if (error) *error = wrong;
    return false;
  }
  const Rows rows(header, bgr);
  if (header.compression == kRunLength8 || header.compression == kRunLength4) {
    DecodeRunLength(data, size, header, rows);
  } else if (!DecodeRows(data, size, header, rows)) {
    if (error) *error = "its pixels end early";
    return false;
  }
  return true;
}
