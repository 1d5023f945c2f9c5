// The model readers' fuzz target: the first byte of the input picks the
// reader, the rest is the file it reads (see fuzz::ReadModel).
#include <cstddef>
#include <cstdint>

#include "FuzzInputs.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitGL();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadModel(data, size);
  return 0;
}
