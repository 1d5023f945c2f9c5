/*
 * Replaces libjpeg's exit on error and its message output. Errors are formatted into the trap's
 * buffer and jump back to the caller's setjmp; Of finds the trap by casting the error manager
 * back.
 */
#include "CJpegErrorTrap.h"

namespace {

[[noreturn]] void OnError(j_common_ptr info) {
  CJpegErrorTrap* trap = CJpegErrorTrap::Of(info);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

}  // namespace

jpeg_error_mgr* CJpegErrorTrap::Install() {
  message[0] = '\0';
  jpeg_std_error(&manager);
  manager.error_exit = OnError;
  manager.emit_message = OnMessage;
  return &manager;
}

CJpegErrorTrap* CJpegErrorTrap::Of(j_common_ptr info) { return reinterpret_cast<CJpegErrorTrap*>(info->err); }
