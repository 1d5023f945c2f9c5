#pragma once
// An array of untyped pointers; see CArray for the operations.

#include "CArray.h"

class CPtrArray : public CArray<void*, void*> {};
