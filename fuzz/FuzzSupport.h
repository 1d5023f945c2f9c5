#pragma once
// The fuzz programs' own set-up: an offscreen OpenGL context that stays
// current for the whole run.

namespace fuzz {

// Makes the offscreen context current; call once, from LLVMFuzzerInitialize.
void InitGL();

}  // namespace fuzz
