#include "ProgramWait.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <chrono>
#include <memory>

namespace {
// How long a state may take to come, or the program stay busy, before it
// counts as a fault: far longer than anything takes on a machine loaded
// well past its cores.
const auto kPatience = std::chrono::seconds(120);
// Idle handlers that always ask for more idle time get this many rounds in
// a row.
const int kIdleRounds = 20;

// The toolkit's loop, made the active one while the test waits when no
// loop runs: only through an active loop are the X server's events seen.
class ActiveLoop {
 public:
  ActiveLoop() {
    if (!wxEventLoopBase::GetActive()) {
      m_own = std::make_unique<wxGUIEventLoop>();
      m_activator = std::make_unique<wxEventLoopActivator>(m_own.get());
    }
  }

 private:
  std::unique_ptr<wxGUIEventLoop> m_own;
  std::unique_ptr<wxEventLoopActivator> m_activator;
};

}  // namespace

bool HandleOneRound(int& idleRounds, const std::function<bool()>& dispatchMore) {
  // A round trip to the X server: it has done what the program asked of
  // it, and the events it sent back are queued.
  if (Display* display = wxGetX11Display()) XSync(display, False);
  bool handled = false;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  while (loop && loop->Pending() && (!dispatchMore || dispatchMore())) {
    loop->Dispatch();
    handled = true;
  }
  if (wxTheApp->HasPendingEvents()) {
    wxTheApp->ProcessPendingEvents();
    handled = true;
  }
  // Idle handlers that ask for more idle time forever (a playing view) get
  // a few rounds.
  if (wxTheApp->ProcessIdle() && ++idleRounds < kIdleRounds) handled = true;
  return handled;
}

void Settle() {
  const ActiveLoop loop;
  const auto end = std::chrono::steady_clock::now() + kPatience;
  int idleRounds = 0;
  while (HandleOneRound(idleRounds)) {
    if (std::chrono::steady_clock::now() >= end) {
      ADD_FAILURE() << "The program was still busy after "
                    << std::chrono::duration_cast<std::chrono::seconds>(kPatience).count() << " s";
      return;
    }
  }
}

bool WaitFor(const std::function<bool()>& state, const std::string& what) {
  const ActiveLoop loop;
  const auto end = std::chrono::steady_clock::now() + kPatience;
  int idleRounds = 0;
  for (;;) {
    const bool busy = HandleOneRound(idleRounds);
    if (state()) return true;
    if (std::chrono::steady_clock::now() >= end) {
      ADD_FAILURE() << "Waited " << std::chrono::duration_cast<std::chrono::seconds>(kPatience).count()
                    << " s for " << what << ", in vain";
      return false;
    }
    // Nothing to do until a timer or the X server brings something.
    if (!busy) wxMilliSleep(1);
  }
}

wxSize SizeOnTheServer(unsigned long window) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(wxGetX11Display(), window, &root, &x, &y, &width, &height, &border, &depth)) return {};
  return wxSize(static_cast<int>(width), static_cast<int>(height));
}
