#pragma once
// Thrown for an argument outside what an operation accepts, chiefly an index
// outside a string or an array.

#include "CException.h"

class CInvalidArgException : public CException {
 public:
  CString GetErrorMessage() const override;
};
