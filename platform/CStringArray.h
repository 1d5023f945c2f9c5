#pragma once
// An array of strings; see CArray for the operations.

#include "CArray.h"
#include "CString.h"

class CStringArray : public CArray<CString, const CString&> {};
