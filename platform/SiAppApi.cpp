/*
 * Loads libspnav with dlopen, resolves its three calls into g_library and answers the run time's
 * calls through them. SiOpen gives a device only after SiInitialize has succeeded: it allocates
 * the one SiDevice that g_device points at, SiGetEvent answers only for that handle, and
 * SiTerminate frees it and then unloads the library. The two WinInit calls only copy their
 * arguments into the caller's structs.
 */
#include "SiAppApi.h"

#include <dlfcn.h>
#include <spnav.h>

struct SiDevice {
  // The value spnav_open returned for this device.
  int connection;
};

namespace {
typedef int (*OpenCall)();
typedef int (*CloseCall)();
typedef int (*PollCall)(spnav_event*);

struct Library {
  void* handle = nullptr;
  OpenCall open = nullptr;
  CloseCall close = nullptr;
  PollCall poll = nullptr;
};

// Null handle until SiInitialize resolves every call; SiTerminate resets it.
Library g_library;
SiDevice* g_device = nullptr;
std::string g_libraryName = "libspnav.so.0";

template <typename Call>
Call Resolve(void* handle, const char* name) {
  return reinterpret_cast<Call>(dlsym(handle, name));
}
}  // namespace

std::string SiSetLibraryName(const std::string& name) {
  std::string previous = g_libraryName;
  g_libraryName = name;
  return previous;
}

int SiInitialize() {
  if (g_library.handle) return kSiOk;
  // RTLD_NOW resolves the library's symbols at load; RTLD_LOCAL keeps them out of the global
  // namespace.
  void* handle = dlopen(g_libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return kSiLibraryNotLoaded;
  // Filled in a local first, so g_library is set only when all three calls resolve.
  Library library;
  library.handle = handle;
  library.open = Resolve<OpenCall>(handle, "spnav_open");
  library.close = Resolve<CloseCall>(handle, "spnav_close");
  library.poll = Resolve<PollCall>(handle, "spnav_poll_event");
  if (!library.open || !library.close || !library.poll) {
    dlclose(handle);
    return kSiLibraryNotLoaded;
  }
  g_library = library;
  return kSiOk;
}

void SiOpenWinInit(SiOpenData* data, void* window) {
  if (data) data->window = window;
}

SiHdl SiOpen(const char* /*application*/, int /*device*/, int /*mask*/, int /*mode*/, SiOpenData* /*data*/) {
  if (!g_library.handle || g_device) return nullptr;
  const int connection = g_library.open();
  // A failed spnav_open returns -1: no driver, and no device is made.
  if (connection == -1) return nullptr;
  g_device = new SiDevice{connection};
  return g_device;
}

void SiGetEventWinInit(SiGetEventData* data, unsigned int message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
  if (!data) return;
  data->message = message;
  data->wParam = wParam;
  data->lParam = lParam;
}

int SiGetEvent(SiHdl device, int /*flags*/, const SiGetEventData* /*data*/, SiSpwEvent* event) {
  if (!device || device != g_device || !event) return kSiNotEvent;
  spnav_event raw{};
  if (g_library.poll(&raw) == 0) return kSiNotEvent;
  *event = SiSpwEvent();
  switch (raw.type) {
    case SPNAV_EVENT_MOTION: {
      event->type = kSiMotionEvent;
      const int values[6] = {raw.motion.x,  raw.motion.y,  raw.motion.z,
                             raw.motion.rx, raw.motion.ry, raw.motion.rz};
      for (int i = 0; i < 6; ++i) event->mData[i] = values[i];
      break;
    }
    case SPNAV_EVENT_BUTTON:
      event->type = kSiButtonEvent;
      event->button = raw.button.bnum;
      event->pressed = raw.button.press != 0;
      break;
    default:
      event->type = kSiOtherEvent;
      break;
  }
  return kSiIsEvent;
}

void SiTerminate() {
  if (g_device) {
    if (g_library.close) g_library.close();
    delete g_device;
    g_device = nullptr;
  }
  if (g_library.handle) dlclose(g_library.handle);
  g_library = Library();
}
