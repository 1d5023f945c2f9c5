#pragma once
// An array of pointers of one type, e.g. CTypedPtrArray<CPtrArray, CQor3DObject*>.
// The pointers are stored with their own type rather than as void*, so the
// array is not itself a CPtrArray; BASE names the framework's base and must be
// CPtrArray. See CArray for the operations.

#include <type_traits>

#include "CArray.h"
#include "CPtrArray.h"

template <class BASE, class TYPE>
class CTypedPtrArray : public CArray<TYPE, TYPE> {
  static_assert(std::is_same_v<BASE, CPtrArray>, "CTypedPtrArray is built over CPtrArray");
  static_assert(std::is_pointer_v<TYPE>, "CTypedPtrArray holds pointers");
};
