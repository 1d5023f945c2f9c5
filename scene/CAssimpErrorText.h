#pragma once

#include "CString.h"

// What a person reads when Assimp refuses a model file: Assimp's own text
// names its internals ("Validation failed: aiMesh::mFaces[2] is a POINT
// ..."), so the texts it is known to give are said in the program's words,
// and only a text it is not known to give follows, shortened, on a line of
// its own.
class CAssimpErrorText {
 public:
  // "Cannot read the model file "<path>": <what is wrong, for a person>."
  static CString Describe(const char* path, const char* readerText);
};
