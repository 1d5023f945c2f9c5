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
  // documents' one: a name the code page cannot spell must still open. A
  // name that is not UTF-8 (a byte of an older code page, as old archives
  // and network shares carry) crosses byte for byte: FromFilePath keeps
  // each such byte as a character of its own that ToFilePath gives back.
  static CString ToFilePath(const wxString& path);
  static wxString FromFilePath(const char* bytes);
  // Text to show a person that may hold file names: UTF-8 where it is
  // valid UTF-8, else the documents' code page, so that a name that is not
  // UTF-8 still reads as its letters.
  static wxString ToDisplay(const CString& text);
  // A path as FromFilePath gave it, to show.
  static wxString DisplayPath(const wxString& path) { return ToDisplay(ToFilePath(path)); }
};
