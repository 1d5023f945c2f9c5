// The document reader's fuzz target: the input is a whole ".3DQorAnimation"
// file (see fuzz::ReadDocument).
#include <cstddef>
#include <cstdint>

#include "FuzzInputs.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitGL();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadDocument(data, size);
  return 0;
}
