#pragma once
// The documents' text is Windows-1252; the user interface's is wxString.
// Names cross here, so they survive a round trip unchanged.

#include <wx/string.h>

#include "CString.h"

class CTextCodec {
 public:
  static wxString ToWx(const CString& text);
  static CString FromWx(const wxString& text);
  // File names go to the system in its own encoding, UTF-8, not in the
  // documents' one: a name the code page cannot spell must still open.
  static CString ToFilePath(const wxString& path);
};
