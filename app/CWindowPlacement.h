#pragma once
// Where a top-level window stands and how large it is, kept in the profile
// from one run to the next. The window's own size and place (not the
// maximised one, which the window manager gives) are followed as they
// change, so that a window closed maximised comes back maximised and, once
// restored, at the size it had. What comes back always fits the work area
// of the screen it is shown on now, whatever screen it was saved on.

#include <wx/gdicmn.h>

#include <optional>
#include <vector>

class wxConfigBase;
class wxEvent;
class wxTopLevelWindow;

class CWindowPlacement {
 public:
  struct Placement {
    wxRect rect;
    bool maximised = false;
  };
  // A window smaller than this is not a place to come back to.
  static constexpr int kMinWidth = 320;
  static constexpr int kMinHeight = 240;

  // Follows the window's size and place from now on; the window outlives
  // this object or takes it with it.
  explicit CWindowPlacement(wxTopLevelWindow* window);
  ~CWindowPlacement();
  CWindowPlacement(const CWindowPlacement&) = delete;
  CWindowPlacement& operator=(const CWindowPlacement&) = delete;

  // The window at the place the profile keeps, fitted to the work areas
  // (the screens' now, see WorkAreas), and maximised when it was closed so.
  // Without a kept place (or with one that is no place) the window takes
  // the default size, fitted and centred on the first work area, and is
  // maximised when maximiseByDefault says so.
  void Restore(const wxConfigBase* profile, const wxSize& defaultSize, bool maximiseByDefault,
               const std::vector<wxRect>& workAreas);
  // The window's own size and place and whether it is maximised.
  void Save(wxConfigBase& profile) const;
  Placement Current() const;

  // The placement the profile keeps; none when it keeps none, or one with
  // a size below the minimum.
  static std::optional<Placement> Read(const wxConfigBase& profile);
  static void Write(wxConfigBase& profile, const Placement& placement);
  // The rectangle moved, and shrunk where it must, into the work area that
  // holds most of it (the first one when none holds any of it).
  static wxRect Fit(const wxRect& rect, const std::vector<wxRect>& workAreas);
  // The work areas of the screens, the primary screen's first.
  static std::vector<wxRect> WorkAreas();

 private:
  void OnChange(wxEvent& event);
  void Follow();

  wxTopLevelWindow* m_window;
  // The window's size and place while it is neither maximised nor
  // minimised.
  wxRect m_normal;
};
