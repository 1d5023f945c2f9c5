/*
 * Tests CString's behaviour. Formatting is checked to stay in the C locale, and Format and
 * AppendFormat are checked to read the string's own text. Indexing must throw CInvalidArgException
 * out of range, Mid, Left, Right, Insert and Delete must clamp their arguments, and Find must
 * return -1 for starts out of range. Trimming, case changes and no-case comparison must act on
 * ASCII only, and ordering must compare unsigned bytes. The class must work as a key in std::map
 * and std::unordered_set, and the editing methods must return the counts or lengths shown.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <unordered_set>

#include "CInvalidArgException.h"
#include "CString.h"

namespace {

// Switches the process to a locale with a decimal comma, when one is installed.
class CommaLocale {
 public:
  // The current locale's name is saved before any switch so the destructor can restore it. If none
  // of the names is installed, the test runs under the current locale.
  CommaLocale() : m_old(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_ALL, name)) return;
    }
  }
  ~CommaLocale() { std::setlocale(LC_ALL, m_old.c_str()); }

 private:
  std::string m_old;
};

TEST(CStringTest, FormatUsesTheCLocaleWhateverTheProcessLocale) {
  CommaLocale comma;
  CString s;
  // Under a decimal-comma locale the expected text still uses dots, so Format must ignore the
  // process locale.
  s.Format("%f|%.2f|%g|%d", 1.5, -0.25, 1e-5, 42);
  EXPECT_EQ(s, "1.500000|-0.25|1e-05|42");
  s.AppendFormat(" %s %3.1f", "x", 2.0);
  EXPECT_EQ(s, "1.500000|-0.25|1e-05|42 x 2.0");
  // A 5000-character argument checks that long output is kept whole.
  const std::string big(5000, 'q');
  s.Format("%s!", big.c_str());
  EXPECT_EQ(s.str(), big + "!");
}

TEST(CStringTest, FormattingMayReadTheStringItself) {
  CString s(std::string(300, 'a'));
  s.AppendFormat("|%s", s.GetString());  // the string grows while its own text is read
  EXPECT_EQ(s.str(), std::string(300, 'a') + "|" + std::string(300, 'a'));
  // Format replaces the 601-character text while reading it: 1 + 601 + 1 gives 603.
  s.Format("<%s>", s.GetString());
  EXPECT_EQ(s.GetLength(), 603);
  EXPECT_EQ(s.Left(2), "<a");
}

TEST(CStringTest, ConstructionAndAccess) {
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_EQ(CString('x', 3), "xxx");
  // A negative repeat count yields an empty string rather than an error.
  EXPECT_EQ(CString('x', -1), "");
  // The explicit length keeps the embedded NUL, so the length is 3, not 1.
  EXPECT_EQ(CString("a\0b", 3).GetLength(), 3);
  CString s("abc");
  EXPECT_EQ(s[1], 'b');
  EXPECT_EQ(s[size_t{2}], 'c');
  s.SetAt(0, 'z');
  EXPECT_EQ(s.GetAt(0), 'z');
  // Both -1 and 3 (the length) are out of range for reading and writing.
  for (int bad : {-1, 3}) {
    EXPECT_THROW(s.GetAt(bad), CInvalidArgException);
    EXPECT_THROW(s.SetAt(bad, 'q'), CInvalidArgException);
    EXPECT_THROW(s[bad], CInvalidArgException);
  }
  EXPECT_EQ(s, "zbc");
}

struct SliceCase {
  const char* what;
  CString result;
  const char* expected;
};

TEST(CStringTest, MidLeftRightClampTheirArguments) {
  const CString s("abcdef");
  const SliceCase cases[] = {
      {"Mid(2)", s.Mid(2), "cdef"},
      {"Mid(-3)", s.Mid(-3), "abcdef"},
      {"Mid(9)", s.Mid(9), ""},
      {"Mid(1,2)", s.Mid(1, 2), "bc"},
      {"Mid(4,99)", s.Mid(4, 99), "ef"},
      {"Mid(-2,3)", s.Mid(-2, 3), "abc"},
      {"Mid(2,-1)", s.Mid(2, -1), ""},
      {"Mid(6,1)", s.Mid(6, 1), ""},
      {"Left(2)", s.Left(2), "ab"},
      {"Left(-1)", s.Left(-1), ""},
      {"Left(99)", s.Left(99), "abcdef"},
      {"Right(2)", s.Right(2), "ef"},
      {"Right(-1)", s.Right(-1), ""},
      {"Right(99)", s.Right(99), "abcdef"},
      {"Mid(1,INT_MAX)", s.Mid(1, 0x7fffffff), "bcdef"},
  };
  for (const SliceCase& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(CStringTest, FindAndReverseFind) {
  const CString s("a.b.c");
  EXPECT_EQ(s.Find('.'), 1);
  EXPECT_EQ(s.Find('.', 2), 3);
  EXPECT_EQ(s.Find('.', 4), -1);
  EXPECT_EQ(s.Find('.', -1), -1);
  EXPECT_EQ(s.Find('.', 99), -1);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.Find("b.c"), 2);
  EXPECT_EQ(s.Find("b.c", 3), -1);
  // An empty needle at start 5, the length, is found at 5. A start of 6 is past the end and gives
  // -1.
  EXPECT_EQ(s.Find("", 5), 5);
  EXPECT_EQ(s.Find("c", 6), -1);
  EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(s.ReverseFind('.'), 3);
  EXPECT_EQ(s.ReverseFind('x'), -1);
  // FindOneOf returns the first position holding any listed character: 'b' at 2, before 'c'.
  EXPECT_EQ(s.FindOneOf("cb"), 2);
}

TEST(CStringTest, Trim) {
  EXPECT_EQ(CString(" \t\r\n x y \v\f").Trim(), "x y");
  EXPECT_EQ(CString("  x ").TrimLeft(), "x ");
  EXPECT_EQ(CString("  x ").TrimRight(), "  x");
  EXPECT_EQ(CString("   ").Trim(), "");
  EXPECT_EQ(CString("\xA0x\xA0").Trim(), "\xA0x\xA0");  // no-break space is not ASCII whitespace
  EXPECT_EQ(CString("--x-").Trim('-'), "x");
  EXPECT_EQ(CString("--x-").TrimLeft('-'), "x-");
  EXPECT_EQ(CString("--x-").TrimRight('-'), "--x");
  // With a set, any of its characters is stripped from either end until one outside the set is
  // met.
  EXPECT_EQ(CString("ab.xba").Trim("ab"), ".x");
  EXPECT_EQ(CString("abab").TrimRight("ab"), "");
}

TEST(CStringTest, CaseChangesTouchAsciiLettersOnly) {
  // The bytes \xC4 and \xD6, and '@' and '[' next to the A–Z range, pass through unchanged.
  EXPECT_EQ(CString("AbZ\xC4\xD6@[").MakeLower(), "abz\xC4\xD6@[");
  EXPECT_EQ(CString("aBz\xE4\xF6`{").MakeUpper(), "ABZ\xE4\xF6`{");
  EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(CStringTest, CompareIsByUnsignedBytes) {
  EXPECT_LT(CString("abc").Compare("abd"), 0);
  EXPECT_EQ(CString("abc").Compare("abc"), 0);
  // \xE9 sorts after 'z' only because bytes compare as unsigned.
  EXPECT_GT(CString("\xE9").Compare("z"), 0);
  EXPECT_LT(CString("ab").Compare("abc"), 0);
  EXPECT_EQ(CString("HeLLo").CompareNoCase("hello"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  // Folding goes to lower case, so '_' sorts before letters.
  EXPECT_LT(CString("_").CompareNoCase("A"), 0);
  // Non-ASCII letters are not folded, so these two bytes stay unequal.
  EXPECT_NE(CString("\xC4").CompareNoCase("\xE4"), 0);
  EXPECT_GT(CString("abc").CompareNoCase("AB"), 0);
}

TEST(CStringTest, OperatorsAndKeys) {
  const CString a("a");
  // "\x80" sorting after "a" again relies on unsigned byte order.
  EXPECT_TRUE(a == "a" && "a" == a && a != "b" && a < "b" && "b" > a && a < CString("\x80"));
  EXPECT_EQ(a + "b" + 'c' + CString("d"), "abcd");
  EXPECT_EQ("x" + a, "xa");
  EXPECT_EQ('x' + a, "xa");
  CString s;
  s += a;
  s += "b";
  s += 'c';
  EXPECT_EQ(s, "abc");
  // std::map orders by operator<. std::unordered_set needs a hash and ==, and the duplicate "x"
  // collapses to one entry.
  std::map<CString, int> byName{{"b", 2}, {"a", 1}};
  EXPECT_EQ(byName.begin()->first, "a");
  std::unordered_set<CString> names{"x", "y", "x"};
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(names.count("y"), 1u);
}

TEST(CStringTest, Editing) {
  CString s("a--b--c");
  EXPECT_EQ(s.Replace("--", "+"), 2);
  EXPECT_EQ(s, "a+b+c");
  // An empty search string replaces nothing and returns 0.
  EXPECT_EQ(s.Replace("", "x"), 0);
  // A null replacement deletes each match, and the return value still counts both.
  EXPECT_EQ(s.Replace("+", static_cast<const char*>(nullptr)), 2);
  EXPECT_EQ(s, "abc");
  CString overlap("aaa");
  // Matches are taken left to right without overlap: "aaa" holds one "aa", leaving "aa".
  EXPECT_EQ(overlap.Replace("aa", "a"), 1);
  EXPECT_EQ(overlap, "aa");
  EXPECT_EQ(s.Replace('b', 'B'), 1);
  // Insert returns the new length: "aBc" becomes "a12Bc" (5). A position past the end appends (6),
  // and a negative one prepends (7).
  EXPECT_EQ(s.Insert(1, "12"), 5);
  EXPECT_EQ(s.Insert(99, '!'), 6);
  EXPECT_EQ(s.Insert(-5, '<'), 7);
  EXPECT_EQ(s, "<a12Bc!");
  // Delete returns the new length: "<a12Bc!" loses "a12" (4), then the count 99 clamps and only
  // "!" goes (3), and a start past the end removes nothing.
  EXPECT_EQ(s.Delete(1, 3), 4);
  EXPECT_EQ(s.Delete(3, 99), 3);
  EXPECT_EQ(s.Delete(99), 3);
  EXPECT_EQ(s, "<Bc");
  CString r("a.b.c.");
  // Remove returns how many characters it took out.
  EXPECT_EQ(r.Remove('.'), 3);
  EXPECT_EQ(r, "abc");
  EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
  // SpanExcluding keeps the leading run up to the first character from the set, or the whole
  // string if none occurs.
  EXPECT_EQ(CString("name;rest").SpanExcluding(";,"), "name");
  EXPECT_EQ(CString("name").SpanExcluding(";"), "name");
}

}  // namespace
