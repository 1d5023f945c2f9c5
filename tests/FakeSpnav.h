#pragma once
// The controls of the stand-in libspnav (tests/spnav/FakeSpnav.cpp), found in
// the loaded stand-in. While a FakeSpnav lives, the 3D-mouse run time loads
// the stand-in instead of the real library; the name in place before comes
// back afterwards.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "SiAppApi.h"

class FakeSpnav {
 public:
  static const char* Path() { return DROMLET_FAKE_SPNAV; }

  explicit FakeSpnav(bool driverRunning) : m_previous(SiSetLibraryName(Path())) {
    m_handle = dlopen(Path(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(m_handle, nullptr) << dlerror();
    Reset(driverRunning);
  }
  ~FakeSpnav() {
    SiSetLibraryName(m_previous);
    if (m_handle) dlclose(m_handle);
  }
  FakeSpnav(const FakeSpnav&) = delete;
  FakeSpnav& operator=(const FakeSpnav&) = delete;

  void Reset(bool driverRunning) { Call<void (*)(int)>("fake_spnav_reset")(driverRunning ? 1 : 0); }
  void PushMotion(int x, int y, int z, int rx, int ry, int rz) {
    Call<void (*)(int, int, int, int, int, int)>("fake_spnav_push_motion")(x, y, z, rx, ry, rz);
  }
  void PushButton(int number, bool press) {
    Call<void (*)(int, int)>("fake_spnav_push_button")(number, press);
  }
  void PushDeviceChange() { Call<void (*)()>("fake_spnav_push_device_change")(); }
  int Pending() { return Call<int (*)()>("fake_spnav_pending")(); }
  int Opens() { return Call<int (*)()>("fake_spnav_opens")(); }
  int Closes() { return Call<int (*)()>("fake_spnav_closes")(); }

 private:
  template <typename F>
  F Call(const char* name) {
    return reinterpret_cast<F>(dlsym(m_handle, name));
  }

  std::string m_previous;
  void* m_handle = nullptr;
};
