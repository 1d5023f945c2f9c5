// The command player's fuzz target: the input drives a generator of command
// lists played into a display list (see fuzz::PlayCommandList).
#include <cstddef>
#include <cstdint>

#include "FuzzInputs.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitGL();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PlayCommandList(data, size);
  return 0;
}
