// File names cross between the system's bytes and the user interface's text
// unchanged, also when they are not UTF-8; shown, they read as letters.

#include <gtest/gtest.h>

#include "CTextCodec.h"

namespace {

TEST(CTextCodecTest, FileNamesSurviveTheRoundTripAndShowAsLetters) {
  const struct {
    const char* bytes;  // as the system gives the name
    const char* shown;  // UTF-8 of what a person reads
  } names[] = {
      {"/home/ann/plain.3DQorAnimation", "/home/ann/plain.3DQorAnimation"},
      {"/home/ann/caf\xc3\xa9.3DQorAnimation", "/home/ann/caf\xc3\xa9.3DQorAnimation"},  // UTF-8
      {"/share/caf\xe9.3DQorAnimation", "/share/caf\xc3\xa9.3DQorAnimation"},            // Latin-1
      {"/share/R\xe9sum\xe9 \x80.obj", "/share/R\xc3\xa9sum\xc3\xa9 \xe2\x82\xac.obj"},  // Windows-1252
  };
  for (const auto& name : names) {
    const wxString path = CTextCodec::FromFilePath(name.bytes);
    EXPECT_FALSE(path.empty()) << name.bytes;
    EXPECT_EQ(CTextCodec::ToFilePath(path), CString(name.bytes)) << name.bytes;
    EXPECT_EQ(CTextCodec::DisplayPath(path), wxString::FromUTF8(name.shown)) << name.bytes;
    // A message that names the file shows it the same way.
    CString message("Cannot open \"");
    message += name.bytes;
    message += "\".";
    EXPECT_EQ(CTextCodec::ToDisplay(message), "Cannot open \"" + wxString::FromUTF8(name.shown) + "\".")
        << name.bytes;
  }
}

}  // namespace
