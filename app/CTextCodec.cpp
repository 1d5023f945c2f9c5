#include "CTextCodec.h"

#include <wx/strconv.h>

namespace {
wxCSConv& Codec() {
  static wxCSConv codec(wxFONTENCODING_CP1252);
  return codec;
}
}  // namespace

wxString CTextCodec::ToWx(const CString& text) {
  return wxString(text.GetString(), Codec(), static_cast<size_t>(text.GetLength()));
}

CString CTextCodec::FromWx(const wxString& text) {
  const wxCharBuffer bytes = text.mb_str(Codec());
  return CString(bytes.data() ? bytes.data() : "");
}

CString CTextCodec::ToFilePath(const wxString& path) { return CString(path.utf8_str().data()); }
