#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

// Brings libjpeg's failures back to the code that called it: libjpeg's
// error handler keeps its message and jumps back to the caller's setjmp on
// `jump`, as libjpeg has no other way to stop; its warnings about damaged
// data go unsaid. The function that sets the jump must hold no object with
// a destructor.
struct CJpegErrorTrap {
  jpeg_error_mgr manager;  // first: libjpeg hands back its address
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];

  // The error manager to give a compress or decompress object.
  jpeg_error_mgr* Install();
  // The trap a libjpeg object's error manager belongs to.
  static CJpegErrorTrap* Of(j_common_ptr info);
};
