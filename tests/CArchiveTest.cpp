/*
 * Tests the archive's byte format and its buffering: fixed-width little-endian scalars,
 * length-prefixed strings with 8-, 16- and 32-bit lengths, wide-string records narrowed to
 * Windows-1252, and end-of-file exceptions for cut records. The helpers store into and load from
 * memory files at a chosen buffer size, and many tests repeat over sizes from one byte upward, so
 * that values crossing a buffer edge must behave like values inside one. Further tests cover Peek,
 * Skip, Read, bytes left, mode errors, flushing and closing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CFileException.h"
#include "CMemFile.h"

namespace {

using Bytes = std::vector<BYTE>;

// Close writes the buffered bytes out so GetData sees the whole record; bufSize sets the archive's
// buffer, down to one byte.
Bytes Store(const std::function<void(CArchive&)>& write, int bufSize = 4096) {
  CMemFile file;
  CArchive ar(&file, CArchive::store, bufSize);
  write(ar);
  ar.Close();
  return file.GetData();
}

// Loads from a copy of the bytes, so that a read past them shows under ASan.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read, int bufSize = 4096) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load, bufSize);
  read(ar);
}

// Only archive exceptions are caught, and other exceptions leave the test; a load that throws
// nothing gives none.
int CauseOfLoad(const Bytes& bytes, const std::function<void(CArchive&)>& read, int bufSize = 4096) {
  try {
    Load(bytes, read, bufSize);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return CArchiveException::none;
}

// Checks both directions: the stored bytes equal the expected ones, and loading those bytes gives
// the value back.
template <typename T>
void ExpectRecord(T value, const Bytes& bytes) {
  SCOPED_TRACE(::testing::PrintToString(value));
  EXPECT_EQ(Store([&](CArchive& ar) { ar << value; }), bytes);
  T back{};
  Load(bytes, [&](CArchive& ar) { ar >> back; });
  EXPECT_EQ(back, value);
}

TEST(CArchiveTest, ValuesAreLittleEndianWithFixedWidths) {
  ExpectRecord<int>(1, {0x01, 0x00, 0x00, 0x00});
  // Negative values are stored in two's complement, low byte first.
  ExpectRecord<int>(-2, {0xFE, 0xFF, 0xFF, 0xFF});
  ExpectRecord<UINT>(0x12345678u, {0x78, 0x56, 0x34, 0x12});
  ExpectRecord<DWORD>(0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF});
  ExpectRecord<short>(-2, {0xFE, 0xFF});
  ExpectRecord<WORD>(0x1234, {0x34, 0x12});
  ExpectRecord<BYTE>(0xAB, {0xAB});
  ExpectRecord<char>('A', {0x41});
  ExpectRecord<signed char>(-1, {0xFF});
  ExpectRecord<bool>(true, {0x01});
  ExpectRecord<bool>(false, {0x00});
  ExpectRecord<float>(1.5f, {0x00, 0x00, 0xC0, 0x3F});
  ExpectRecord<double>(1.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F});
  ExpectRecord<double>(-2.5, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0});
  ExpectRecord<LONGLONG>(-1, Bytes(8, 0xFF));
  ExpectRecord<ULONGLONG>(0x0102030405060708ull, {8, 7, 6, 5, 4, 3, 2, 1});
}

TEST(CArchiveTest, AnyNonZeroByteReadsAsTrue) {
  bool a = false, b = true, c = false;
  // Each bool takes one byte: 0x02 and 0xFF both read as true and 0x00 as false.
  Load({0x02, 0x00, 0xFF}, [&](CArchive& ar) { ar >> a >> b >> c; });
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);
}

// Storable and Loadable are true only when the archive's << or >> compiles for T, which void_t
// tests in an unevaluated context.
template <typename T, typename = void>
struct Storable : std::false_type {};
template <typename T>
struct Storable<T, std::void_t<decltype(std::declval<CArchive&>() << std::declval<T>())>> : std::true_type {};
template <typename T, typename = void>
struct Loadable : std::false_type {};
template <typename T>
struct Loadable<T, std::void_t<decltype(std::declval<CArchive&>() >> std::declval<T&>())>> : std::true_type {
};

// long is 4 bytes in documents written on Windows and 8 here: a record must
// not be able to say "long" at all.
static_assert(!Storable<long>::value && !Loadable<long>::value);
static_assert(!Storable<unsigned long>::value && !Loadable<unsigned long>::value);
static_assert(Storable<LONGLONG>::value && Loadable<LONGLONG>::value);

// Bytes 0..255 over and over, so every Windows-1252 byte appears.
CString Pattern(int length) {
  std::string s(static_cast<size_t>(length), '\0');
  // Because 7 is odd, i * 7 + 1 modulo 256 visits all 256 values in any 256 consecutive positions:
  // position 0 holds 1 and position 37 holds 4.
  for (int i = 0; i < length; ++i) s[static_cast<size_t>(i)] = static_cast<char>(i * 7 + 1);
  return CString(s);
}

struct PrefixCase {
  int length;
  Bytes prefix;
};

// Printing only the length keeps a failing parameter's description short instead of dumping its
// bytes.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << "length " << c.length; }

class CArchiveStringPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(CArchiveStringPrefixTest, RoundTripsWithTheRightPrefix) {
  const PrefixCase& c = GetParam();
  const CString text = Pattern(c.length);
  const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
  ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length));
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
  EXPECT_EQ(0, std::memcmp(bytes.data() + c.prefix.size(), text.GetString(), static_cast<size_t>(c.length)));
  CString back("not empty");
  Load(bytes, [&](CArchive& ar) { ar >> back; });
  EXPECT_EQ(back, text);
}

// Lengths up to 254 take one byte. 0xFF then brings in a 16-bit length: 255 is FF FF 00 and 65533
// is FF FD FF. From 65534 on, a 16-bit 0xFFFF brings in a 32-bit length, so 70000 = 0x11170 gives
// 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Lengths, CArchiveStringPrefixTest,
                         ::testing::Values(PrefixCase{0, {0x00}}, PrefixCase{254, {0xFE}},
                                           PrefixCase{255, {0xFF, 0xFF, 0x00}},
                                           PrefixCase{65533, {0xFF, 0xFD, 0xFF}},
                                           PrefixCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                                           PrefixCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

// Every byte from 0x80 to 0xFF, then a NUL and more text: the length prefix must decide where the
// string ends, not a terminator.
TEST(CArchiveTest, HighBytesAndNulsInAStringSurvive) {
  std::string s;
  for (int b = 0x80; b <= 0xFF; ++b) s += static_cast<char>(b);
  s += '\0';
  s += "end";
  const CString text(s);
  CString back;
  Load(Store([&](CArchive& ar) { ar << text; }), [&](CArchive& ar) { ar >> back; });
  EXPECT_EQ(back.str(), s);
}

TEST(CArchiveTest, ConstCharStoresAsAString) {
  // A null pointer is stored as an empty string, a single zero length byte.
  EXPECT_EQ(Store([](CArchive& ar) { ar << "ab" << static_cast<const char*>(nullptr); }),
            (Bytes{0x02, 'a', 'b', 0x00}));
}

struct WideCase {
  const char* name;
  Bytes record;
  std::string narrow;
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

class CArchiveWideStringTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(CArchiveWideStringTest, ReadsAsWindows1252) {
  CString back;
  Bytes record = GetParam().record;
  record.push_back(0x2A);  // the next record must still be in step
  BYTE next = 0;
  Load(record, [&](CArchive& ar) { ar >> back >> next; });
  EXPECT_EQ(back.str(), GetParam().narrow);
  EXPECT_EQ(next, 0x2A);
}

// A wide record is 0xFF, then the 16-bit marker 0xFFFE low byte first, then the length in UTF-16
// units as given, then each unit low byte first.
Bytes WideRecord(const Bytes& lengthBytes, const std::vector<WORD>& units) {
  Bytes r{0xFF, 0xFE, 0xFF};
  r.insert(r.end(), lengthBytes.begin(), lengthBytes.end());
  for (WORD u : units) {
    r.push_back(static_cast<BYTE>(u));
    r.push_back(static_cast<BYTE>(u >> 8));
  }
  return r;
}

// Lengths count UTF-16 units, so Surrogates has length 4 for three narrow characters. In
// Latin1AndEuro, U+00E9 keeps its byte while U+20AC and U+0178 become 0x80 and 0x9F. U+0080 has no
// Windows-1252 byte and becomes '?'.
INSTANTIATE_TEST_SUITE_P(
    Records, CArchiveWideStringTest,
    ::testing::Values(
        WideCase{"Empty", WideRecord({0x00}, {}), ""},
        WideCase{"Latin1AndEuro", WideRecord({0x04}, {'A', 0x00E9, 0x20AC, 0x0178}), "A\xE9\x80\x9F"},
        WideCase{"NoWindows1252Byte", WideRecord({0x03}, {0x263A, 'x', 0x0080}), "?x?"},
        // One character outside the basic plane is one '?'; a lone surrogate is one too.
        WideCase{"Surrogates", WideRecord({0x04}, {0xD83D, 0xDE00, 0xDC00, 'z'}), "??z"},
        WideCase{"SixteenBitLength", WideRecord({0xFF, 0x00, 0x01}, std::vector<WORD>(256, 'w')),
                 std::string(256, 'w')}),
    [](const ::testing::TestParamInfo<WideCase>& wide) { return wide.param.name; });

// A record of several kinds, cut at every byte, must end in endOfFile and
// never read past the cut (ASan watches the copies Load makes).
TEST(CArchiveTest, EveryCutOfARecordThrowsEndOfFile) {
  auto write = [](CArchive& ar) {
    ar << 7 << 2.5 << CString("hello") << true << false << CString(Pattern(300));
  };
  auto read = [](CArchive& ar) {
    int i;
    double d;
    CString s, t;
    bool a, b;
    ar >> i >> d >> s >> a >> b >> t;
  };
  const Bytes whole = Store(write);
  // Buffers of 1 and 3 bytes make values straddle refills; the uncut record must load cleanly, so
  // that the cut is the only cause of each failure.
  for (int bufSize : {1, 3, 4096}) {
    EXPECT_EQ(CauseOfLoad(whole, read, bufSize), CArchiveException::none);
    // cut runs from 0 to one byte short of the whole, so every prefix lacks at least the last byte
    // of the long string.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(::testing::Message() << "buffer " << bufSize << ", cut " << cut);
      EXPECT_EQ(CauseOfLoad(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), read, bufSize),
                CArchiveException::endOfFile);
    }
  }
}

TEST(CArchiveTest, EveryCutOfAWideStringThrowsEndOfFile) {
  // 256 units need the 16-bit length, so the cuts fall in the marker, in the length and between
  // the two bytes of a unit.
  const Bytes whole = WideRecord({0xFF, 0x00, 0x01}, std::vector<WORD>(256, 0x00E9));
  auto read = [](CArchive& ar) {
    CString s;
    ar >> s;
  };
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(CauseOfLoad(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), read),
              CArchiveException::endOfFile);
  }
}

TEST(CArchiveTest, AnAbsurdStringLengthIsAnEndOfFileNotAHugeAllocation) {
  CString s("kept");
  auto read = [&](CArchive& ar) { ar >> s; };
  // A 32-bit length of 0xFFFFFFFE promises far more than the two bytes that follow it.
  EXPECT_EQ(CauseOfLoad({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}, read),
            CArchiveException::endOfFile);
  // The wide marker, then FF, then FFFF, then a 32-bit length of all ones, with only one unit
  // behind it.
  EXPECT_EQ(CauseOfLoad({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, read),
            CArchiveException::endOfFile);
  // A failed load leaves the target string as it was.
  EXPECT_EQ(s, "kept");
}

// Values are taken straight from the buffer while they fit in it, and
// through the file where they cross its end: through every buffer size, a
// record of every kind (empty, short and long strings among the scalars)
// is written as the same bytes and read back as the same values.
TEST(CArchiveTest, EveryBufferSizeWritesAndReadsTheSameRecord) {
  const CString longText = Pattern(300);
  auto write = [&](CArchive& ar) {
    ar << 7 << 0x89ABCDEFu << static_cast<short>(-3) << static_cast<WORD>(0xBEEF) << 'c'
       << static_cast<signed char>(-5) << static_cast<BYTE>(0xFE) << true << 1.25f << -2.5 << LONGLONG(-9)
       << ULONGLONG(0x0102030405060708ull) << CString() << CString("short") << longText << CString() << 3.0;
  };
  const Bytes whole = Store(write);
  // Sizes run up to one past the record's length: size 1 puts a buffer edge at every byte, and the
  // largest holds the whole record.
  for (int bufSize = 1; bufSize <= static_cast<int>(whole.size()) + 1; ++bufSize) {
    SCOPED_TRACE(bufSize);
    EXPECT_EQ(Store(write, bufSize), whole);
    int i = 0;
    UINT u = 0;
    short sh = 0;
    WORD w = 0;
    char c = 0;
    signed char sc = 0;
    BYTE b = 0;
    bool flag = false;
    float f = 0;
    double d = 0, last = 0;
    LONGLONG ll = 0;
    ULONGLONG ull = 0;
    // The strings start non-empty so that reading an empty string has to clear them.
    CString empty("x"), shortText, longBack, emptyAgain("y");
    Load(
        whole,
        [&](CArchive& ar) {
          ar >> i >> u >> sh >> w >> c >> sc >> b >> flag >> f >> d >> ll >> ull >> empty >> shortText >>
              longBack >> emptyAgain >> last;
        },
        bufSize);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(u, 0x89ABCDEFu);
    EXPECT_EQ(sh, -3);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(sc, -5);
    EXPECT_EQ(b, 0xFE);
    EXPECT_TRUE(flag);
    EXPECT_EQ(f, 1.25f);
    EXPECT_EQ(d, -2.5);
    EXPECT_EQ(ll, -9);
    EXPECT_EQ(ull, 0x0102030405060708ull);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(shortText, "short");
    EXPECT_EQ(longBack, longText);
    EXPECT_EQ(emptyAgain, "");
    EXPECT_EQ(last, 3.0);
  }
}

// Doubles read together, as a record's matrix is, after a byte that puts
// them off the buffer's edges: the values written one by one at every buffer
// size, whole in the buffer or across its refills, and every cut of them an
// end of file.
TEST(CArchiveTest, DoublesReadTogetherAreTheValuesWrittenOneByOne) {
  double written[16];
  for (int i = 0; i < 16; ++i) written[i] = (i % 2 ? -1.0 : 1.0) * (i + 0.125) * 1e10;
  auto write = [&](CArchive& ar) {
    // The one-byte bool puts every double one byte off an 8-byte boundary of the record.
    ar << true;
    for (double value : written) ar << value;
    ar << 7;
  };
  const Bytes whole = Store(write);
  for (int bufSize = 1; bufSize <= static_cast<int>(whole.size()) + 1; ++bufSize) {
    SCOPED_TRACE(bufSize);
    bool flag = false;
    double back[16] = {};
    int after = 0;
    Load(
        whole,
        [&](CArchive& ar) {
          ar >> flag;
          ar.ReadDoubles(back, 16);
          ar >> after;
        },
        bufSize);
    EXPECT_TRUE(flag);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], written[i]) << i;
    EXPECT_EQ(after, 7);
  }
  for (int bufSize : {3, 4096})
    for (size_t cut = 1; cut < 1 + 16 * sizeof(double); ++cut) {
      SCOPED_TRACE(::testing::Message() << "buffer " << bufSize << ", cut " << cut);
      double back[16];
      EXPECT_EQ(CauseOfLoad(
                    Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)),
                    [&](CArchive& ar) {
                      bool flag;
                      ar >> flag;
                      ar.ReadDoubles(back, 16);
                    },
                    bufSize),
                CArchiveException::endOfFile);
    }
}

TEST(CArchiveTest, ReadReturnsWhatIsLeftWithoutThrowing) {
  for (int bufSize : {2, 4096}) {
    Load(
        {1, 2, 3, 4, 5},
        [](CArchive& ar) {
          BYTE buf[8] = {};
          // Read returns how many bytes it gave: 3, then the 2 left of the 8 asked for, then 0,
          // without throwing.
          EXPECT_EQ(ar.Read(buf, 3), 3u);
          EXPECT_EQ(ar.Read(buf, 8), 2u);
          EXPECT_EQ(buf[0], 4);
          EXPECT_EQ(buf[1], 5);
          EXPECT_EQ(ar.Read(buf, 8), 0u);
        },
        bufSize);
  }
}

TEST(CArchiveTest, UsingAnArchiveAgainstItsModeThrows) {
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  int i = 0;
  try {
    // Loading from a storing archive is a writeOnly error; storing into a loading one is a
    // readOnly error.
    storing >> i;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
  }
  try {
    const BYTE* bytes = nullptr;
    storing.Peek(4, &bytes);
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
  }
  CArchive loading(&file, CArchive::load);
  try {
    loading << i;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
  }
  EXPECT_TRUE(storing.IsStoring());
  EXPECT_TRUE(loading.IsLoading());
}

TEST(CArchiveTest, BytesReachTheFileOnFlushAndThroughLargeWrites) {
  CMemFile file;
  CArchive ar(&file, CArchive::store, 8);
  // With an 8-byte buffer the int stays buffered, so the file is empty until Flush.
  ar << 1;
  EXPECT_EQ(file.GetLength(), 0u);
  ar.Flush();
  EXPECT_EQ(file.GetLength(), 4u);
  const Bytes big(20, 0x5A);
  ar << BYTE(1);
  // The 20 bytes exceed the buffer, yet they must land after the buffered byte 1 and before the
  // byte 2 that follows them.
  ar.Write(big.data(), static_cast<UINT>(big.size()));
  ar << BYTE(2);
  EXPECT_EQ(ar.GetFile(), &file);
  Bytes expected{1, 0, 0, 0, 1};
  expected.insert(expected.end(), big.begin(), big.end());
  expected.push_back(2);
  // The final 2 was still only buffered when GetFile was called, so the expected bytes hold only
  // because GetFile on a storing archive writes the buffer out.
  EXPECT_EQ(file.GetData(), expected);
}

TEST(CArchiveTest, DestructorWritesWhatWasNotFlushed) {
  CMemFile file;
  { CArchive(&file, CArchive::store) << 5; }
  EXPECT_EQ(file.GetData(), (Bytes{5, 0, 0, 0}));
}

TEST(CArchiveTest, CloseReportsAWriteErrorAndTheDestructorSwallowsIt) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << 5;
    // Closing the file first makes the archive's final write fail.
    file.Close();
    EXPECT_THROW(ar.Close(), CFileException);
  }  // the destructor tries again and must not throw
}

// Records decoded where they lie: at every buffer size and from every
// position, what Peek holds together is the data's next bytes (as many as
// asked while the buffer and the data hold them), the values read from them
// are those written, reads go on from where Skip left off, and the file's
// position and what is left follow the archive.
TEST(CArchiveTest, PeekedBytesAreTheDataAheadAtEveryBufferSize) {
  auto write = [](CArchive& ar) {
    for (int i = 0; i < 40; ++i) ar << i * 1000 - 7 << (i % 3 == 0) << i * -0.5;
  };
  const Bytes whole = Store(write);
  // A record is an int, a bool and a double, 13 bytes, and 40 records make 520 bytes.
  constexpr UINT kRecord = 4 + 1 + 8;
  for (int bufSize : {1, 5, 13, 14, 64, 100, 4096}) {
    // Start 250 is 3 bytes into record 19, so peeks begin in the middle of a record.
    for (UINT start : {0u, 1u, 12u, 13u, 250u}) {
      SCOPED_TRACE(testing::Message() << "buffer " << bufSize << ", from " << start);
      CMemFile file(whole.data(), static_cast<UINT>(whole.size()));
      CArchive ar(&file, CArchive::load, bufSize);
      Bytes skipped(start);
      ASSERT_EQ(ar.Read(skipped.data(), start), start);
      UINT at = start;
      for (UINT wanted : {kRecord, 3 * kRecord, 2u, 0u, 60u}) {
        const BYTE* bytes = nullptr;
        const UINT held = ar.Peek(wanted, &bytes);
        // Peek must hold at least the smallest of the amount asked, the buffer's size and the
        // bytes left, and never more than the bytes left.
        const UINT expected =
            std::min({wanted, static_cast<UINT>(bufSize), static_cast<UINT>(whole.size()) - at});
        ASSERT_GE(held, expected);
        ASSERT_LE(held, static_cast<UINT>(whole.size()) - at);
        EXPECT_EQ(Bytes(bytes, bytes + held), Bytes(whole.begin() + at, whole.begin() + at + held));
        EXPECT_EQ(ar.GetBytesLeft(), whole.size() - at);
        // Skipping half the guaranteed count moves the position by amounts that do not follow
        // record boundaries.
        ar.Skip(expected / 2);
        at += expected / 2;
      }
      // Rounds at up to the next record start: with a 4096-byte buffer from start 12, skips of 6,
      // 19, 1, 0 and 30 leave at at 68, so aligned is 78, which is record 6.
      const UINT aligned = (at + kRecord - 1) / kRecord * kRecord;
      Bytes up(aligned - at);
      ASSERT_EQ(ar.Read(up.data(), aligned - at), aligned - at);
      const BYTE* bytes = nullptr;
      // Where Peek holds fewer than 13 bytes, as a small buffer or the end of the data can make
      // it, the decode check is skipped.
      if (ar.Peek(kRecord, &bytes) >= kRecord) {
        const int i = static_cast<int>(aligned / kRecord);
        EXPECT_EQ(CArchive::IntAt(bytes), i * 1000 - 7);
        EXPECT_EQ(CArchive::BoolAt(bytes + 4), i % 3 == 0);
        EXPECT_EQ(CArchive::DoubleAt(bytes + 5), i * -0.5);
        ar.Skip(kRecord);
        int next = 0;
        ar >> next;
        EXPECT_EQ(next, (i + 1) * 1000 - 7);
        // The file's position follows the archive: past the aligned start, the skipped record and
        // the int just read.
        EXPECT_EQ(ar.GetFile()->GetPosition(), aligned + kRecord + 4);
      }
    }
  }
}

TEST(CArchiveTest, GetFileWhileLoadingPositionsTheFileAtTheArchive) {
  const Bytes bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  EXPECT_EQ(ar.GetBytesLeft(), 16u);
  int v = 0;
  ar >> v;
  EXPECT_EQ(ar.GetFile()->GetPosition(), 4u);
  ar.GetFile()->Seek(12, CFile::begin);
  // What is left follows the file moved under the archive.
  EXPECT_EQ(ar.GetBytesLeft(), 4u);
  ar >> v;
  EXPECT_EQ(v, 4);
  EXPECT_EQ(ar.GetBytesLeft(), 0u);
  // From position 16, seeking back 12 lands at 4, so the next int read is the second value, 2.
  ar.GetFile()->Seek(-12, CFile::current);
  EXPECT_EQ(ar.GetBytesLeft(), 12u);
  ar >> v;
  EXPECT_EQ(v, 2);
  EXPECT_EQ(ar.GetBytesLeft(), 8u);
}

// What is left counts the bytes read ahead into the buffer as unread,
// whatever the buffer's size and however far the reading went, and a
// storing archive or a detached one has nothing left to read.
TEST(CArchiveTest, BytesLeftCountWhatTheArchiveHasNotHandedOut) {
  Bytes bytes(1000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i);
  for (int bufSize : {1, 7, 64, 4096}) {
    // Reads of 63, 64 and 65 bytes end just before, exactly on and just past a 64-byte buffer's
    // edge.
    for (UINT read : {0u, 1u, 4u, 63u, 64u, 65u, 999u, 1000u}) {
      SCOPED_TRACE(testing::Message() << "buffer " << bufSize << ", read " << read);
      CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
      CArchive ar(&file, CArchive::load, bufSize);
      EXPECT_EQ(ar.GetBytesLeft(), 1000u);
      Bytes taken(read);
      ASSERT_EQ(ar.Read(taken.data(), read), read);
      EXPECT_EQ(ar.GetBytesLeft(), 1000u - read);
      // An int is read only when four bytes remain, so this read never reaches end of file.
      if (read + 4 <= 1000u) {
        int value = 0;
        ar >> value;
        EXPECT_EQ(ar.GetBytesLeft(), 1000u - read - 4);
      }
      ar.Close();
      EXPECT_EQ(ar.GetBytesLeft(), 0u);
    }
  }
  CMemFile sink;
  CArchive storing(&sink, CArchive::store);
  storing << 1 << 2;
  EXPECT_EQ(storing.GetBytesLeft(), 0u);
}

}  // namespace
