#pragma once
// The 3D-mouse run time: the calls the view makes, with types and codes of
// our own, answered by libspnav (the free 3D-mouse driver's client library),
// which is loaded when the run time starts and never linked. Without that
// library the run time reports that it cannot load and every later call is
// harmless; without a running driver there is no device and no event.
//
// libspnav keeps one connection per process, so the run time opens at most
// one device at a time.

#include <cstdint>
#include <string>

// Results of SiInitialize.
constexpr int kSiOk = 0;
constexpr int kSiLibraryNotLoaded = 16;

// SiOpen arguments.
constexpr int kSiAnyDevice = -1;
constexpr int kSiEventMode = 1;

// Results of SiGetEvent.
constexpr int kSiNotEvent = 4;
constexpr int kSiIsEvent = 5;

// Event types.
constexpr int kSiOtherEvent = 0;
constexpr int kSiButtonEvent = 1;
constexpr int kSiMotionEvent = 2;

// Motion values: three translations, three rotations.
constexpr int kSiTx = 0;
constexpr int kSiTy = 1;
constexpr int kSiTz = 2;
constexpr int kSiRx = 3;
constexpr int kSiRy = 4;
constexpr int kSiRz = 5;

// An open device; null is no device.
typedef struct SiDevice* SiHdl;

// Where the device's events are meant to go: the window asking for them.
struct SiOpenData {
  void* window = nullptr;
};

// The message an event arrived with, as the window received it.
struct SiGetEventData {
  unsigned int message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

struct SiSpwEvent {
  int type = kSiOtherEvent;
  // Motion: the six values, indexed by kSiTx .. kSiRz.
  int mData[6] = {0, 0, 0, 0, 0, 0};
  // Button: which one, and whether it went down.
  int button = 0;
  bool pressed = false;
};

// Loads the library. kSiOk, also when it is loaded already; else
// kSiLibraryNotLoaded (missing, or lacking a call the run time needs).
int SiInitialize();
void SiOpenWinInit(SiOpenData* data, void* window);
// Connects to the driver. Null without the library, without a driver, or
// while another device is open. The application name, device, mask and mode
// are taken as given: libspnav knows one device and one mode.
SiHdl SiOpen(const char* application, int device, int mask, int mode, SiOpenData* data);
void SiGetEventWinInit(SiGetEventData* data, unsigned int message, std::uintptr_t wParam,
                       std::intptr_t lParam);
// Takes the next waiting event of the device, without waiting: kSiIsEvent
// with the event filled, or kSiNotEvent (nothing waiting, or a handle that is
// not the open device). The driver's own event kinds are translated: its
// motion becomes kSiMotionEvent, its button kSiButtonEvent, anything else
// kSiOtherEvent.
int SiGetEvent(SiHdl device, int flags, const SiGetEventData* data, SiSpwEvent* event);
// Closes the open device and unloads the library; safe to call at any time,
// and more than once.
void SiTerminate();

// The library SiInitialize loads; "libspnav.so.0" unless changed. Returns
// the previous name. Takes effect at the next SiInitialize after
// SiTerminate.
std::string SiSetLibraryName(const std::string& name);
