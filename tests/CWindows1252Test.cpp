#include <gtest/gtest.h>

#include "CWindows1252.h"

namespace {

const unsigned char kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUndefined(unsigned code) {
  for (unsigned char u : kUndefined)
    if (u == code) return true;
  return false;
}

}  // namespace

// Every defined code goes to its character and back to itself: the archive and
// the label font read the same table.
TEST(CWindows1252Test, EveryDefinedCodeRoundTrips) {
  for (unsigned code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char32_t unicode = CWindows1252::ToUnicode(static_cast<unsigned char>(code));
    if (IsUndefined(code)) {
      EXPECT_EQ(unicode, 0u);
      EXPECT_EQ(static_cast<unsigned char>(CWindows1252::FromUtf16(code)), code);
      continue;
    }
    EXPECT_EQ(static_cast<unsigned char>(CWindows1252::FromUtf16(static_cast<unsigned>(unicode))), code);
  }
}

TEST(CWindows1252Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(CWindows1252::ToUnicode(0x80), 0x20ACu);
  EXPECT_EQ(CWindows1252::ToUnicode(0x9F), 0x0178u);
  for (unsigned unit : {0x0080u, 0x0100u, 0x263Au, 0xD800u, 0xFFFDu}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(CWindows1252::FromUtf16(unit), '?');
  }
}
