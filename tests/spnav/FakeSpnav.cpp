// A stand-in for libspnav that the tests build as a shared library and hand
// to the 3D-mouse run time: it answers the client calls from a queue of
// events the test fills, and counts opens and closes. The test reaches the
// controls through the same loaded library.

#include <spnav.h>

#include <deque>

namespace {
bool g_driverRunning = false;
bool g_connected = false;
int g_opens = 0;
int g_closes = 0;
std::deque<spnav_event> g_events;
}  // namespace

extern "C" {

int spnav_open(void) {
  if (!g_driverRunning || g_connected) return -1;
  g_connected = true;
  ++g_opens;
  return 0;
}

int spnav_close(void) {
  if (!g_connected) return -1;
  g_connected = false;
  ++g_closes;
  return 0;
}

int spnav_fd(void) { return -1; }

int spnav_poll_event(spnav_event* event) {
  if (!g_connected || g_events.empty()) return 0;
  *event = g_events.front();
  g_events.pop_front();
  return event->type;
}

// Test controls.
void fake_spnav_reset(int driverRunning) {
  g_driverRunning = driverRunning != 0;
  g_connected = false;
  g_opens = g_closes = 0;
  g_events.clear();
}

void fake_spnav_push_motion(int x, int y, int z, int rx, int ry, int rz) {
  spnav_event event{};
  event.motion.type = SPNAV_EVENT_MOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.z = z;
  event.motion.rx = rx;
  event.motion.ry = ry;
  event.motion.rz = rz;
  g_events.push_back(event);
}

void fake_spnav_push_button(int number, int press) {
  spnav_event event{};
  event.button.type = SPNAV_EVENT_BUTTON;
  event.button.bnum = number;
  event.button.press = press;
  g_events.push_back(event);
}

void fake_spnav_push_device_change(void) {
  spnav_event event{};
  event.dev.type = SPNAV_EVENT_DEV;
  g_events.push_back(event);
}

int fake_spnav_pending(void) { return static_cast<int>(g_events.size()); }
int fake_spnav_opens(void) { return g_opens; }
int fake_spnav_closes(void) { return g_closes; }
}
