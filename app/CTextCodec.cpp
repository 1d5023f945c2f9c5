/*
 * Converts the documents' Windows-1252 CString to and from wxString, and file names to and from
 * system bytes through UTF-8 that keeps invalid bytes; each codec is built once, on first use.
 */
#include "CTextCodec.h"

#include <wx/strconv.h>

namespace {
wxCSConv& Codec() {
  static wxCSConv codec(wxFONTENCODING_CP1252);
  return codec;
}

// UTF-8 whose invalid bytes map to characters of a private-use range and
// back.
wxMBConvUTF8& FileNames() {
  static wxMBConvUTF8 codec(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
  return codec;
}
}  // namespace

wxString CTextCodec::ToWx(const CString& text) {
  return wxString(text.GetString(), Codec(), static_cast<size_t>(text.GetLength()));
}

CString CTextCodec::FromWx(const wxString& text) {
  const wxCharBuffer bytes = text.mb_str(Codec());
  // A failed conversion gives a null buffer, which becomes an empty string.
  return CString(bytes.data() ? bytes.data() : "");
}

CString CTextCodec::ToFilePath(const wxString& path) {
  const wxCharBuffer bytes = path.mb_str(FileNames());
  return CString(bytes.data() ? bytes.data() : "");
}

wxString CTextCodec::FromFilePath(const char* bytes) { return wxString(bytes ? bytes : "", FileNames()); }

wxString CTextCodec::ToDisplay(const CString& text) {
  const wxString utf8 = wxString::FromUTF8(text.GetString(), static_cast<size_t>(text.GetLength()));
  // FromUTF8 gives an empty string for invalid UTF-8, so non-empty text that came back empty is
  // read as Windows-1252 instead.
  return utf8.empty() && !text.IsEmpty() ? ToWx(text) : utf8;
}
