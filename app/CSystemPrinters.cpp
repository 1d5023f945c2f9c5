#include "CSystemPrinters.h"

#include <dlfcn.h>

namespace {
// The library's calls, by their documented signatures; a destination is
// only counted, never looked into.
using GetDests = int (*)(void** dests);
using FreeDests = void (*)(int count, void* dests);
}  // namespace

bool CSystemPrinters::AnyPrinter() {
  void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  const auto getDests = reinterpret_cast<GetDests>(dlsym(library, "cupsGetDests"));
  const auto freeDests = reinterpret_cast<FreeDests>(dlsym(library, "cupsFreeDests"));
  int count = 0;
  if (getDests && freeDests) {
    void* dests = nullptr;
    count = getDests(&dests);
    freeDests(count, dests);
  }
  dlclose(library);
  return count > 0;
}
