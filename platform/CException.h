#pragma once
// Root of the exceptions the document code throws and catches. They are thrown
// by value and caught by reference:
//     throw CArchiveException(CArchiveException::endOfFile);
//     catch (CException& e) { AfxMessageBox(e.GetErrorMessage()); }

#include <exception>
#include <string>

#include "CString.h"

class CException : public std::exception {
 public:
  CException() = default;
  // A plain exception carrying its own text.
  explicit CException(const CString& message);

  // The text to show the user.
  virtual CString GetErrorMessage() const;
  // What is wrong, in words that follow the name of the file the person
  // chose ("it is a folder, not a file"); the whole text when there are no
  // such words.
  virtual CString GetReason() const;
  // The file the error is about; empty when it names none.
  virtual CString GetFileName() const { return CString(); }
  // The message about the file the person chose: "<lead> "<path>": <reason>."
  // An error about another file (a file the chosen one names) names that
  // file too.
  CString DescribeFor(const char* lead, const CString& path) const;
  // The same text, for code that only knows std::exception.
  const char* what() const noexcept override;
  // Exceptions are values here; nothing to free. Kept so that handlers
  // written as "catch (CException& e) { ...; e.Delete(); }" still read well.
  void Delete() {}

 private:
  CString m_message;
  mutable std::string m_what;
};
